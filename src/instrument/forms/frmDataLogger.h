// The data-logger window: it connects to the instrument when it opens, learns how many logging
// records it holds, lets the user choose the file and unloads every record into it as one line
// of semicolon-separated fields, with progress, a time estimate, a stop request and a report.
// An MDI child of the main window; one at a time.
#pragma once

#include "instrument/data_logger_transfer.h"
#include "instrument/forms/instrument_session_window.h"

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

    // Members the controls and the session call (the session's own are the base's).
    void TransferLOGGING();
    [[nodiscard]] bool Proceed_GL();
    void ShowDR_Serial() override;
    void ShowDR_Serial_Version();
    // The session's redraw of the display, which shows no route.
    void ShowDR_Serial_Version(const QString &) override { ShowDR_Serial_Version(); }

    void cmdUnLoad_Click() { TransferLOGGING(); }
    void cmdBrowse_Click();

    double LoggingRecordCount() const { return recordCount; }
    QStringList displayLines() const { return display; }

    PictureBoxWidget *picProg1, *picDR_LCD;
    QLabel *Image3, *Image1, *lblEstimate, *Label1;
    QGroupBox *Frame1;
    QLineEdit *txtFile;
    QPushButton *cmdUnLoad, *cmdBrowse;

    // LoggerTransferView.
    bool abortRequested() const override { return session.AbortRequested; }
    void drawProgress(double fraction) override;
    void showEstimate(const QString &text) override;

protected:
    // The session's fill-ins: the logging information after the version, the unload button
    // and its estimate by the records the instrument holds, the file controls usable whenever
    // no transfer runs.
    bool secondHandshake() override;
    void showConnected() override;
    void transferControlsOff() override;
    void resetProgress() override { drawProgress(0); }

private:
    void buildControls();
    void Form_Load() override;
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
