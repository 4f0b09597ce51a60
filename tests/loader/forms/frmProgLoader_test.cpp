/*
 * Drives the loader window frmProgLoader against a SimulatedLoader that runs on a ManualClock,
 * with ScopedPrompter scripting the message boxes and Open dialogs the window raises. The
 * fixture's start() builds the window and runs Form_Load; loadWith clicks Load and can run a check
 * inside the load. Tests read back the status box, which buttons are enabled, the per-user image
 * setting, and what the simulated loader received, recorded as memory, blocks, commands and
 * applied faults.
 */
#include "instrument/link/check_value.h"
#include "instrument/link/monotonic_clock.h"
#include "loader/forms/frmProgLoader.h"
#include "loader/loader_files.h"
#include "loader/simulated_loader.h"
#include "platform/system/settings.h"
#include "platform/views/forms/picture_box_widget.h"
#include "support/qstring_printer.h"
#include "support/scripted_prompter.h"
#include "support/test_environment.h"
#include "support/user_events.h"
#include "support/window_clicks.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString loaderSetting()
{
    return Settings::GetSetting(LoaderFiles::SettingsApp, LoaderFiles::SettingsSection,
                                LoaderFiles::SettingsKey, QStringLiteral("<none>"));
}

// Writes bytes into the image folder, making the folder first, and returns the folder text
// followed directly by the name. A valid time sets the modification time, which the start-up picks
// the newest image by.
QString putLoaderFile(const QString &name, const QByteArray &bytes, const QDateTime &changed = {})
{
    const QString path = LoaderFiles::ImageFolder() + name;
    QDir().mkpath(LoaderFiles::ImageFolder());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    if (changed.isValid())
        file.setFileTime(changed, QFileDevice::FileModificationTime);
    return path;
}

// Builds an image whose bytes follow (i * 13) & 0xFF, e.g. byte 20 is 260 & 0xFF = 4, with the
// image marker written from byte 32 on. The varying pattern lets a comparison of the loader's
// memory catch a block put at a wrong offset.
QByteArray firmware(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 13) & 0xFF);
    bytes.replace(32, 8, LoaderFiles::ImageMarker);
    return bytes;
}

// Status texts of the two idle states: a file is ready to load, or one must be chosen first.
const QString PressLoad = QStringLiteral("Press 'Load' button to continue...");
const QString ChooseImage = QStringLiteral("Press 'Browse' button to select the image file to be loaded...");

// The members are built in order, so clock exists before loader takes it; window is declared last
// and so is destroyed before the loader and clock it refers to.
class LoaderWindow : public testing::Test {
protected:
    ScopedPrompter prompts;
    ManualClock clock;
    SimulatedLoader loader{clock};
    std::unique_ptr<frmProgLoader> window;

    // Form_Load returns false only when the converter library is missing, which
    // AMissingLibraryEndsTheProgram builds by hand instead of calling this.
    frmProgLoader &start()
    {
        window = std::make_unique<frmProgLoader>(loader, clock);
        EXPECT_TRUE(window->Form_Load()) << "the program ends only without the converter library";
        return *window;
    }
    // The status box's text with its line breaks written as the loader writes them.
    QString message() const
    {
        return window->txtMessage->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    }
    // Runs `during` at the first turn of the event loop inside the load that a click on Load
    // starts.
    void loadWith(const std::function<void()> &during = {})
    {
        // The window is the timer's context, so the callback is dropped if the window is gone
        // before the load turns the event loop.
        if (during)
            QTimer::singleShot(0, window.get(), during);
        ASSERT_TRUE(WindowClicks::click(window->cmdLoad));
    }
    // Closing during a load leaves the window open, as AbortAndCloseDuringALoad shows, so the
    // running flag is cleared first or the close could be refused.
    void TearDown() override
    {
        if (window) {
            window->TransferRunning = false;
            window->close();
        }
    }
};

} // namespace

// The saved choice elsewhere is replaced. newest.BIN has the latest time but an upper-case
// extension and is passed over, so newer.bin, the later of the two others, is taken and written to
// the setting.
TEST_F(LoaderWindow, StartUpTakesTheNewestImageAndConnects)
{
    Settings::SaveSetting("Brennik", "Brennik", "BinaryFile", "/elsewhere/chosen.bin");
    const QDateTime base = QDateTime::currentDateTime().addDays(-2);
    putLoaderFile("older.bin", firmware(100), base);
    const QString newer = putLoaderFile("newer.bin", firmware(100), base.addSecs(60));
    putLoaderFile("newest.BIN", firmware(100), base.addSecs(120));
    start();
    EXPECT_TRUE(window->windowTitle().startsWith("Loader for Dravon ("));
    EXPECT_EQ(window->txtFile->text(), newer);
    EXPECT_EQ(window->ImageFile, newer);
    EXPECT_EQ(loaderSetting(), newer);
    EXPECT_EQ(window->txtSerialNo->text(), "DR000123");
    EXPECT_EQ(window->txtSoftware->text(), "DRAVON V4.18");
    EXPECT_EQ(window->InstrumentMode, 9);
    EXPECT_EQ(message(), PressLoad);
    EXPECT_TRUE(window->cmdLoad->isEnabled());
    EXPECT_FALSE(window->cmdOpen->isEnabled());
    EXPECT_FALSE(window->cmdTryAgain->isEnabled());
}

TEST_F(LoaderWindow, AFirstStartWithoutImagesWritesNoSetting)
{
    loader.bootLoaderOnly = true;
    start();
    EXPECT_EQ(window->txtFile->text(), "(no file)");
    EXPECT_EQ(loaderSetting(), "<none>");
    EXPECT_EQ(window->txtSoftware->text(), "Boot loader only");
    // Nothing to load yet: Load waits for a file.
    EXPECT_FALSE(window->cmdLoad->isEnabled());
    EXPECT_EQ(message(), ChooseImage);
}

namespace {

// attached is the number of instruments the simulated loader reports; box is the text of the
// critical message box, status that of the status box.
struct OpeningFailure {
    const char *name;
    int attached;
    const char *box;
    const char *status;
};

class LoaderWindowOpening : public LoaderWindow, public testing::WithParamInterface<OpeningFailure> {};

} // namespace

// A failed opening is shown in a box and in the status box; Connect tries again.
TEST_P(LoaderWindowOpening, AFailedOpeningAndConnectAgain)
{
    const OpeningFailure &c = GetParam();
    putLoaderFile("fw.bin", firmware(100));
    loader.attached = c.attached;
    prompts.expectMessage(c.box, MsgButtons::OK, MsgIcon::Critical, 1, MsgResult::OK);
    start();
    EXPECT_EQ(message(), c.status);
    EXPECT_TRUE(window->cmdOpen->isEnabled());
    EXPECT_FALSE(window->cmdLoad->isEnabled());
    EXPECT_EQ(window->txtSerialNo->text(), "(Unknown)");

    // With one instrument attached again, Connect (cmdOpen) identifies it and the window reaches
    // the ready state.
    loader.attached = 1;
    ASSERT_TRUE(WindowClicks::click(window->cmdOpen));
    EXPECT_EQ(message(), PressLoad);
    EXPECT_EQ(window->txtSerialNo->text(), "DR000123");
    EXPECT_FALSE(window->cmdOpen->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Cases, LoaderWindowOpening, testing::Values(
    OpeningFailure{"none", 0, "USB Driver failed ",
                   "Connect USB cable from DRAVON to PC.\r\nPress 'Connect' button  to continue..."},
    OpeningFailure{"two", 2, "More than one Dravon connected",
                   "***WARNING! More than one DRAVON Instrument connected.\r\nDisconnect the "
                   "unneccessary Instruments\r\nAfter that press 'Connect' button to continue..."}),
    [](const testing::TestParamInfo<OpeningFailure> &info) { return std::string(info.param.name); });

// The window is built without start(), since Form_Load returns false here; it is never shown.
TEST_F(LoaderWindow, AMissingLibraryEndsTheProgram)
{
    loader.libraryMissing = true;
    prompts.expectMessage("Missing file DRAVON1.DLL!\r\nPlease install first DRAVON drivers.\r\n"
                          "New software can't be loaded.",
                          MsgButtons::OK, MsgIcon::Critical, 1, MsgResult::OK);
    window = std::make_unique<frmProgLoader>(loader, clock);
    EXPECT_FALSE(window->Form_Load());
    EXPECT_FALSE(window->isVisible());
}

namespace {

class LoaderWindowIdentification : public LoaderWindow, public testing::WithParamInterface<LoaderFault> {};

} // namespace

// An identification that is lost, or whose reply is damaged, leaves Load disabled; Try again
// asks anew.
TEST_P(LoaderWindowIdentification, NoIdentificationAndTryAgain)
{
    putLoaderFile("fw.bin", firmware(100));
    // commands() reads {1} after start-up alone, so a fault aimed at 1 falls on the start-up
    // exchange and the instrument stays unidentified.
    loader.inject(1, 1, GetParam());
    start();
    EXPECT_EQ(message(), "Start DRAVON Instrument.\r\nSelect menu 'INFO'\r\nortry to exit the menu "
                         "and enter again!Press 'Try again' button  to continue...");
    EXPECT_TRUE(window->cmdTryAgain->isEnabled());
    EXPECT_FALSE(window->cmdLoad->isEnabled());
    // Without an identification InstrumentMode stays 0, against the 9 the simulated instrument
    // reports when identified.
    EXPECT_EQ(window->InstrumentMode, 0);
    ASSERT_TRUE(WindowClicks::click(window->cmdTryAgain));
    EXPECT_EQ(message(), PressLoad);
    EXPECT_TRUE(window->cmdLoad->isEnabled());
    EXPECT_FALSE(window->cmdTryAgain->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Faults, LoaderWindowIdentification,
                         testing::Values(LoaderFault::LostReply, LoaderFault::WrongCheckValue));

TEST_F(LoaderWindow, ALoadWithALostBlockReply)
{
    const QByteArray image = firmware(4000);
    putLoaderFile("fw.bin", image);
    // The lost reply is followed by a resend: the status counts 1 retry and the loader's memory
    // still equals the whole image.
    loader.inject(4, 2, LoaderFault::LostReply);
    start();
    bool busyDuringLoad = false;
    // Runs inside the load, so it sees the busy state: Exit, Browse, the file box and Load are
    // disabled and only Abort is enabled.
    loadWith([&] {
        busyDuringLoad = window->TransferRunning && !window->cmdExit->isEnabled()
                         && !window->cmdBrowse->isEnabled() && !window->txtFile->isEnabled()
                         && window->cmdAbort->isEnabled() && !window->cmdLoad->isEnabled();
    });
    EXPECT_TRUE(busyDuringLoad);
    EXPECT_EQ(message(), "New software loaded successfully.\r\nTotal retries 1\r\nPress 'Exit' to finish\r\n");
    EXPECT_EQ(loader.memory(), image);
    EXPECT_EQ(loader.applied(), QStringList{"4/2: lost reply"});
    // After a successful load the device is closed and the identification boxes are emptied, so
    // Connect must be used before another load.
    EXPECT_FALSE(loader.isOpen());
    EXPECT_EQ(window->txtSerialNo->text(), "");
    EXPECT_EQ(window->txtSoftware->text(), "");
    EXPECT_TRUE(window->cmdOpen->isEnabled());
    EXPECT_TRUE(window->cmdExit->isEnabled());
    EXPECT_TRUE(window->cmdBrowse->isEnabled());
    EXPECT_FALSE(window->cmdLoad->isEnabled());
    EXPECT_FALSE(window->cmdAbort->isEnabled());
    EXPECT_FALSE(window->TransferRunning);
}

TEST_F(LoaderWindow, ADroppedLinkFailsTheLoad)
{
    putLoaderFile("fw.bin", firmware(4000));
    loader.inject(4, 3, LoaderFault::DroppedLink);
    start();
    loadWith();
    EXPECT_EQ(message(), "***ERROR! Some errors occured durring transfering! \r\n"
                         "Press 'Connect' to try again or 'Exit' to finish.\r\n");
    EXPECT_TRUE(window->cmdOpen->isEnabled());
}

TEST_F(LoaderWindow, AbortAndCloseDuringALoad)
{
    putLoaderFile("fw.bin", firmware(4000));
    start();
    // The close is asked for during the load and the window stays visible; Abort then ends the
    // load before any block was recorded.
    bool stillOpen = false;
    loadWith([&] {
        WindowClicks::closeWindow(window.get());
        stillOpen = window->isVisible();
        WindowClicks::click(window->cmdAbort);
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(message(), "Transfer aborted by the user!\r\nPress 'Connect' to try again or 'Exit' to finish\r\n");
    EXPECT_TRUE(loader.blocks().isEmpty());
    EXPECT_TRUE(window->cmdOpen->isEnabled());
    EXPECT_FALSE(loader.isOpen());
}

// A file without the image marker is refused before any block: commands() holds only the start-up
// command and the device stays open.
TEST_F(LoaderWindow, AFileThatIsNoImageIsRefusedBeforeAnythingIsSent)
{
    const QString plain = putLoaderFile("notes.bin", QByteArray(500, 'n'));
    start();
    loadWith();
    EXPECT_EQ(message(), "***ERROR! File " + plain + " isn't a valid binary image file! \r\n"
                         "Press 'Browse' button  to select another file to be loaded or 'Exit' to abort");
    EXPECT_EQ(loader.commands(), QList<int>{1});
    EXPECT_FALSE(window->cmdLoad->isEnabled()) << "the refused file is not offered again";
    EXPECT_TRUE(window->cmdBrowse->isEnabled());
    EXPECT_TRUE(loader.isOpen());
}

// A file that the load refused is not offered again until a file is chosen anew, in the Open
// dialog or in the file box; the refusal stays readable meanwhile, and the file chosen anew is
// loaded.
TEST_F(LoaderWindow, ARefusedFileIsOfferedAgainOnlyWhenAFileIsChosenAnew)
{
    const QString good = putLoaderFile("good.bin", firmware(3000));
    // Built as putLoaderFile builds it, so it equals the path the scripted Open dialog returns.
    const QString refusedPath = LoaderFiles::ImageFolder() + "refused.bin";
    struct Case {
        const char *what;
        QByteArray bytes;
        bool goneBeforeTheLoad;
        QString problem;
    } cases[] = {
        {"a file without the image marker", QByteArray(500, 'n'), false, " isn't a valid binary image file! "},
        {"an empty file", QByteArray(), false, " isn't a valid binary image file! "},
        {"a file gone since it was chosen", firmware(100), true, " can't be read! "},
    };
    start();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        putLoaderFile("refused.bin", c.bytes);
        prompts.expectOpenFile("Select DRAVON image file (binary format)",
                               "Dravon binary file (*.bin)|*.bin|(*.txt)|*.txt|(*.*)|*.*", refusedPath);
        ASSERT_TRUE(WindowClicks::click(window->cmdBrowse));
        ASSERT_TRUE(window->cmdLoad->isEnabled());
        // Removed only after Browse accepted it, so the failure surfaces at the load as an
        // unreadable file.
        if (c.goneBeforeTheLoad) {
            ASSERT_TRUE(QFile::remove(refusedPath));
        }
        loadWith();
        const QString refusal = "***ERROR! File " + refusedPath + c.problem + "\r\n"
                                "Press 'Browse' button  to select another file to be loaded or 'Exit' to abort";
        EXPECT_EQ(message(), refusal);
        EXPECT_FALSE(window->cmdLoad->isEnabled());
        // A click on the disabled button does nothing.
        ASSERT_TRUE(WindowClicks::click(window->cmdLoad));
        EXPECT_EQ(message(), refusal);
        // Typing towards another name: a name of no file changes nothing, the refusal stays.
        UserEvents::type(window->txtFile, "x");
        EXPECT_FALSE(window->cmdLoad->isEnabled());
        EXPECT_EQ(message(), refusal);
        // Taken back, the name is that of the refused file again: still refused.
        UserEvents::key(window->txtFile, Qt::Key_Backspace);
        ASSERT_EQ(window->txtFile->text(), refusedPath);
        EXPECT_FALSE(window->cmdLoad->isEnabled());
        EXPECT_EQ(message(), refusal);
        // Another existing file in the box clears the refusal: Load is offered and the status asks
        // for Load again.
        UserEvents::retype(window->txtFile, good);
        EXPECT_TRUE(window->cmdLoad->isEnabled());
        EXPECT_EQ(message(), PressLoad);
        EXPECT_EQ(loader.commands(), QList<int>{1}) << "nothing was sent";
    }

    // The refused file chosen again in the Open dialog (mended since) is offered again.
    putLoaderFile("refused.bin", QByteArray(500, 'n'));
    prompts.expectOpenFile("Select DRAVON image file (binary format)",
                           "Dravon binary file (*.bin)|*.bin|(*.txt)|*.txt|(*.*)|*.*", refusedPath);
    ASSERT_TRUE(WindowClicks::click(window->cmdBrowse));
    loadWith();
    EXPECT_FALSE(window->cmdLoad->isEnabled());
    // The file is mended on disk, yet naming it again through the box keeps it refused; only the
    // Open dialog below offers it again.
    putLoaderFile("refused.bin", firmware(3000));
    // Mended, but named again in the box only after names of no file: still refused.
    UserEvents::type(window->txtFile, "x");
    UserEvents::key(window->txtFile, Qt::Key_Backspace);
    EXPECT_FALSE(window->cmdLoad->isEnabled());
    prompts.expectOpenFile("Select DRAVON image file (binary format)",
                           "Dravon binary file (*.bin)|*.bin|(*.txt)|*.txt|(*.*)|*.*", refusedPath);
    ASSERT_TRUE(WindowClicks::click(window->cmdBrowse));
    ASSERT_TRUE(window->cmdLoad->isEnabled());
    EXPECT_EQ(message(), PressLoad);
    loadWith();
    // The loader's memory starts with the mended image, so the file chosen anew was loaded in
    // full.
    EXPECT_EQ(loader.memory().left(3000), firmware(3000));
}

// With the instrument identified, Load waits for a file: it is offered only while the file box
// names an existing file, and the status box says what to do next.
TEST_F(LoaderWindow, LoadWaitsForAnImageFile)
{
    start();
    ASSERT_EQ(window->ImageFile, "(no file)");
    EXPECT_FALSE(window->cmdLoad->isEnabled());
    EXPECT_EQ(message(), ChooseImage);

    const QString image = putLoaderFile("typed.bin", firmware(100));
    const QString chosen = putLoaderFile("chosen.bin", firmware(100));
    // offered tells whether Load must be enabled for the typed text; blanks around a name are
    // trimmed, while a folder, an empty box and the no-file text are not offered.
    struct Case {
        const char *what;
        QString typed;
        bool offered;
    } cases[] = {
        {"an existing file", image, true},
        {"the same with blanks around", "  " + image + " ", true},
        {"a file that does not exist", image + "x", false},
        {"a folder", LoaderFiles::ImageFolder(), false},
        {"the empty box", QString(), false},
        {"the box's no-file text", "(no file)", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        UserEvents::retype(window->txtFile, c.typed);
        EXPECT_EQ(window->cmdLoad->isEnabled(), c.offered);
        EXPECT_EQ(message(), c.offered ? PressLoad : ChooseImage);
    }

    // A file chosen in the Open dialog is offered as well.
    prompts.expectOpenFile("Select DRAVON image file (binary format)",
                           "Dravon binary file (*.bin)|*.bin|(*.txt)|*.txt|(*.*)|*.*", chosen);
    ASSERT_TRUE(WindowClicks::click(window->cmdBrowse));
    EXPECT_TRUE(window->cmdLoad->isEnabled());
    EXPECT_EQ(message(), PressLoad);

    // A file gone after it was chosen is told at the load, and nothing is sent.
    ASSERT_TRUE(QFile::remove(chosen));
    loadWith();
    EXPECT_EQ(message(), "***ERROR! File " + chosen + " can't be read! \r\n"
                         "Press 'Browse' button  to select another file to be loaded or 'Exit' to abort");
    EXPECT_EQ(loader.commands(), QList<int>{1});
    EXPECT_FALSE(window->TransferRunning);
    EXPECT_TRUE(window->cmdExit->isEnabled());
}

TEST_F(LoaderWindow, TypingInTheFileBoxWritesTheSettingAtEachKey)
{
    start();
    // The setting is written trimmed at each key: " /a.bin" gives "/a.bin", a trailing blank
    // leaves ImageFile "/a.bin", and a following "x" gives "/a.bin x".
    UserEvents::retype(window->txtFile, " /a.bin");
    EXPECT_EQ(loaderSetting(), "/a.bin");
    UserEvents::type(window->txtFile, " ");
    EXPECT_EQ(window->ImageFile, "/a.bin");
    UserEvents::type(window->txtFile, "x");
    EXPECT_EQ(loaderSetting(), "/a.bin x");
}

TEST_F(LoaderWindow, BrowseChoosesAnImage)
{
    start();
    const QString title = "Select DRAVON image file (binary format)";
    const QString filter = "Dravon binary file (*.bin)|*.bin|(*.txt)|*.txt|(*.*)|*.*";
    // The dialog's answer is trimmed before it is used; a cancelled dialog, std::nullopt, keeps
    // the file chosen before.
    prompts.expectOpenFile(title, filter, QString("  /images/fw 4.bin "));
    ASSERT_TRUE(WindowClicks::click(window->cmdBrowse));
    EXPECT_EQ(window->txtFile->text(), "/images/fw 4.bin");
    EXPECT_EQ(loaderSetting(), "/images/fw 4.bin");
    prompts.expectOpenFile(title, filter, std::nullopt);
    ASSERT_TRUE(WindowClicks::click(window->cmdBrowse));
    EXPECT_EQ(window->ImageFile, "/images/fw 4.bin");
}

TEST_F(LoaderWindow, ClickingThePictureWritesTheCheckValueFile)
{
    start();
    const QString crcFile = TestEnvironment::programFolder() + "/DravonCRC.txt";
    UserEvents::click(window->Image1);
    QFile file(crcFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // split('\n') leaves the '\r' of each CRLF at the end of each piece; with no file chosen the
    // second line reports the missing "(no file)".
    EXPECT_EQ(file.readAll().split('\n').value(1), "***ERROR! File (no file) missing\r");
    file.close();

    const QByteArray image = firmware(1000);
    const QString path = putLoaderFile("fw.bin", image);
    UserEvents::retype(window->txtFile, path);
    UserEvents::click(window->Image1);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[1], "BIN_FileName=" + path.toLatin1() + "\r");
    // The check value is that of ComputeCrc over the 1000 bytes of the image, so a mismatch shows
    // the window read another length or other bytes.
    EXPECT_EQ(lines[2], "BIN_FileCRC=" + QByteArray::number(modDRAVONTransfer::ComputeCrc(image, 1000)) + "\r");
    EXPECT_EQ(lines[3], "BIN_FileLenght=1000\r");
}

TEST_F(LoaderWindow, ClosingSavesTheChoiceAndClosesTheDevice)
{
    start();
    {
        // With the file box's signals blocked, no handler on it writes the setting, so /kept.bin
        // reaching the setting shows that Exit saved ImageFile.
        const QSignalBlocker quiet(window->txtFile);
        window->ImageFile = "/kept.bin";
    }
    ASSERT_TRUE(WindowClicks::click(window->cmdExit));
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(loaderSetting(), "/kept.bin");
    EXPECT_FALSE(loader.isOpen());
}
