// The active-filter dialog: the user chooses the filter (or route) that restricts every
// database tree, or no filter, and may open the route editor on a listed entry.
#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>

class ListItems;
class ListItemsView;
class LockedReads;
class QPushButton;
class MainWindowServices;

class frmRouteFilter : public QDialog {
    Q_OBJECT
public:
    // `mainWindow` owns the dialog and holds the route editor that Show opens.
    explicit frmRouteFilter(MainWindowServices &mainWindow);

    // The filter command of the main window: shows the dialog modally over the main window,
    // then brings the command bar up to date, however the dialog ended.
    static void ShowRouteFilter(MainWindowServices &mainWindow);

    void lvRoute_ItemClick(const QString &key);
    void lvRoute_DblClick();
    // Chooses the selected row; applied only by OK.
    void cmdChange_Click();
    // OK (also Escape): makes the chosen entry the active filter and closes every window but
    // the main window, so that each tree is built again, restricted, when it is opened next.
    void cmdFinish_Click();
    // Opens the route editor on the selected entry.
    void cmdShow_Click();

    std::int32_t chosenId() const { return chosenFilterId; }
    QString chosenName() const { return chosenFilterName; }
    ListItems &routeList() const;

    ListItemsView *lvRoute;
    QPushButton *cmdShow;     // the default button (Enter)
    QPushButton *cmdChange;
    QPushButton *cmdFinish;   // OK

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    MainWindowServices &m_mainWindow;
    LockedReads *lockedReads;
    void Form_Load();
    void Form_Activate();
    // Fills the list, marks the row of the active filter and selects the row of `key` when the
    // list holds it (else the first row stays selected).
    void fillList(const QString &key = {});
    // Every row gets the plain picture, the row of `key` the chosen one.
    void markRow(const QString &key);
    // Show opens an entry: enabled for a selected row other than the no-filter row.
    void enableShow();

    std::int32_t chosenFilterId = 0;
    QString chosenFilterName;
    bool formLoaded = false;
};
