// The data-logger window: it connects to the instrument when it opens, learns how many logging
// records it holds, lets the user choose the file and unloads every record into it as one line
// of semicolon-separated fields, with progress, a time estimate, a stop request and a report.
// An MDI child of the main window; one at a time.
#pragma once

#include "instrument/data_logger_transfer.h"
#include "instrument/forms/instrument_window.h"

#include <QDate>

class PictureBoxWidget;
class QGroupBox;
class QLineEdit;
class QPushButton;

class frmDataLogger : public InstrumentWindow::Base<DataLogger::LoggerTransferView> {
public:
    explicit frmDataLogger(MainWindowServices &mainWindow);

    // Shows the one window, loading (and so connecting) it when it is not loaded, and brings it
    // to the front.
    static frmDataLogger *ShowDataLogger(MainWindowServices &mainWindow);
    static frmDataLogger *loaded();

    // Members the controls and the session call.
    void TransferLOGGING();
    void USBConnection();
    void Refresh_NoUSB();
    void Refresh_NoDRAVON();
    void Connect2DRAVON();
    bool Proceed_GV();
    bool Proceed_GL();
    void ShowDR_Serial();
    void ShowDR_Serial_Version();

    void cmdOpen_Click() { USBConnection(); }
    void cmdTryAgain_Click() { Connect2DRAVON(); }
    void cmdUnLoad_Click() { TransferLOGGING(); }
    void cmdBrowse_Click();

    double LoggingRecordCount() const { return recordCount; }
    QStringList displayLines() const { return display; }

    PictureBoxWidget *picProg1, *picDR_LCD;
    QLabel *Image3, *Image1, *lblEstimate, *Label1;
    QGroupBox *Frame1;
    QLineEdit *txtFile;
    QPushButton *cmdUnLoad, *cmdBrowse, *cmdOpen, *cmdTryAgain, *cmdAbort, *cmdExit;

    // LoggerTransferView.
    bool abortRequested() const override { return session.AbortRequested; }
    void drawProgress(double fraction) override;
    void showEstimate(const QString &text) override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void Form_Load();
    void setFileControls(bool on);
    void readyEnd();
    void timeoutEnd();
    void setStatus(const QString &text);
    void setWaitCursor(bool on) { showWaitCursor(on); }
    void drawDisplay(const QStringList &lines);

    double recordCount = 0;
    // Today, read once at load: the default file name takes day, month and year from it.
    QDate loadDay;
    QStringList display;
};
