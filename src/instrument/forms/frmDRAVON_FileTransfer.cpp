/*
 * Builds and runs the route-to-file window on the shared instrument-window base. Form_Load resets
 * the file choice and the display lines, then connects. ChooseRouteFile records the path in
 * fileChosen and routeFilePath. Transfer is enabled only when a file is chosen and, at choice
 * time, the device is open and no transfer runs. cmdUnLoad_Click takes the program-wide transfer
 * slot, creates the route-file draft and passes it, with this window as view, to
 * RouteFileUnload::TransferRecords. That transfer then drives the progress bar, the
 * busy/ready/failed states and the report through the view overrides below.
 */
#include "instrument/forms/frmDRAVON_FileTransfer.h"

#include "instrument/data_logger_file.h"
#include "instrument/forms/frmRouteTransferError.h"
#include "instrument/forms/frmRouteTransfer_texts.h"
#include "instrument/forms/instrument_window.h"
#include "instrument/instrument_device.h"
#include "instrument/route_file.h"
#include "platform/views/forms/picture_box_widget.h"
#include "platform/windows/icon_theme.h"
#include "platform/windows/prompter.h"
#include "platform/windows/twips.h"
#include "shared/forms/main_window_services.h"
#include "shared/globals.h"
#include "shared/progress_bar.h"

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

// The name under which the one window is registered and found by Loaded and showNamed.
const QString RouteToFileName = QStringLiteral("frmDRAVON_FileTransfer");
// Window size in twips, converted to pixels in buildControls.
constexpr double RouteToFileWidth = 8190;
constexpr double RouteToFileHeight = 4965;
constexpr quint32 RouteToFileProgressColour = 0xC00000;
// The file box shows this many characters of the chosen path.
constexpr int ShownPathLength = 62;

QString routeFileNoFileText()
{
    // Builds the placeholder the file box shows whenever no file is chosen.
    return QStringLiteral("(") + transferText(13003, "no file") + QStringLiteral(")");
}

// The status pictures: 1 ready, 2 awaiting connection, 3 failure.
QPixmap routeFileStatusPixmap(int picture)
{
    static const char *const names[] = {"emblem-success", "emblem-important", "dialog-error"};
    // Out-of-range numbers are clamped before indexing. For example, 0 shows the picture of 1
    // (index 0), and 7 shows the picture of 3 (index 2).
    return IconTheme::icon(QString::fromLatin1(names[std::clamp(picture, 1, 3) - 1])).pixmap(16, 16);
}

} // namespace

frmDRAVON_FileTransfer::frmDRAVON_FileTransfer(MainWindowServices &mainWindow)
    : Base(mainWindow, RouteToFileName)
{
    // Every control exists before the window is registered under its name.
    buildControls();
    registerWindow();
}

frmDRAVON_FileTransfer *frmDRAVON_FileTransfer::loaded()
{
    return InstrumentWindow::Loaded<frmDRAVON_FileTransfer>(RouteToFileName);
}

frmDRAVON_FileTransfer *frmDRAVON_FileTransfer::ShowRouteToFile(MainWindowServices &mainWindow)
{
    // Loads the window only when none is loaded, so a second call brings the existing one forward
    // instead of connecting again.
    return showNamed<frmDRAVON_FileTransfer>(RouteToFileName, mainWindow);
}

void frmDRAVON_FileTransfer::buildControls()
{
    setFixedSize(Twips::pixelsX(RouteToFileWidth), Twips::pixelsY(RouteToFileHeight));
    setFont(namedFont("Tahoma", 8));
    Frame1 = new QGroupBox(this);
    Frame1->setGeometry(Twips::toPixels(120, 0, 7935, 615));
    lblFile = new QLabel(QStringLiteral("File name:"), Frame1);
    lblFile->setGeometry(Twips::toPixels(60, 210, 1095, 255));
    lblFile->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtFile = new QLineEdit(Frame1);
    txtFile->setGeometry(Twips::toPixels(1260, 180, 6555, 315));
    txtFile->setReadOnly(true);
    Frame2 = new QGroupBox(this);
    Frame2->setGeometry(Twips::toPixels(120, 660, 7935, 1695));
    Label2 = new QLabel(QStringLiteral("DRAVON"), Frame2);
    Label2->setGeometry(Twips::toPixels(240, 180, 3000, 255));
    Label2->setFont(namedFont("Tahoma", 8, true));
    Label2->setStyleSheet(QStringLiteral("color: #0000C0;"));
    // Each of the four display lines shows plain text, so a route name is never read as markup.
    // The lines sit 300 twips apart, except the last, which is 270.
    const auto line = [this](double top) {
        auto *label = new QLabel(Frame2);
        label->setGeometry(Twips::toPixels(240, top, 7500, 255));
        label->setTextFormat(Qt::PlainText);
        return label;
    };
    lblSerialNo = line(540);
    lblVersion = line(840);
    lblRouteName = line(1140);
    lblRecord = line(1410);
    picProg1 = new PictureBoxWidget(this);
    picProg1->Move(120, 2460, 7935, 255);

    const auto button = [this](const QString &text, int place, const char *icon) {
        auto *b = new QPushButton(text, this);
        // The six buttons stand 1320 twips apart with a width of 1215, leaving 105-twip gaps.
        // Place 5 (Exit) starts at 120 + 5 × 1320 = 6720.
        b->setGeometry(Twips::toPixels(120 + place * 1320, 2820, 1215, 1140));
        b->setIcon(IconTheme::icon(QString::fromLatin1(icon)));
        return b;
    };
    cmdOpen = button(transferText(470, "Connect"), 0, "network-connect");
    cmdTryAgain = button(transferText(471, "Try again"), 1, "view-refresh");
    cmdAbort = button(transferText(472, "Abort"), 2, "process-stop");
    cmdBrowse = button(transferText(13009, "Open file"), 3, "document-open");
    cmdUnLoad = button(transferText(20, "Transfer"), 4, "document-save");
    cmdUnLoad->setToolTip(transferText(13008, "Unload the selected measured route from Dravon to file"));
    cmdExit = button(transferText(16, "Exit"), 5, "application-exit");
    // These stay off until the session or the file choice enables them.
    cmdTryAgain->setEnabled(false);
    cmdAbort->setEnabled(false);
    cmdUnLoad->setEnabled(false);

    connect(cmdBrowse, &QPushButton::clicked, this, [this] { cmdBrowse_Click(); });
    connect(cmdUnLoad, &QPushButton::clicked, this, [this] { cmdUnLoad_Click(); });
    finishControls(width());
}

void frmDRAVON_FileTransfer::Form_Load()
{
    // Clearing the choice first keeps Transfer off until a connection and a file exist together.
    // deviceOpen is false before showAndConnect starts.
    clearFileChoice();
    deviceOpen = false;
    setWindowTitle(transferText(13007, "Transfer to file"));
    lblSerialNo->setText(QStringLiteral("Serial No:"));
    lblVersion->setText(QStringLiteral("Version:"));
    lblRouteName->setText(QStringLiteral("(none)"));
    lblRecord->clear();
    showAndConnect();
}

void frmDRAVON_FileTransfer::drawProgress(float fraction)
{
    // Draws into the picture box's buffer; update() then schedules a repaint so the bar shows.
    ModShare::DrawProgressBar(picProg1->picture(), fraction, QStringLiteral("*"), RouteToFileProgressColour, false);
    picProg1->update();
}

bool frmDRAVON_FileTransfer::Proceed_GetSpectrum(int, const QByteArray &payload, float fraction)
{
    drawProgress(fraction);
    // The bar is drawn first, so progress shows even for a payload judged not measured.
    return RouteFileUnload::SpectrumLooksValid(payload);
}

void frmDRAVON_FileTransfer::setStatus(const QString &text, int statusPicture)
{
    StatusPanel1->setText(text);
    setStatusPicture(statusPicture);
}

void frmDRAVON_FileTransfer::setStatusPicture(int statusPicture)
{
    // The number is stored as given, and statusPicture() returns it unclamped. Only the pixmap
    // clamps it.
    picture = statusPicture;
    StatusPicture1->setPixmap(routeFileStatusPixmap(statusPicture));
}

void frmDRAVON_FileTransfer::clearFileChoice()
{
    fileChosen = false;
    routeFilePath.clear();
    txtFile->setText(routeFileNoFileText());
    cmdUnLoad->setEnabled(false);
}

void frmDRAVON_FileTransfer::ChooseRouteFile()
{
    const QString routeName = session.InstrumentRouteName;
    FileRequest request;
    // toUpper makes the test case-blind. A route named "(none)" or "None" proposes "R0001"; any
    // other name is proposed as it is.
    request.fileName = routeName.toUpper().contains(QStringLiteral("NONE")) ? QStringLiteral("R0001") : routeName;
    request.overwritePrompt = true;
    // The filter uses the "description (pattern)|pattern" form that FileRequest takes.
    request.filter = transferText(13001, "DRAVON Route File") + QStringLiteral(" (*.drr)|*.drr");
    request.filterIndex = 1;
    // The user's documents folder, never the program's.
    request.initialFolder = DataLogger::DefaultFolder();
    request.title = transferText(13002, "Transfer Route in file") + QStringLiteral("...");
    request.defaultExtension = QStringLiteral("DRR");
    const std::optional<QString> chosen = prompter().saveFile(request);
    // A cancelled or blank answer also drops an earlier choice, so Transfer is disabled again.
    if (!chosen || chosen->trimmed().isEmpty()) {
        clearFileChoice();
        return;
    }
    fileChosen = true;
    routeFilePath = *chosen;
    // Only the box is cut to 62 characters. routeFilePath keeps the full path for the transfer.
    txtFile->setText(routeFilePath.left(ShownPathLength));
    // A choice made while a transfer runs does not offer a second one.
    cmdUnLoad->setEnabled(deviceOpen && !session.TransferBusy);
}

void frmDRAVON_FileTransfer::cmdUnLoad_Click()
{
    // One transfer at a time in the whole program, whichever window runs it.
    InstrumentDevice::TransferSlot slot(transferDevice());
    // A slot not obtained, or a session already busy, ends the click with no message. The slot
    // object lives until this function returns, which covers the whole transfer.
    if (!slot || session.TransferBusy)
        return;
    QString why;
    // On failure `why` receives the reason, which is shown on the message's last line.
    const std::unique_ptr<RouteFile::Draft> draft = modTransferFile::CreateRouteFile(routeFilePath, &why);
    if (!draft) {
        prompter().message(transferText(13005, "Error creating transfer file") + QStringLiteral(": ")
                               + routeFilePath + RouteTransferWindow::CrLf
                               + transferText(13006, "Route not transfered") + QStringLiteral("!")
                               + transferText(345, "Try again") + QStringLiteral(".")
                               + RouteTransferWindow::CrLf + why,
                           MsgButtons::OK, MsgIcon::Critical);
        return;
    }
    // The draft belongs to the unique_ptr here and is destroyed once the transfer returns.
    TransferRecords(*draft);
}

void frmDRAVON_FileTransfer::TransferRecords(RouteFile::Draft &draft)
{
    const InstrumentLink l = link();
    // The context gathers everything the unload needs: the link, the session, this window as its
    // view, the draft, the active register and the instrument's serial.
    RouteFileUnload::RouteFileContext context{l, session, *this, draft, globals().ActiveRegisterID,
                                              transferDevice().InstrumentSerial()};
    // The transfer tells its outcome itself, in the report it shows.
    std::ignore = RouteFileUnload::TransferRecords(context);
}

void frmDRAVON_FileTransfer::showBusyState()
{
    // The busy state lasts until the transfer calls the ready or failed state. In it, Transfer and
    // Exit are off and only Abort is offered.
    setStatus(transferText(491, "Busy to transfer") + QStringLiteral("..."), 1);
    // Message 359 is another text in the shipped messages: the hint takes the other transfer
    // windows' number.
    StatusPanel2->setText(transferText(330, "Abort with ESC key"));
    cmdUnLoad->setEnabled(false);
    cmdExit->setEnabled(false);
    cmdAbort->setEnabled(true);
}

void frmDRAVON_FileTransfer::showReadyState()
{
    cmdExit->setEnabled(true);
    cmdAbort->setEnabled(false);
    // A choice cancelled during the run leaves nothing to transfer to.
    cmdUnLoad->setEnabled(fileChosen);
    // Ready shows status picture 1.
    setStatus(transferText(421, "Ready to transfer"), 1);
    StatusPanel2->clear();
}

void frmDRAVON_FileTransfer::showFailedState()
{
    // Only Exit and the hint panel change here. The other buttons and the status picture are left
    // as they are.
    cmdExit->setEnabled(true);
    StatusPanel2->clear();
}

void frmDRAVON_FileTransfer::showReport(const QString &text)
{
    // Passes an empty second text and false along with the report text.
    frmRouteTransferError::ShowReport(this, text, QString(), false);
}
