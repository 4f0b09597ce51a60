// The machine description report window: a machine picked in the tree, the report's header
// design, and the header and the machine's description built into the print preview.
#pragma once

#include <QDialog>

class KeyedTreeView;
class QPushButton;

class frmMachineReport : public QDialog {
    Q_OBJECT
public:
    explicit frmMachineReport(QWidget *owner = nullptr);

    void tvTreeView_NodeClick();
    void cmdHeader_Click();
    void CmdPrint_Click();

    KeyedTreeView &tvTreeView() { return *tree; }
    QPushButton &cmdHeader() { return *header; }
    QPushButton &cmdPrint() { return *print; }
    QPushButton &cmdCancel() { return *cancel; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void done(int result) override;

private:
    qint32 selectedMachine() const;

    bool isLoading = true;
    KeyedTreeView *tree = nullptr;
    QPushButton *header = nullptr;
    QPushButton *print = nullptr;
    QPushButton *cancel = nullptr;
};
