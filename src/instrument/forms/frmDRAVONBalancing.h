// The balancing viewer: the reports a reading of the instrument's balancing files made, listed
// by date and file, the selected one shown as rich text, and the commands that print it, hand it
// to the word processor or store it as the dated note of a machine. One at a time, modeless,
// owned by the main window; it outlives the route-transfer window that filled it.
#pragma once

#include "instrument/balancing_reading.h"

#include <QDialog>
#include <QHash>
#include <QPointer>

class ListItemsView;
class RichTextBox;
class QPushButton;
class frmDRAVON_DBTree;

class frmDRAVONBalancing : public QDialog {
public:
    explicit frmDRAVONBalancing(QWidget *owner);
    ~frmDRAVONBalancing() override;

    // The loaded viewer; null when none is.
    static frmDRAVONBalancing *loaded();
    // Loads the viewer when none is (owned by `owner`), fills it with the reports in their
    // order, shows it and brings it to the front.
    static frmDRAVONBalancing *ShowReports(QWidget *owner, const QList<Balancing::Report> &reports);

    // Replaces the list with the reports, the first one selected and shown.
    void setReports(const QList<Balancing::Report> &reports);
    // Shows the selected report (an empty view when the list is empty) and enables the commands
    // on a report exactly when the list holds one.
    void UpdateAll();

    void lvListView_ItemClick();
    void cmdSendDB_Click();
    void cmdSendWord_Click();
    void CmdPrint_Click();
    void cmdExit_Click();

    // The chooser while it is loaded; null otherwise.
    frmDRAVON_DBTree *chooser() const;
    // The report of the selected item; null when none is selected.
    const Balancing::Report *selectedReport() const;

    ListItemsView *lvListView;
    RichTextBox *RichTextBox1;
    QPushButton *cmdSendDB, *cmdSendWord, *CmdPrint, *cmdExit;

private:
    void setUpList();

    QHash<QString, Balancing::Report> reports;   // by item key
    QPointer<frmDRAVON_DBTree> dbTree;
};
