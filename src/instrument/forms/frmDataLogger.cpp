/*
 * Runs the window that downloads the instrument's data-logging file into a CSV file. Form_Load
 * proposes a file name built from the default folder and today's date, then connects.
 * TransferLOGGING checks the name and any overwrite, takes the program-wide transfer slot, marks
 * the session busy and hands the link to DataLogger::TransferLogging, with this window receiving
 * progress. The outcome then decides the ending. File errors show a warning and return to ready. A
 * timeout drops the connection. A finished or aborted run shows its report. session.TransferBusy,
 * session.AbortRequested and recordCount are shared with the session code.
 */
#include "instrument/forms/frmDataLogger.h"

#include "instrument/data_logger_file.h"
#include "instrument/forms/frmRouteTransferError.h"
#include "instrument/forms/frmRouteTransfer_texts.h"
#include "instrument/forms/instrument_pictures.h"
#include "instrument/forms/instrument_window.h"
#include "instrument/instrument_device.h"
#include "platform/usb/usb_serial.h"
#include "platform/views/forms/picture_box_widget.h"
#include "platform/windows/icon_theme.h"
#include "platform/windows/prompter.h"
#include "platform/windows/twips.h"
#include "shared/forms/main_window_services.h"
#include "shared/progress_bar.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <tuple>

namespace {

using RouteTransferWindow::namedFont;
using RouteTransferWindow::transferDevice;
using RouteTransferWindow::transferText;

// The name under which the one logger window is registered and found.
const QString LoggerWindowName = QStringLiteral("frmDataLogger");
constexpr double LoggerWidth = 7515;
constexpr double LoggerHeight = 6600;
constexpr quint32 LoggerProgressColour = 0xC00000;
// Title of every warning box the transfer shows.
const QString Warning = QStringLiteral("Warning");

} // namespace

frmDataLogger::frmDataLogger(MainWindowServices &mainWindow) : Base(mainWindow, LoggerWindowName)
{
    // Set before the controls are built and the window is registered.
    awaitingConnection = "Awaiting connexion";
    buildControls();
    registerWindow();
}

frmDataLogger *frmDataLogger::loaded()
{
    return InstrumentWindow::Loaded<frmDataLogger>(LoggerWindowName);
}

frmDataLogger *frmDataLogger::ShowDataLogger(MainWindowServices &mainWindow)
{
    return showNamed<frmDataLogger>(LoggerWindowName, mainWindow);
}

void frmDataLogger::buildControls()
{
    setFixedSize(Twips::pixelsX(LoggerWidth), Twips::pixelsY(LoggerHeight));
    setFont(namedFont("Tahoma", 7.5));
    picProg1 = new PictureBoxWidget(this);
    picProg1->Move(120, 60, 7215, 255);
    Image3 = new QLabel(this);
    Image3->setGeometry(Twips::toPixels(360, 480, 2505, 4680));
    Image3->setScaledContents(true);
    // The pixmap is requested at the label's final size, set just above, and scaled contents keeps
    // it fitted.
    Image3->setPixmap(InstrumentPictures::instrument(Image3->size()));
    picDR_LCD = new PictureBoxWidget(this);
    picDR_LCD->Move(840, 1020, 1575, 945);
    picDR_LCD->picture().setBackColor(0x00C000);
    Image1 = new QLabel(this);
    Image1->setGeometry(Twips::toPixels(3240, 480, 3975, 1815));
    Image1->setScaledContents(true);
    Image1->setPixmap(InstrumentPictures::routeDecoration(Image1->size()));
    // Image1 and Image3 are sent to the bottom so widgets over them stay visible. picDR_LCD lies
    // wholly inside Image3's area (840–2415 within 360–2865 twips). Image3 is lowered last and
    // ends up lowest of all.
    Image1->lower();
    Image3->lower();

    const auto button = [](QWidget *parent, const QString &text, double l, double t, double w, double h) {
        auto *b = new QPushButton(text, parent);
        b->setGeometry(Twips::toPixels(l, t, w, h));
        return b;
    };
    // The unload button shows an icon only; its tooltip carries the text.
    cmdUnLoad = button(this, QString(), 4620, 2460, 1188, 480);
    cmdUnLoad->setIcon(IconTheme::icon(QStringLiteral("go-next")));
    cmdUnLoad->setToolTip(transferText(12003, "Unload the DataLogging file from Dravon to the database"));
    lblEstimate = new QLabel(this);
    lblEstimate->setGeometry(Twips::toPixels(3000, 3060, 4335, 375));
    lblEstimate->setAlignment(Qt::AlignCenter);
    lblEstimate->setFont(namedFont("Tahoma", 7.5, true));
    lblEstimate->setStyleSheet(QStringLiteral("color: #0000C0;"));
    Frame1 = new QGroupBox(this);
    Frame1->setGeometry(Twips::toPixels(3000, 3540, 4335, 1335));
    Label1 = new QLabel(QStringLiteral("FIle to save:"), Frame1);
    Label1->setGeometry(Twips::toPixels(120, 120, 2000, 255));
    txtFile = new QLineEdit(Frame1);
    txtFile->setGeometry(Twips::toPixels(120, 420, 4095, 315));
    cmdBrowse = button(Frame1, QStringLiteral("Select..."), 3000, 840, 1215, 375);
    cmdBrowse->setToolTip(transferText(12004, "Select a folder and a file name"));
    cmdOpen = button(this, transferText(470, "Connect"), 60, 5340, 975, 672);
    cmdTryAgain = button(this, transferText(471, "Try again"), 1140, 5340, 975, 672);
    cmdAbort = button(this, transferText(472, "Abort"), 2220, 5340, 975, 672);
    cmdExit = button(this, transferText(325, "Terminate"), 6360, 5340, 975, 672);
    setWindowTitle(transferText(12002, "Transfer DataLogger file from Dravon"));
    // Transfer, Try again and Abort start off; the session and readyEnd enable them later.
    cmdUnLoad->setEnabled(false);
    cmdTryAgain->setEnabled(false);
    cmdAbort->setEnabled(false);

    connect(cmdUnLoad, &QPushButton::clicked, this, [this] { cmdUnLoad_Click(); });
    connect(cmdBrowse, &QPushButton::clicked, this, [this] { cmdBrowse_Click(); });
    finishControls(width());
}

void frmDataLogger::Form_Load()
{
    // The day is kept with the window. The proposed name uses the day the window was loaded, not
    // the day of the transfer.
    loadDay = QDate::currentDate();
    txtFile->setText(DataLogger::DefaultFileName(DataLogger::DefaultFolder(), loadDay));
    StatusPicture1->setPixmap(IconTheme::icon(QStringLiteral("emblem-important")).pixmap(16, 16));
    showAndConnect();
}

void frmDataLogger::drawProgress(double fraction)
{
    // The double fraction is narrowed to the float the shared drawing takes.
    ModShare::DrawProgressBar(picProg1->picture(), float(fraction), QStringLiteral("*"), LoggerProgressColour, false);
    picProg1->update();
}

void frmDataLogger::showEstimate(const QString &text)
{
    lblEstimate->setText(text);
}

void frmDataLogger::setStatus(const QString &text)
{
    StatusPanel1->setText(text);
}

void frmDataLogger::setFileControls(bool on)
{
    // The name box and Select… are always enabled or disabled together, so the name cannot change
    // during a run.
    txtFile->setEnabled(on);
    cmdBrowse->setEnabled(on);
}

void frmDataLogger::cmdBrowse_Click()
{
    FileRequest request;
    request.title = transferText(12013, "Save as");
    request.filter = QStringLiteral("CSV(Comma delimited)") + QStringLiteral(" (*.csv)|*.csv");
    request.filterIndex = 1;
    // The dialog opens on the current trimmed name.
    request.fileName = txtFile->text().trimmed();
    request.defaultExtension = QStringLiteral(".csv");
    request.overwritePrompt = true;
    const std::optional<QString> chosen = prompter().saveFile(request);
    // A cancelled or blank answer leaves the box unchanged. A real answer passes through
    // DialogFileName first.
    if (chosen && !chosen->trimmed().isEmpty())
        txtFile->setText(DataLogger::DialogFileName(*chosen));
}

void frmDataLogger::TransferLOGGING()
{
    // The whole transfer works on the trimmed name: the one checked is the one written.
    const QString fileName = txtFile->text().trimmed();
    // An empty name stops here, before any slot is taken or state changes.
    if (fileName.isEmpty()) {
        prompter().message(QStringLiteral("No file to save! Please enter a name."), MsgButtons::OK,
                           MsgIcon::Exclamation, 1, Warning);
        return;
    }
    // Any answer but Yes keeps the existing file and ends before the slot is taken.
    if (QFileInfo::exists(fileName)
        && prompter().message(QStringLiteral("File ") + fileName + QStringLiteral(" exist.Overwrite?"),
                              MsgButtons::YesNo, MsgIcon::Question, 1, Warning)
               != MsgResult::Yes)
        return;
    // One transfer at a time in the whole program, whichever window runs it.
    InstrumentDevice::TransferSlot slot(transferDevice());
    if (!slot || session.TransferBusy)
        return;
    // Start time on the device clock, used for the elapsed seconds in the report.
    const double start = transferDevice().clock().seconds();

    setStatus(transferText(329, "Busy to transfer") + QStringLiteral("..."));
    StatusPanel2->setText(transferText(330, "Abort with ESC key"));
    cmdUnLoad->setEnabled(false);
    lblEstimate->clear();
    cmdExit->setEnabled(false);
    cmdAbort->setEnabled(true);
    setFileControls(false);
    session.TransferBusy = true;
    // Clearing the abort flag means an Escape from an earlier run cannot stop this one.
    session.AbortRequested = false;
    drawProgress(0);
    const InstrumentLink l = link();
    // A refused purge fails the next send too, and a stale reply cannot pass as the answer.
    std::ignore = l.device.purge(UsbSerial::PurgeReceive | UsbSerial::PurgeTransmit);
    setWaitCursor(true);

    // recordCount is a double clamped into the int32 range before conversion. For example, -5
    // gives 0, 3e9 gives 2147483647, and 12.7 gives 12.
    const auto count = std::int32_t(std::clamp(recordCount, 0.0, 2147483647.0));
    using End = DataLogger::LoggerTransferOutcome::End;
    const DataLogger::LoggerTransferOutcome outcome = DataLogger::TransferLogging(l, count, fileName, *this);
    setWaitCursor(false);
    // File errors go back to ready with a warning. A timeout goes to timeoutEnd. Finished and
    // aborted runs fall through to the report.
    switch (outcome.end) {
    case End::FileNotCreated:
    case End::FileFailed:
        // The busy flag drops before the message box waits for the user.
        session.TransferBusy = false;
        prompter().message(outcome.end == End::FileNotCreated
                               ? QStringLiteral("Incorrect file name or path not found!")
                               : QStringLiteral("The file ") + fileName
                                     + QStringLiteral(" could not be written: ") + outcome.fileError,
                           MsgButtons::OK, MsgIcon::Exclamation, 1, Warning);
        readyEnd();
        return;
    case End::TimedOut:
        timeoutEnd();
        return;
    case End::Finished:
    case End::Aborted:
        break;
    }
    const QString report =
        DataLogger::ReportText(outcome, count, transferDevice().clock().seconds() - start);
    // The display lines are refreshed before the report opens over the window.
    ShowDR_Serial_Version();
    frmRouteTransferError::ShowReport(this, report, QString(), false);
    readyEnd();
}

void frmDataLogger::readyEnd()
{
    drawProgress(0);
    setWaitCursor(false);
    session.TransferBusy = false;
    cmdExit->setEnabled(true);
    cmdAbort->setEnabled(false);
    setFileControls(true);
    // Transfer is re-enabled unconditionally, and the estimate is recomputed from recordCount.
    cmdUnLoad->setEnabled(true);
    lblEstimate->setText(DataLogger::DownloadEstimate(recordCount));
    setStatus(transferText(349, "Ready to transfer"));
    StatusPanel2->clear();
}

void frmDataLogger::timeoutEnd()
{
    // A timeout treats the instrument as gone. The display is reset, and only Connect is offered
    // afterwards.
    Refresh_NoDRAVON();
    setWaitCursor(false);
    session.TransferBusy = false;
    frmRouteTransferError::ShowReport(this, DataLogger::TimeoutReport(), QString(), false);
    drawProgress(0);
    cmdExit->setEnabled(true);
    cmdAbort->setEnabled(false);
    setFileControls(true);
    cmdUnLoad->setEnabled(false);
    lblEstimate->setText(DataLogger::DownloadEstimate(recordCount));
    cmdOpen->setEnabled(true);
    cmdTryAgain->setEnabled(false);
    StatusPanel2->clear();
    // The status returns to awaiting a connection before the device is closed for this window.
    setSessionStatus(InstrumentWindow::SessionStatus::AwaitingConnection);
    transferDevice().close(this);
}
