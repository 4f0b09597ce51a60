// The machine chooser of the balancing viewer: a small modal dialog in which the user picks the
// machine whose note a balancing report joins, in the tree of the active database (or filter).
// "Send" hides it with the machine chosen; "Cancel", Enter, Escape and the close box give up.
#pragma once

#include <QDialog>

class KeyedTreeView;
class QLabel;
class QPushButton;

class frmDRAVON_DBTree : public QDialog {
public:
    // Loads the chooser: its texts, no machine chosen, the tree's root and plants.
    explicit frmDRAVON_DBTree(QWidget *owner);

    // The chosen machine; 0 when none.
    qint32 MachineID() const { return machineId; }
    void setMachineID(qint32 id) { machineId = id; }

    // Evaluates the tree's selected node: a machine becomes the choice, a plant gets its
    // machines, anything else chooses nothing.
    void tvTreeView_NodeClick();
    void Command1_Click();   // Send
    void Command2_Click();   // Cancel

    QLabel *Label1;
    KeyedTreeView *tvTreeView;
    QPushButton *Command1, *Command2;

    // Escape and the close box cancel too.
    void reject() override;

private:
    qint32 machineId = 0;
};
