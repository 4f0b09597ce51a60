// The route-to-file window: it connects to the instrument when it opens, lets the user choose a
// route file and unloads the measured route with the spectra of its vibration records into it.
// An MDI child of the main window; one at a time.
#pragma once

#include "instrument/forms/instrument_session_window.h"
#include "instrument/route_file_unload.h"

class PictureBoxWidget;
class QGroupBox;
class QLineEdit;
class QPushButton;

class frmDRAVON_FileTransfer : public InstrumentWindow::Base<RouteFileUnload::RouteFileView> {
public:
    explicit frmDRAVON_FileTransfer(MainWindowServices &mainWindow);

    // Shows the one window, loading (and so connecting) it when it is not loaded, and brings it
    // to the front.
    static frmDRAVON_FileTransfer *ShowRouteToFile(MainWindowServices &mainWindow);
    static frmDRAVON_FileTransfer *loaded();

    // Members the controls and the session call (the session's own are the base's).
    void Notice_DREnd() {}
    using Base::Proceed_GH;
    void ShowDR_Serial() override;
    void ShowDR_Serial_Version(const QString &routeName) override;
    // Fills the route file in the making and puts it in place when the route is whole.
    void TransferRecords(RouteFile::Draft &draft);
    // Draws the progress bar at `fraction` and tells whether the spectrum payload looks
    // measured. Nothing calls it; it shows the only spectrum fields that are known.
    bool Proceed_GetSpectrum(int length, const QByteArray &payload, float fraction);

    void cmdBrowse_Click() { ChooseRouteFile(); }
    void cmdUnLoad_Click();

    bool FileChosen() const { return fileChosen; }
    const QString &RouteFilePath() const { return routeFilePath; }
    // The status picture shown: 1 ready, 2 awaiting connection, 3 failure.
    int statusPicture() const { return picture; }

    QGroupBox *Frame1, *Frame2;
    QLabel *lblFile, *Label2, *lblSerialNo, *lblVersion, *lblRouteName, *lblRecord;
    QLineEdit *txtFile;
    PictureBoxWidget *picProg1;
    QPushButton *cmdBrowse, *cmdUnLoad;

    // RouteFileView.
    void drawProgress(float fraction) override;
    void showBusyState() override;
    void showReadyState() override;
    void showFailedState() override;
    void setWaitCursor(bool on) override { showWaitCursor(on); }
    void showReport(const QString &text) override;

protected:
    void closing() override { Notice_DREnd(); }
    // The session's fill-ins: Transfer offered once connected when a file is chosen, and the
    // status picture of each state.
    void showConnected() override;
    void transferControlsOff() override;
    void resetProgress() override { drawProgress(0); }
    void sessionStatusShown(InstrumentWindow::SessionStatus status) override;

private:
    void buildControls();
    void Form_Load() override;
    void ChooseRouteFile();
    void clearFileChoice();
    void setStatus(const QString &text, int statusPicture);
    void setStatusPicture(int statusPicture);

    bool fileChosen = false;
    QString routeFilePath;
    int picture = 0;
};
