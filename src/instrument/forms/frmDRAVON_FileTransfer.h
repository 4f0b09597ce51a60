// The route-to-file window: it connects to the instrument when it opens, lets the user choose a
// route file and unloads the measured route with the spectra of its vibration records into it.
// An MDI child of the main window; one at a time.
#pragma once

#include "instrument/instrument_session.h"
#include "instrument/route_file_unload.h"

#include <QWidget>

class MainWindowServices;
class PictureBoxWidget;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

class frmDRAVON_FileTransfer : public QWidget, public RouteFileUnload::RouteFileView {
public:
    explicit frmDRAVON_FileTransfer(MainWindowServices &mainWindow);
    ~frmDRAVON_FileTransfer() override;

    // Shows the one window, loading (and so connecting) it when it is not loaded, and brings it
    // to the front.
    static frmDRAVON_FileTransfer *ShowRouteToFile(MainWindowServices &mainWindow);
    static frmDRAVON_FileTransfer *loaded();

    // Members the controls and the session call.
    void Notice_DREnd() {}
    void USBConnection();
    void Refresh_NoUSB() override;
    void Refresh_NoDRAVON() override;
    void Connect2DRAVON();
    bool Proceed_GV();
    bool Proceed_GH();
    void ShowDR_Serial();
    void ShowDR_Serial_Version(const QString &routeName) override;
    void TransferRecords();
    // Draws the progress bar at `fraction` and tells whether the spectrum payload looks
    // measured. Nothing calls it; it shows the only spectrum fields that are known.
    bool Proceed_GetSpectrum(int length, const QByteArray &payload, float fraction);

    void cmdOpen_Click() { USBConnection(); }
    void cmdTryAgain_Click() { Connect2DRAVON(); }
    void cmdAbort_Click() { session.AbortRequested = true; }
    void cmdBrowse_Click() { ChooseRouteFile(); }
    void cmdUnLoad_Click();
    void cmdExit_Click();

    const InstrumentSessionState &state() const { return session; }
    bool FileChosen() const { return fileChosen; }
    const QString &RouteFilePath() const { return routeFilePath; }
    bool DeviceOpen() const { return deviceOpen; }
    QString statusText() const;
    QString hintText() const;
    // The status picture shown: 1 ready, 2 awaiting connection, 3 failure.
    int statusPicture() const { return picture; }

    QGroupBox *Frame1, *Frame2;
    QLabel *lblFile, *Label2, *lblSerialNo, *lblVersion, *lblRouteName, *lblRecord;
    QLineEdit *txtFile;
    PictureBoxWidget *picProg1;
    QPushButton *cmdOpen, *cmdTryAgain, *cmdAbort, *cmdBrowse, *cmdUnLoad, *cmdExit;
    QStatusBar *StatusBar1;
    QLabel *StatusPicture1, *StatusPanel1, *StatusPanel2;

    // RouteFileView.
    void processEvents() override;
    void drawProgress(float fraction) override;
    void showBusyState() override;
    void showReadyState() override;
    void showFailedState() override;
    void setWaitCursor(bool on) override;
    void showReport(const QString &text) override;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void Form_Load();
    void Form_Unload();
    void Form_KeyPress(int key);
    void ChooseRouteFile();
    void clearFileChoice();
    void setStatus(const QString &text, int statusPicture);
    InstrumentLink link();

    MainWindowServices &services;
    InstrumentSessionState session;
    bool fileChosen = false;
    QString routeFilePath;
    bool deviceOpen = false;
    int picture = 0;
    bool unloaded = false;
    bool waitCursor = false;
};
