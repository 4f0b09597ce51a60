// The registered-databases dialog: lists the registrations of the connection registry and adds,
// renames and removes them. It changes the registry only; the active database stays open.
#pragma once

#include <QDialog>
#include <cstdint>

class ListItemsView;
class LockedReads;
class QPushButton;

class frmRegister : public QDialog {
    Q_OBJECT
public:
    explicit frmRegister(QWidget *owner = nullptr);

    // Shows the dialog modally over `owner`; when the registry file is missing, says so instead.
    static void ShowRegister(QWidget *owner);

    // False when the registry file was missing at load: the dialog is not to be shown.
    bool Loaded() const { return loaded; }

    void FillList();
    void cmdAdd_Click();
    void cmdRename_Click();
    void cmdRemove_Click();

    ListItemsView *lvListView;
    QPushButton *cmdAdd;
    QPushButton *cmdRename;
    QPushButton *cmdRemove;
    QPushButton *cmdFinish;   // closes the dialog; default and cancel button

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    [[nodiscard]] bool Form_Load();
    void focusList();

    bool loaded = false;
    // The list another program's lock kept back, told over it and read again at the next action.
    LockedReads *lockedReads;
};
