// The update window: a caption line, the progress strip the downloads draw into, an animated
// icon and a Cancel button, in which the update check runs.
#pragma once

#include "shell/update_check.h"

#include <QDialog>
#include <QPixmap>
#include <QPointer>
#include <functional>

class PictureBoxWidget;
class QLabel;
class QPushButton;
class QTimer;

class frmFTPDownload : public QDialog, public UpdateCheck::UpdateCheckView {
    Q_OBJECT
public:
    explicit frmFTPDownload(QWidget *owner = nullptr);
    ~frmFTPDownload() override;

    // The Help menu's update command: shows the window modeless over owner and runs the whole
    // check in it, then closes it. A check already running has its window brought forward.
    static void CheckForUpdates(QWidget *owner);
    // The window of the running check; null when none runs.
    static frmFTPDownload *running();

    // How the window starts a program and ends the main program; tests record them instead.
    static void SetProgramStarter(std::function<void(const QString &program)> starter);
    static void SetProgramEnd(std::function<void()> end);

    void Check();
    // Cancel: stops the running connect or download at once, even while the server is silent,
    // and hides the window; the check ends at its next step.
    void Command1_Click();
    void Timer1_Timer();

    QLabel *Label1;
    PictureBoxWidget *Picture1;
    QLabel *Image1;            // the visible picture of the animation
    QPushButton *Command1;
    QTimer *Timer1;

    // UpdateCheckView
    void setCaption(const QString &text) override;
    PictureBox &progressStrip() override;
    void setBusyPointer(bool busy) override;
    bool cancelled() const override { return cancelledByUser; }
    void startProgram(const QString &program) override;
    void endProgram() override;

protected:
    // The close box acts as Cancel; the check closes the window when it has ended.
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    QPixmap frames[4];
    int ticks = 0;
    bool cancelledByUser = false;
    bool checking = false;
    bool pointerBusy = false;
};
