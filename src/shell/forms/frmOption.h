// The options dialog: display units, frequency unit, help file, the alarm-status refresh of the
// database trees, the trend line widths and buffer, and the report designs.
#pragma once

#include <QDialog>
#include <array>
#include <functional>

class CommandBar;
class ListItemsView;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class UpDown;

class frmOption : public QDialog {
    Q_OBJECT
public:
    // `bar` is the main command bar that Save refreshes; it may be null.
    explicit frmOption(QWidget *owner = nullptr, CommandBar *bar = nullptr);

    static void ShowOptions(QWidget *owner, CommandBar *bar);

    // Opens the editor of a report design modally over `owner`. Until the document editor
    // installs one, the design buttons stay disabled.
    using ReportDesignEditor = std::function<void(int designNumber, QWidget *owner)>;
    static void SetReportDesignEditor(ReportDesignEditor editor);

    // Stores the values and closes every window but the main window, this one included.
    void Command3_Click();
    void Command1_Click();
    void cmdHeader_Click();
    void cmdBody_Click();

    QTabWidget *TabStrip1;
    // General
    QGroupBox *Frame3;
    std::array<QRadioButton *, 2> Option1;   // metric, imperial
    QGroupBox *Frame5;
    QRadioButton *Option2;   // Hz
    QRadioButton *Option3;   // RPM
    QGroupBox *Frame1;
    QLineEdit *Text1;        // help file
    QPushButton *Command1;   // Browse
    QGroupBox *frmAlarmStatus;
    QCheckBox *ckAlarmStatus;
    QLabel *lblRefreshInterval;
    QLineEdit *txtAlarmInterval;
    UpDown *UpDown7;
    QLabel *lblMinute;
    // Trend
    QLabel *Label8;
    QLineEdit *Text6;
    UpDown *UpDown4;
    QLabel *Label9;
    QLineEdit *Text7;
    UpDown *UpDown5;
    QGroupBox *Frame4;
    QLineEdit *Text3;
    UpDown *UpDown2;
    // Report
    // The reports, one row each in the order of OptionSettings::ReportEntries(), keyed by their
    // message number.
    ListItemsView *List1;
    QPushButton *cmdHeader;
    QPushButton *cmdBody;

    QPushButton *Command3;   // OK
    QPushButton *Command4;   // Cancel: default and cancel button

private:
    void Form_Load();
    void ckAlarmStatus_Click();
    void List1_Click();
    int selectedReport() const;
    void openDesign(bool body);

    CommandBar *bar;
};
