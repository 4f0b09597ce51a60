// The keypad window: pick a manual-entry point in the database tree, set the date and time of
// the measurement, type the value on the keypad or the keyboard and store it. One instance, an
// MDI child of the main window.
#pragma once

#include <QPointer>
#include <QWidget>
#include <array>

class KeyedTreeView;
class NextActionWatch;
class QCheckBox;
class ElidedLabel;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class frmMETrend;
class MainWindowServices;

class frmKeypad : public QWidget {
    Q_OBJECT
public:
    // `mainWindow` shows the alarm status after a store and owns the calendar.
    explicit frmKeypad(MainWindowServices &mainWindow, QWidget *parent = nullptr);

    // Shows the one keypad window in the main window's child area, loading it when needed, and
    // brings it to the front.
    static frmKeypad *ShowManualEntry(MainWindowServices &main);

    // Enables or disables the keypad; disabling empties the readout and the unit.
    void ActivateCalc(bool on);
    // Shows the unit of the selected point and points the shown trend window at it. Settings
    // that could not be read leave the keypad off, with the reason in the status line, until the
    // user's next click or key in the window reads them again.
    void UpdateMEControls();
    // Why the settings of the selected point could not be read; empty once read.
    const QString &unreadReason() const { return unread; }

    // Handlers, as the controls call them.
    void cmdEnter_Click();
    void Number_Click(int digit);
    void Decimal_Click();
    void Cancel_Click();
    void CancelEntry_Click();
    void tvTreeView_NodeClick();
    void cmdCalendar1_Click();
    void cmdShowTrend_Click();

    // How many values were stored since the window loaded; the transfer date of this session.
    int storeCount() const { return stored; }
    double transferDate() const { return transDate; }
    double measurementDate() const { return chosenDate + chosenTime; }

    QLabel *lblStart, *lblUnit;
    QLineEdit *txtDate, *txtOra, *Readout;
    QPushButton *cmdCalendar1;
    std::array<QPushButton *, 10> Number;
    QPushButton *Decimal, *Cancel, *CancelEntry, *cmdEnter;
    KeyedTreeView *tvTreeView;
    QPushButton *cmdShowTrend, *cmdTerminare;
    QCheckBox *Check1;
    QStatusBar *StatusBar1;
    // The chosen point's path and why its settings could not be read: a path in the reason too
    // long for the line is cut in its middle, and the tip holds the whole line.
    ElidedLabel *StatusPanel1;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void showStatus(const QString &line);
    void Form_Load();
    void Form_Unload();
    void txtDate_Change();
    void txtOra_Change();
    void showMeasurementDate();
    // The date box holds a date that the program can store and show.
    bool dateAccepted() const;
    // Says why the date box's date is refused (when it is a date) and puts the focus on it.
    void refuseDate();
    void FocusReadout();
    std::int32_t selectedPointId() const;

    // The keypad's one trend window: opened by Show, pointed at each point chosen while it shows,
    // closed with the keypad.
    void showTrendWindow();

    MainWindowServices &m_mainWindow;
    QPointer<frmMETrend> trendWindow;
    QString unread;
    NextActionWatch *readAgainWatch = nullptr;
    int stored = 0;
    double transDate = 0;
    double chosenDate = 0;
    double chosenTime = 0;
    bool unloaded = false;
};
