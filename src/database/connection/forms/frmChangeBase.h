// The change-active-database dialog: the user marks a registration, and OK makes it the active
// database once a trial open of it has succeeded.
#pragma once

#include <QDialog>

class CommandBar;
class ListItemsView;
class QLabel;
class QPushButton;

class frmChangeBase : public QDialog {
    Q_OBJECT
public:
    // `bar` shows the alarm status of the database opened; it may be null.
    explicit frmChangeBase(QWidget *owner = nullptr, CommandBar *bar = nullptr);

    // Moves the mark to the selected row.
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

    CommandBar *bar;
};
