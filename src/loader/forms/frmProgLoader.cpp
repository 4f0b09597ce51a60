/*
 * Runs the firmware loader window. Form_Load picks the image file and calls USBConnection, which
 * opens the USB device and calls Connect2DRAVON to learn the instrument's mode. offerLoad enables
 * Load only while an instrument is identified, no load runs, and a file other than a refused one
 * is chosen. cmdLoad_Click reads the image and runs the whole load through the link, passing the
 * window in to report to, then closes the device, so every further load begins again with Connect.
 * deviceOpen, identified, TransferRunning and refusedFile are the state these steps share.
 */
#include "loader/forms/frmProgLoader.h"

#include "loader/loader_files.h"
#include "loader/loader_link.h"
#include "platform/system/settings.h"
#include "platform/usb/usb_serial.h"
#include "platform/views/forms/picture_box_widget.h"
#include "platform/windows/forms/twips_placement.h"
#include "platform/windows/icon_theme.h"
#include "platform/windows/prompter.h"
#include "shared/busy_pointer.h"
#include "shared/progress_bar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <tuple>

namespace {

// The colour DrawProgressBar fills the loader's progress bar with.
constexpr quint32 LoaderProgressColour = 0xC00000;
const QString LoaderCrlf = QStringLiteral("\r\n");
const QString PressLoad = QStringLiteral("Press 'Load' button to continue...");
const QString ChooseImage = QStringLiteral("Press 'Browse' button to select the image file to be loaded...");

// The picture beside the instrument data: a chip on a board, the firmware's home.
QPixmap chipPicture()
{
    // Five pin pairs, at x 18, 25, 32, 39 and 46, are drawn first, and the dark body, 12 to 52
    // across and 9 to 34 down, is drawn over their inner ends.
    QPixmap pixmap(64, 43);
    pixmap.fill(QColor(0x1F, 0x6F, 0x3F));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xD0, 0xD0, 0xD0), 2));
    for (int x = 18; x <= 46; x += 7) {
        p.drawLine(x, 4, x, 10);
        p.drawLine(x, 33, x, 39);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x20, 0x20, 0x20));
    p.drawRoundedRect(QRectF(12, 9, 40, 25), 3, 3);
    p.setPen(QColor(0xE0, 0xE0, 0xE0));
    QFont font = p.font();
    font.setPixelSize(9);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(12, 9, 40, 25), Qt::AlignCenter, QStringLiteral("BIN"));
    return pixmap;
}

} // namespace

void LoaderPicture::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    // A click needs the left button released inside the label, so a press dragged off it clicks
    // nothing; QLabel's own handling runs first either way.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

// The link is given the device, the clock and a wait callback that processes events, so clicks,
// Abort's among them, reach the window while the link waits.
frmProgLoader::frmProgLoader(UsbSerial &device, MonotonicClock &clock, QWidget *parent)
    : QWidget(parent), device(device),
      link{device, clock, [] { QCoreApplication::processEvents(); }}
{
    setObjectName(QStringLiteral("frmProgLoader"));
    buildControls();
}

frmProgLoader::~frmProgLoader()
{
    // Only a device this window opened and left open is closed.
    if (deviceOpen)
        device.close();
}

void frmProgLoader::buildControls()
{
    // A fixed single border with a close box only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint
                   | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QFont small = font();
    small.setPointSizeF(8);
    setFont(small);
    setWindowTitle(QStringLiteral("Loader for Dravon"));
    // Sizes and places are given in twips and turned into pixels by Twips, as for every control
    // below.
    setFixedSize(Twips::pixelsX(6555), Twips::pixelsY(4770));
    using Twips::placed;

    Frame1 = placed<QGroupBox>(this, 0, 0, 6495, 1095);
    lblFile = placed<QLabel>(Frame1, 120, 120, 2775, 255);
    lblFile->setText(QStringLiteral("Binary file to load:"));
    txtFile = placed<QLineEdit>(Frame1, 120, 330, 6135, 285);
    txtFile->setText(LoaderFiles::NoFile);
    cmdBrowse = placed<QPushButton>(Frame1, 5280, 650, 975, 375);
    cmdBrowse->setText(QStringLiteral("Browse"));

    Frame2 = placed<QGroupBox>(this, 0, 1080, 6495, 975);
    Label1 = placed<QLabel>(Frame2, 120, 240, 2295, 255);
    Label1->setText(QStringLiteral("Instrument Serial Number"));
    txtSerialNo = placed<QLineEdit>(Frame2, 2280, 240, 3015, 285);
    Label2 = placed<QLabel>(Frame2, 120, 600, 2295, 255);
    Label2->setText(QStringLiteral("Software found"));
    txtSoftware = placed<QLineEdit>(Frame2, 2280, 600, 3015, 285);
    // Both instrument boxes are read-only and show (Unknown) until an instrument answers.
    for (QLineEdit *box : {txtSerialNo, txtSoftware}) {
        box->setReadOnly(true);
        box->setText(QStringLiteral("(Unknown)"));
    }
    Image1 = placed<LoaderPicture>(Frame2, 5400, 240, 960, 645);
    Image1->setFrameShape(QFrame::Box);
    Image1->setScaledContents(true);
    Image1->setPixmap(chipPicture());
    Image1->setCursor(Qt::PointingHandCursor);

    txtMessage = placed<QPlainTextEdit>(this, 0, 2160, 6495, 1455);
    txtMessage->setReadOnly(true);
    txtMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    picProg1 = new PictureBoxWidget(this);
    picProg1->Move(0, 3720, 6525, 255);

    const auto button = [this](const QString &text, double left, double width, const char *icon) {
        auto *b = placed<QToolButton>(this, left, 4080, width, 672);
        b->setText(text);
        b->setIcon(IconTheme::icon(QString::fromLatin1(icon)));
        // The caption under the picture, as on the classic picture buttons.
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setIconSize(QSize(20, 20));
        return b;
    };
    cmdOpen = button(QStringLiteral("Connect"), 120, 975, "network-connect");
    cmdTryAgain = button(QStringLiteral("Try again"), 1200, 975, "view-refresh");
    cmdLoad = button(QStringLiteral("Load"), 2880, 945, "document-send");
    cmdAbort = button(QStringLiteral("Abort"), 3960, 975, "process-stop");
    cmdExit = button(QStringLiteral("Exit"), 5520, 945, "application-exit");
    // Try again, Load and Abort start disabled until identification or a load turns them on.
    cmdTryAgain->setEnabled(false);
    cmdLoad->setEnabled(false);
    cmdAbort->setEnabled(false);

    const QList<QWidget *> named = {Frame1, lblFile, txtFile, cmdBrowse, Frame2, Label1, txtSerialNo,
                                    Label2, txtSoftware, Image1, txtMessage, picProg1, cmdOpen,
                                    cmdTryAgain, cmdLoad, cmdAbort, cmdExit};
    const QStringList names = {"Frame1", "lblFile", "txtFile", "cmdBrowse", "Frame2", "Label1",
                               "txtSerialNo", "Label2", "txtSoftware", "Image1", "txtMessage",
                               "picProg1", "cmdOpen", "cmdTryAgain", "cmdLoad", "cmdAbort", "cmdExit"};
    // The two lists pair by index, so a control added to one needs its name at the same place in
    // the other.
    for (int i = 0; i < named.size(); ++i)
        named[i]->setObjectName(names[i]);

    connect(txtFile, &QLineEdit::textChanged, this, [this](const QString &text) { txtFile_Change(text); });
    connect(cmdBrowse, &QPushButton::clicked, this, [this] { cmdBrowse_Click(); });
    // A click on the chip picture runs LoaderFiles::MakeCRC_FILE on the named image.
    connect(Image1, &LoaderPicture::clicked, this, [this] { MakeCRC_FILE(); });
    connect(cmdOpen, &QToolButton::clicked, this, [this] { USBConnection(false); });
    connect(cmdTryAgain, &QToolButton::clicked, this, [this] {
        showMessage(QStringLiteral("Try to connect.Please wait..."));
        Connect2DRAVON();
    });
    connect(cmdLoad, &QToolButton::clicked, this, [this] { cmdLoad_Click(); });
    // Abort only raises the flag; cmdLoad_Click lowers it again before each load.
    connect(cmdAbort, &QToolButton::clicked, this, [this] { AbortRequested = true; });
    connect(cmdExit, &QToolButton::clicked, this, [this] { close(); });
}

bool frmProgLoader::Form_Load()
{
    setWindowTitle(QStringLiteral("Loader for Dravon (%1)").arg(QStringLiteral(TAVREL_VERSION)));
    TransferRunning = false;
    AbortRequested = false;
    InstrumentSerial = QStringLiteral("(Unknown)");
    // The saved name is replaced by the newest file of the image folder when there is one, and
    // that choice is saved at once.
    ImageFile = Settings::GetSetting(LoaderFiles::SettingsApp, LoaderFiles::SettingsSection,
                                     LoaderFiles::SettingsKey, LoaderFiles::NoFile);
    const QString newest = LoaderFiles::GetNewerFile(LoaderFiles::ImageFolder());
    if (!newest.isEmpty()) {
        ImageFile = newest;
        Settings::SaveSetting(LoaderFiles::SettingsApp, LoaderFiles::SettingsSection,
                              LoaderFiles::SettingsKey, ImageFile);
    }
    {
        // The box shows the choice; that is no change of the user's.
        const QSignalBlocker quiet(txtFile);
        txtFile->setText(ImageFile);
    }
    // The window is centred on the primary screen's free area; without a screen it keeps its
    // place.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    // Events are processed so the window is drawn before the device is opened.
    QCoreApplication::processEvents();
    USBConnection(true);
    // False when USBConnection closed the window because the USB library is missing.
    return isVisible();
}

void frmProgLoader::USBConnection(bool)
{
    {
        // The busy pointer lasts for the open only; the block ends before Connect2DRAVON runs.
        BusyPointer busy;
        txtMessage->clear();
        // A device left open is closed first and identification starts over, so Load stays off
        // until the instrument answers again.
        if (deviceOpen)
            device.close();
        deviceOpen = false;
        identified = false;
        QString serial;
        const LoaderDevice::OpenResult result = LoaderDevice::Open(device, serial);
        // A serial reported by the open is kept; an empty one leaves the previous serial in place.
        if (!serial.isEmpty())
            InstrumentSerial = serial;
        if (result == LoaderDevice::OpenResult::LibraryMissing) {
            prompter().message(LoaderDevice::MissingLibraryText(), MsgButtons::OK, MsgIcon::Critical);
            close();
            return;
        }
        if (result != LoaderDevice::OpenResult::Open)
            prompter().message(LoaderDevice::FailureText(result), MsgButtons::OK, MsgIcon::Critical);
        showMessage(QStringLiteral("Try to connect.Please wait..."));
        switch (result) {
        // With no device, or more than one, the device stays closed and Connect stays enabled for
        // another try.
        case LoaderDevice::OpenResult::Failed:
            showMessage(QStringLiteral("Connect USB cable from DRAVON to PC.") + LoaderCrlf
                        + QStringLiteral("Press 'Connect' button  to continue..."));
            return;
        case LoaderDevice::OpenResult::SeveralAttached:
            showMessage(QStringLiteral("***WARNING! More than one DRAVON Instrument connected.") + LoaderCrlf
                        + QStringLiteral("Disconnect the unneccessary Instruments") + LoaderCrlf
                        + QStringLiteral("After that press 'Connect' button to continue..."));
            return;
        default:
            break;
        }
        // From here Connect stays off until a load ends; Load waits for offerLoad.
        deviceOpen = true;
        cmdLoad->setEnabled(false);
        txtSerialNo->setText(InstrumentSerial.trimmed());
        cmdOpen->setEnabled(false);
    }
    Connect2DRAVON();
}

void frmProgLoader::Connect2DRAVON()
{
    identified = false;
    const LoaderSequence::Identification found = LoaderSequence::IdentifyInstrument(link);
    const QString start = QStringLiteral("Start DRAVON Instrument.") + LoaderCrlf
                          + QStringLiteral("Select menu 'INFO'") + LoaderCrlf;
    if (!found.answered) {
        showMessage(start + QStringLiteral("or") + QStringLiteral("try to exit the menu and enter again!")
                    + QStringLiteral("Press 'Try again' button  to continue..."));
        cmdTryAgain->setEnabled(true);
        InstrumentMode = 0;
        return;
    }
    InstrumentMode = found.mode;
    // Only the application and boot loader modes lead to a load. Any other answer keeps its mode
    // in InstrumentMode but leaves identified false, with Try again offered.
    if (found.mode == LoaderSequence::ApplicationRuns) {
        txtSoftware->setText(found.software);
    } else if (found.mode == LoaderSequence::BootLoaderRuns) {
        txtSoftware->setText(QStringLiteral("Boot loader only"));
    } else {
        showMessage(start + QStringLiteral("Press 'Try again' button  to continue..."));
        cmdTryAgain->setEnabled(true);
        return;
    }
    cmdTryAgain->setEnabled(false);
    identified = true;
    // true makes offerLoad show its prompt even when the Load button's state does not change.
    offerLoad(true);
}

void frmProgLoader::offerLoad(bool justIdentified)
{
    // Nothing is offered before identification or while a load runs; the Load button keeps its
    // state.
    if (!identified || TransferRunning)
        return;
    bool chosen = LoaderFiles::ImageChosen(ImageFile);
    // A file the load refused stays refused while the box names it, whatever was typed and
    // taken back meanwhile; naming another existing file, or choosing one in the Open dialog,
    // ends the refusal.
    if (chosen && !refusedFile.isEmpty()) {
        if (ImageFile == refusedFile)
            chosen = false;
        else
            refusedFile.clear();
    }
    // Later the status changes with the offer only, so that the refusal of a load stays
    // readable while the user edits the name.
    if (!justIdentified && chosen == cmdLoad->isEnabled())
        return;
    // This step is reached only when the offer changes or right after identification. For example,
    // with a loadable name shown and Load on, an edit after which the name is still loadable
    // leaves both the button and the text as they are.
    cmdLoad->setEnabled(chosen);
    showMessage(chosen ? PressLoad : ChooseImage);
}

void frmProgLoader::cmdLoad_Click()
{
    // A click delivered while events are processed during a load is ignored.
    if (TransferRunning)
        return;
    // The progress bar is cleared to 0 with * before the image is read.
    drawProgress(0, QStringLiteral("*"));
    LoaderFiles::Image image;
    {
        BusyPointer busy;
        image = LoaderFiles::ReadImage(ImageFile);
    }
    if (image.state != LoaderFiles::Image::State::Ok) {
        const QString problem = image.state == LoaderFiles::Image::State::NoMarker
                                    ? QStringLiteral(" isn't a valid binary image file! ")
                                    : QStringLiteral(" can't be read! ");
        showMessage(QStringLiteral("***ERROR! File ") + ImageFile.trimmed() + problem + LoaderCrlf
                    + QStringLiteral("Press 'Browse' button  to select")
                    + QStringLiteral(" another file to be loaded or 'Exit' to abort"));
        // The refused file is not offered again until the user chooses a file anew.
        refusedFile = ImageFile;
        cmdLoad->setEnabled(false);
        return;
    }
    // Only Abort stays enabled during the load, and TransferRunning makes closeEvent refuse to
    // close the window.
    setIdle(false);
    TransferRunning = true;
    AbortRequested = false;
    // The load tells its outcome in the window's text as it ends; nothing is left to do here.
    std::ignore = LoaderSequence::LoadImage(link, image.bytes, InstrumentMode, *this);

    // After every load, whatever its outcome, the instrument is forgotten and the device closed,
    // so the next load starts from Connect.
    txtSerialNo->clear();
    txtSoftware->clear();
    device.close();
    deviceOpen = false;
    identified = false;
    drawProgress(0, QStringLiteral(" "));
    // setIdle(true) turns Load on along with the rest; the next steps turn it off again, as no
    // instrument is identified now.
    setIdle(true);
    cmdOpen->setEnabled(true);
    cmdLoad->setEnabled(false);
    TransferRunning = false;
    // Restores the pointer if the load left a wait cursor set through setWaitCursor.
    setWaitCursor(false);
}

void frmProgLoader::setIdle(bool idle)
{
    cmdBrowse->setEnabled(idle);
    txtFile->setEnabled(idle);
    cmdLoad->setEnabled(idle);
    cmdExit->setEnabled(idle);
    cmdAbort->setEnabled(!idle);
}

// A cancelled dialog changes nothing. A chosen path is trimmed, shown without running
// txtFile_Change, saved and offered.
void frmProgLoader::cmdBrowse_Click()
{
    FileRequest request;
    request.title = QStringLiteral("Select DRAVON image file (binary format)");
    request.filter = QStringLiteral("Dravon binary file (*.bin)|*.bin|(*.txt)|*.txt|(*.*)|*.*");
    request.filterIndex = 1;
    const std::optional<QString> chosen = prompter().openFile(request);
    if (!chosen)
        return;
    const QString path = chosen->trimmed();
    {
        const QSignalBlocker quiet(txtFile);
        txtFile->setText(path);
    }
    ImageFile = path;
    // Choosing in the dialog ends a refusal even when the same file is chosen again.
    refusedFile.clear();
    Settings::SaveSetting(LoaderFiles::SettingsApp, LoaderFiles::SettingsSection,
                          LoaderFiles::SettingsKey, ImageFile);
    offerLoad(false);
}

void frmProgLoader::txtFile_Change(const QString &text)
{
    // Every edit saves the trimmed name at once, so the setting follows the box even through names
    // that do not exist.
    ImageFile = text.trimmed();
    Settings::SaveSetting(LoaderFiles::SettingsApp, LoaderFiles::SettingsSection,
                          LoaderFiles::SettingsKey, ImageFile);
    offerLoad(false);
}

void frmProgLoader::MakeCRC_FILE()
{
    BusyPointer busy;
    LoaderFiles::MakeCRC_FILE(ImageFile);
}

void frmProgLoader::closeEvent(QCloseEvent *event)
{
    // The window cannot close while a load runs.
    if (TransferRunning) {
        event->ignore();
        return;
    }
    // Otherwise the named file is saved and a device still open is closed.
    Settings::SaveSetting(LoaderFiles::SettingsApp, LoaderFiles::SettingsSection,
                          LoaderFiles::SettingsKey, ImageFile);
    if (deviceOpen)
        device.close();
    deviceOpen = false;
    event->accept();
}

void frmProgLoader::showMessage(const QString &text)
{
    txtMessage->setPlainText(text);
}

void frmProgLoader::drawProgress(float fraction, const QString &text)
{
    ModShare::DrawProgressBar(picProg1->picture(), fraction, text, LoaderProgressColour, false);
    // update() schedules the repaint of the picture DrawProgressBar drew into.
    picProg1->update();
}

void frmProgLoader::setWaitCursor(bool on)
{
    // waitCursor ensures the override cursor is set at most once and restored only when set;
    // without a QGuiApplication there is no cursor to change.
    if (on == waitCursor || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    waitCursor = on;
    if (on)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QGuiApplication::restoreOverrideCursor();
}
