// The tip-of-the-day window: one hint about the program from the tips file of the language,
// the next one on request, and the choice whether the start-up shows the window.
#pragma once

#include "shell/tips_of_the_day.h"

#include <QDialog>
#include <QPoint>

class QCheckBox;
class QLabel;
class QPushButton;

class frmTip : public QDialog {
    Q_OBJECT
public:
    explicit frmTip(QWidget *owner = nullptr,
                    TipOfTheDay::Tips::RandomSource random = {});

    // Shows the window modeless over `owner`; a window already open is brought forward.
    static frmTip *ShowTipOfDay(QWidget *owner);
    // The start-up step: shows the window when "Options" "Show Tips at Startup" is 1.
    static void ShowAtStartup(QWidget *owner);

    // Reads the tips file and shows a random tip; false when it could not be read.
    [[nodiscard]] bool LoadTips(const QString &path);
    void DisplayCurrentTip();
    void cmdNextTip_Click();

    const TipOfTheDay::Tips &Tips() const { return tips; }

    QWidget *Picture1;
    QLabel *Label1;
    QLabel *lblTipText;
    QCheckBox *chkLoadTipsAtStartup;
    QPushButton *cmdNextTip;
    QPushButton *cmdOK;   // default and cancel button

protected:
    void showEvent(QShowEvent *event) override;
    // Keeps the window centred while its owner and its frame take their places on the screen,
    // until the user moves it.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void centreOnOwner();
    QPoint frameOffset() const;   // of the client area in the window manager's frame
    bool standsWherePut() const;

    TipOfTheDay::Tips tips;
    // Where the window itself last put its client area, and the frame it had then.
    QPoint putAt;
    QPoint putFrameOffset;
};
