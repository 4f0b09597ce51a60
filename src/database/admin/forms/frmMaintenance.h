// The maintenance window: deletes old measurements of the active database (up to a date, or all
// but the newest of each direction), updates a server's index statistics, or repairs and
// compacts a database file.
#pragma once

#include "shared/forms/busy_window_consent.h"

#include <QDialog>

class MainWindowServices;
class PictureBoxWidget;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

class frmMaintenance : public QDialog, public BusyWindowConsent {
    Q_OBJECT
public:
    explicit frmMaintenance(MainWindowServices &mainWindow);
    ~frmMaintenance() override;

    QGroupBox *Frame1;
    QRadioButton *Option1_0;   // delete up to a date
    QLabel *Label1;
    QLabel *lblStart;
    QLineEdit *txtStartDate;
    QPushButton *cmdCalendar1;
    QCheckBox *Check1;
    QGroupBox *Frame2;
    QRadioButton *Option1_1;   // keep the newest
    QLabel *Label2;
    QLabel *Label3;
    QLineEdit *txtNoRecords;
    QScrollBar *UpDown1;
    QLabel *Label4;
    QCheckBox *Check2;
    PictureBoxWidget *picProgress;
    QPushButton *cmdUpdate;
    QPushButton *cmdOk;
    QPushButton *cmdCancel;

    // The cut-off of the date option as a day number with its time of day.
    double CutOffDate() const { return cutOffDate_; }
    // A deletion is running (Escape then stops it between two batches).
    bool running() const { return running_; }

    void RefreshCtrl();
    void Delete0();
    void Delete1();

    void reject() override;

protected:
    bool closeRefusedWhileBusy() const override { return running_; }
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void chooseOption(int index);
    void pickDate();
    void cmdUpdate_Click();
    void updateStatistics();
    void repairAndCompact();
    // The frame of every run: hourglass and disabled buttons, or their end.
    void setRunning(bool running);
    bool showProgress(double fraction, const QString &text);
    template <typename Run> void runDeletion(Run &&run);

    MainWindowServices &mainWindow_;
    double cutOffDate_ = 0;
    bool running_ = false;
};
