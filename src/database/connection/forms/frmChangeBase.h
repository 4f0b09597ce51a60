// The change-active-database dialog: the user marks a registration, and OK makes it the active
// database once a trial open of it has succeeded.
#pragma once

#include <QDialog>
#include <functional>

class ListItemsView;
class LockedReads;
class QLabel;
class QPushButton;

class frmChangeBase : public QDialog {
    Q_OBJECT
public:
    // `changed` runs once the marked database is the active one (the main window shows its
    // alarm status); it may be empty.
    explicit frmChangeBase(QWidget *owner = nullptr, std::function<void()> changed = {});

    // Moves the mark to the selected row; on the active database while it is not open, also
    // opens it as OK does.
    void cmdChange_Click();
    // Makes the marked registration active; the dialog stays open when its trial open failed.
    void cmdFinish_Click();

    ListItemsView *lvListView;
    QPushButton *cmdCancel;
    QPushButton *cmdChange;   // default button
    QPushButton *cmdFinish;   // OK
    QLabel *Image1;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Form_Load();

    std::function<void()> changed;
    // The list another program's lock kept back, told over it and read again at the next action.
    LockedReads *lockedReads;
};
