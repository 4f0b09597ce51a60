// The job report window: machines taken from the tree into a list in report order, the job
// report's two designs, a machine's notes, and the report built into the print preview.
#pragma once

#include <QDialog>
#include <QList>

class KeyedTreeView;
class QListWidget;
class QPushButton;

class frmJobReport : public QDialog {
    Q_OBJECT
public:
    explicit frmJobReport(QWidget *owner = nullptr);

    void tvTreeView_NodeClick();
    // A double-click on a machine node, or a machine node dropped on the list, lists it.
    void tvTreeView_DblClick();
    // Appends the machine of a tree node to the list; a machine already listed is refused with
    // a message.
    void addMachine(const QString &key);
    void List2_ItemClick();
    void List2_DblClick();
    void cmdHeader_Click();
    void cmdBody_Click();
    void cmdNotePad_Click();
    void CmdPrint_Click();

    // The machines of the list in report order.
    QList<qint32> listedMachines() const;
    QStringList listedTexts() const;

    KeyedTreeView &tvTreeView() { return *tree; }
    QListWidget &List2() { return *list; }
    QPushButton &cmdHeader() { return *header; }
    QPushButton &cmdBody() { return *body; }
    QPushButton &cmdNotePad() { return *notePad; }
    QPushButton &cmdPrint() { return *print; }
    QPushButton &cmdCancel() { return *cancel; }

protected:
    void done(int result) override;

private:
    void updateButtons();
    qint32 designMachine() const;

    QString alreadyInListText;
    QString lastItemKey;
    KeyedTreeView *tree = nullptr;
    QListWidget *list = nullptr;
    QPushButton *header = nullptr;
    QPushButton *body = nullptr;
    QPushButton *notePad = nullptr;
    QPushButton *print = nullptr;
    QPushButton *cancel = nullptr;
};
