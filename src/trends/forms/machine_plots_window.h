// The machine plots window: the user picks a machine in a tree of plants and machines, the list
// beside it holds the machine's measured directions and manual-entry points, and Show opens one
// trend window per item, stacked from the top of the main window's child area downwards.
#pragma once

#include "shared/forms/busy_window_consent.h"
#include "trends/forms/trend_item_list.h"

#include <QDialog>
#include <QString>
#include <cstdint>

class KeyedTreeView;
class ListItemsView;
class LockedReads;
class MainWindowServices;
class QPushButton;

class frmTrendSpecView : public QDialog, public BusyWindowConsent {
    Q_OBJECT
public:
    // The window is owned by the main window and deleted when it closes. `openPointTrend` opens
    // the manual-entry trend window of a point.
    frmTrendSpecView(MainWindowServices &mainWindow, Trends::OpenPointTrend openPointTrend);

    // The main window's command: gives the focus to the machine plots window when it is shown,
    // otherwise shows a new one, modeless.
    static frmTrendSpecView *ShowMachinePlots(MainWindowServices &mainWindow,
                                              Trends::OpenPointTrend openPointTrend);

    // The name the window is loaded under.
    static const QString WindowName;

    KeyedTreeView *tvTreeView;
    ListItemsView *List2;
    QPushButton *cmdShow;
    QPushButton *cmdCancel;

    Trends::TrendItemList &items() const { return *m_items; }
    bool IsBusy() const { return isBusy; }

signals:
    // Show has opened and placed the trend window of one item.
    void plotOpened(QWidget *window);

public slots:
    void reject() override;

protected:
    bool closeRefusedWhileBusy() const override { return isBusy; }
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Form_Load();
    // Widens the tree, then the list, and the window with them, so that the longest of the
    // machine names shows whole, up to most of the main window's width.
    void fitMachineNames(const QStringList &names);
    void nodeClick();
    // Lists the machine's trend items; a read another program's lock refused says so over the
    // list and is read again at the user's next click or key in the window.
    void listMachine(std::int32_t machineId);
    void cmdShow_Click();
    void enableShow();
    // Closes the machine plots opened before, from the last loaded backwards.
    void closeEarlierPlots();
    // Opens the window of one item, numbered with the next `count`, and places it at `top`;
    // returns the top of the next window.
    int openPlot(const QString &key, std::int32_t &count, int top, int width);
    // Says that the plots opened empty because another program holds the database locked.
    void tellLocked();

    MainWindowServices &m_mainWindow;
    Trends::OpenPointTrend m_openPointTrend;
    Trends::TrendItemList *m_items;
    LockedReads *m_lockedReads;
    bool formLoaded = false;
    bool isLoading = false;
    bool isBusy = false;
    QString lastNodeKey;
};
