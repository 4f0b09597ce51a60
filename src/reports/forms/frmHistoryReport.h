// The machine notes report window: a machine picked in the tree, which of its notes go into the
// report, the two designs of the report, and the report built into the print preview.
#pragma once

#include <QDialog>
#include <array>

class KeyedTreeView;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QWidget;
class UpDown;

class frmHistoryReport : public QDialog {
    Q_OBJECT
public:
    explicit frmHistoryReport(QWidget *owner = nullptr);

    void tvTreeView_NodeClick();
    void Option1_Click(int index);
    void cmdHeader_Click();
    void cmdBody_Click();
    void Command2_Click();
    void cmdPreview_Click();

    // The notes chosen (0 all, 1 newest, 2 months) and their count.
    int notesChoice() const;
    int notesCount() const;

    KeyedTreeView &tvTreeView() { return *tree; }
    QWidget &Frame1() { return *frame; }
    QLabel &Label4() { return *noSettings; }
    QLabel &lblMachineName() { return *machineName; }
    QLineEdit &Text1() { return *shortNote; }
    QRadioButton &Option1(int index) { return *options[size_t(index)]; }
    QLineEdit &txtNumber() { return *number; }
    QLineEdit &txtMonth() { return *months; }
    UpDown &UpDown1() { return *numberUpDown; }
    UpDown &UpDown2() { return *monthsUpDown; }
    QPushButton &cmdHeader() { return *header; }
    QPushButton &cmdBody() { return *body; }
    QPushButton &cmdPreview() { return *preview; }
    QPushButton &cmdCancel() { return *cancel; }

protected:
    void done(int result) override;

private:
    qint32 selectedMachine() const;
    void showMachinePanel(bool shown);
    // Reads the machine's short note into Text1, or shows there why it could not be read.
    void showShortNote(qint32 machineId);

    bool isLoading = true;
    KeyedTreeView *tree = nullptr;
    QStackedWidget *panel = nullptr;
    QWidget *frame = nullptr;
    QLabel *noSettings = nullptr;
    QLabel *machineName = nullptr;
    QLineEdit *shortNote = nullptr;
    std::array<QRadioButton *, 3> options{};
    QLineEdit *number = nullptr;
    QLineEdit *months = nullptr;
    UpDown *numberUpDown = nullptr;
    UpDown *monthsUpDown = nullptr;
    QPushButton *header = nullptr;
    QPushButton *body = nullptr;
    QPushButton *preview = nullptr;
    QPushButton *cancel = nullptr;
};
