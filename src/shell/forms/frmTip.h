// The tip-of-the-day window: one hint about the program from the tips file of the language,
// the next one on request, and the choice whether the start-up shows the window.
#pragma once

#include "shell/tips_of_the_day.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPoint>

class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;

class frmTip : public QDialog {
    Q_OBJECT
public:
    explicit frmTip(QWidget *owner = nullptr,
                    TipOfTheDay::Tips::RandomSource random = {});

    // Shows the window modeless over `owner`; a window already open is brought forward.
    static frmTip *ShowTipOfDay(QWidget *owner);
    // The start-up step: shows the window when "Options" "Show Tips at Startup" is 1.
    static void ShowAtStartup(QWidget *owner);

    bool LoadTips(const QString &path);
    void DisplayCurrentTip();
    void cmdNextTip_Click();

    const TipOfTheDay::Tips &Tips() const { return tips; }

    // How long after showing a placement counts as the window manager's, which may come a good
    // while after the window was exposed on a busy machine, rather than the user's.
    static constexpr qint64 WindowManagerPlacingMs = 3000;

    QWidget *Picture1;
    QLabel *Label1;
    QLabel *lblTipText;
    QCheckBox *chkLoadTipsAtStartup;
    QPushButton *cmdNextTip;
    QPushButton *cmdOK;   // default and cancel button

protected:
    void showEvent(QShowEvent *event) override;
    // Follows the owner while it takes its place on the screen (a main window that a window
    // manager maximises after it was shown), until the user moves this window; centres it again
    // when the window manager frames and places it, in the first moments on the screen.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void centreOnOwner();

    TipOfTheDay::Tips tips;
    QPoint centredAt;   // where the window was last centred on its owner
    // Since the window, last shown, first stood on the screen: the window manager's time to place
    // it. It runs from there, not from the show: on a busy machine the window manager may put
    // the window on the screen seconds after it was shown.
    QElapsedTimer onScreenSince;
    // Looks again now and then in that time: the window manager's placement may reach this
    // window in an order of events (a move before the window is exposed, a position that Qt
    // learns only later) that no single event shows.
    QTimer *placingCheck = nullptr;
};
