// The route-transfer window: it connects to the instrument when it opens, lists the routes of
// the database with the structure and statistics of the selected one, loads a route into the
// instrument, unloads the measured route into the database and sets the instrument clock. An
// MDI child of the main window; one at a time.
#pragma once

#include "instrument/forms/instrument_session_window.h"
#include "instrument/route_transfer_view.h"

class KeyedTreeView;
class ListItemsView;
class LockedReads;
class PictureBoxWidget;
class QCheckBox;
class QPushButton;
namespace modPrint {
class PointTransferReader;
}

class frmRouteTransfer : public InstrumentWindow::Base<RouteTransferView> {
public:
    // `points` reads temperature and speed points for the transfer report; it outlives the window.
    frmRouteTransfer(MainWindowServices &mainWindow, modPrint::PointTransferReader &points);

    // Shows the one window, loading (and so connecting) it when it is not loaded, and brings it
    // to the front.
    static frmRouteTransfer *ShowTransfer_DR(MainWindowServices &mainWindow,
                                             modPrint::PointTransferReader &points);
    static frmRouteTransfer *loaded();

    // Members the transfers and the session call (the session's own are the base's).
    void TransferROUTE2DR(std::int32_t routeId, const QString &routeName);
    void TransferDR2ROUTE();
    void UpDateStatistics();
    using Base::Proceed_GH;
    void ShowDR_Serial() override;
    void ShowDR_Serial_Version(const QString &routeName) override;
    void Notice_DREnd() {}

    // Handlers, as the controls call them.
    void CmdLoad_Click();
    void cmdUnLoad_Click();
    void CmdSincroClock_Click();
    void Command1_Click();
    void lvListRoute_Click();
    void lvListRoute_ColumnClick(int column);
    void lvListRoute_DblClick();
    // The "Show balancing" label: reads every balancing file into the balancing viewer.
    void cmdShowBalancing_Click() { Proceed_ALL_BAL(); }
    void Proceed_ALL_BAL();

    int RouteMeasurementCount() const { return measurementCount; }
    double TransferDate() const { return transferDate; }
    QString infoText() const { return info; }
    QStringList displayLines() const { return display; }

    PictureBoxWidget *picDR_LCD, *picProg1, *picInfo;
    QLabel *Image3, *Image1, *cmdShowBalancing;
    QPushButton *cmdUnLoad, *CmdLoad, *Command1, *CmdSincroClock;
    ListItemsView *lvListRoute;
    KeyedTreeView *tvRoute;
    QCheckBox *Check1, *ckAutoReport;

    // RouteTransferView.
    void drawProgress(float fraction, const QString &text, bool fromRight) override;
    void showBusyState() override;
    void showReadyState() override;
    void showFailedState() override;
    void setWaitCursor(bool on) override { showWaitCursor(on); }
    void showReport(const QString &text) override;
    bool askReport(const QString &text, const QString &question) override;
    void refreshAlarmStatus() override;

protected:
    // Closing: the transfer report of the window's unloads, when it is asked for.
    void closing() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The session's fill-ins: every transfer control follows the connection.
    void showConnected() override;
    void transferControlsOff() override { enableTransferControls(false); }
    void resetProgress() override;

private:
    void buildControls();
    void Form_Load() override;
    // The window at its wide size with the route details, or at its narrow size without.
    // Sizes the details button for the longer of its two captions.
    void fitDetailsButton();
    void showDetails(bool shown);
    void enableTransferControls(bool on);
    // The label's click and its caption turning bold under the mouse.
    void balancingLabelEvent(const QEvent &event);
    void setLoadEnabled();
    bool routeListHasRoutes() const;
    // Fills the route list; `showSelected` then shows the selected route as a click does.
    void fillRouteList(bool showSelected);
    // Fills the route tree with the selected route and counts it; the sentence of the lock that
    // kept the route back, empty once read.
    QString showSelectedRoute();
    void drawDisplay(const QStringList &lines);
    void setStatus(const QString &text);

    modPrint::PointTransferReader &transferPoints;
    double transferDate = 0;
    bool metricUnits = true;
    int measurementCount = 0;
    // The route's items could not be read (another program held the database locked): the tree
    // is empty for that reason, not because the route has none.
    bool routeTreeLocked = false;
    LockedReads *lockedReads = nullptr;
    QString info;
    QStringList display;
};
