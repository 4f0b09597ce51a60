// The route-to-file window opened from the main window's tool and driven by clicks and keys,
// against the simulated instrument.
#include "instrument/data_logger_file.h"
#include "instrument/forms/frmDRAVON_FileTransfer.h"
#include "instrument/route_file.h"
#include "instrument_window_fixture.h"
#include "shared/globals.h"
#include "support/file_bytes.h"
#include "support/locale_guard.h"
#include "support/window_clicks.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// The title and filter that every "Open file" save dialog in these tests must show. The filter is
// given as description, a bar, then the pattern.
const QString RouteFileTitle = QStringLiteral("Transfer Route in file...");
const QString RouteFileFilter = QStringLiteral("DRAVON Route File (*.drr)|*.drr");

// Each test gets its own temporary folder for route files, removed when the fixture ends.
class RouteToFileWindow : public InstrumentWindowTest<EnglishLocaleTest> {
protected:
    QTemporaryDir dir;

    void SetUp() override
    {
        reportsOnly = true;
        installInstrument();
        // The simulated route: four records, of which records 1 to 3 are measured, and spectra
        // held for records 1 and 3. The window shows this as "Record:4 / 3".
        auto &route = instrument->route;
        route.hasRoute = true;
        route.databaseId = 7;
        route.name = "Monday round";
        route.recordCount = 4;
        route.measured = {{1, record(1)}, {2, record(8)}, {3, record(1)}};
        route.spectra = {{1, QByteArray(200, 's')}, {3, QByteArray(100, 't')}};
        // Matches route.databaseId 7, the register the route belongs to.
        globals().ActiveRegisterID = 7;
    }

    void TearDown() override { removeInstrument(); }

    // Encodes a measured record. hasPeaks follows the low bit of kind, so kind 1 has peaks and
    // kinds 8 and 16 have none.
    static QByteArray record(std::uint8_t kind)
    {
        MeasuredRecord r;
        r.MeasuredFlag = 1;
        r.KindFlags = kind;
        r.hasPeaks = kind & 1;
        return MeasuredRecords::Encode(r);
    }

    frmDRAVON_FileTransfer *open()
    {
        return openShown<frmDRAVON_FileTransfer>("frmMain.ShowRouteToFile", "butRoute2File");
    }

    // Chooses `path` in the save dialog that "Open file" shows (nullopt: cancels it).
    void choose(frmDRAVON_FileTransfer *window, std::optional<QString> path)
    {
        // The next save dialog must show this title and filter. It answers with path, or cancels
        // when path is nullopt.
        prompts.expectSaveFile(RouteFileTitle, RouteFileFilter, std::move(path));
        WindowClicks::press(window->cmdBrowse);
        prompts.verifyDone();
    }

    // The route records the window asked for, in order.
    QList<int> recordsAsked() const { return addressesAsked(21); }

    // The enabled state of the six buttons in display order. The defaulted == compares all six.
    struct Controls {
        bool open, tryAgain, abort, browse, unload, exit;
        bool operator==(const Controls &) const = default;
    };
    static Controls controls(frmDRAVON_FileTransfer &w)
    {
        return {w.cmdOpen->isEnabled(),   w.cmdTryAgain->isEnabled(), w.cmdAbort->isEnabled(),
                w.cmdBrowse->isEnabled(), w.cmdUnLoad->isEnabled(),   w.cmdExit->isEnabled()};
    }
    // Ready with a file: Browse, Transfer (cmdUnLoad) and Exit are usable, while Connect, Try
    // again and Abort are not.
    static constexpr Controls ReadyWithFile{false, false, false, true, true, true};
    // The same state without a file, so Transfer is off too.
    static constexpr Controls ReadyWithoutFile{false, false, false, true, false, true};

    // The message shown when the device cannot be opened.
    QString failedOpening() const
    {
        return QStringLiteral("USB CONECTION ERROR!\r\nConnect USB cable from DRAVON to PC.\r\n"
                              "Press 'Connect' button  to continue...");
    }
    // The message shown when the device opens but the handshake gets no answer.
    QString failedHandshake() const
    {
        return QStringLiteral("Start DRAVON Instrument.\r\nSelect 'COMMUNICATION'menu\r\n"
                              "Press 'Try again' button  to continue...");
    }
};

} // namespace

TEST_F(RouteToFileWindow, OpeningConnectsAndShowsTheInstrumentsRoute)
{
    frmDRAVON_FileTransfer *window = open();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), "Transfer to file");
    EXPECT_EQ(window->statusText(), "Ready to transfer");
    EXPECT_EQ(window->statusPicture(), 1);
    EXPECT_EQ(controls(*window), ReadyWithoutFile);
    EXPECT_EQ(window->txtFile->text(), "(no file)");
    EXPECT_EQ(window->lblSerialNo->text(), "Serial no.: 123");
    EXPECT_EQ(window->lblVersion->text(), "Version: 4.18");
    EXPECT_EQ(window->lblRouteName->text(), "Route: Monday round");
    // The record count comes before the count of measured records.
    EXPECT_EQ(window->lblRecord->text(), "Record:4 / 3");
    EXPECT_EQ(window->cmdUnLoad->toolTip(), "Unload the selected measured route from Dravon to file");
    // Opening sends only commands 20 and 23. Nothing is read from the route yet.
    EXPECT_EQ(instrument->commandsReceived(), QList<int>({20, 23}));
    // The tool brings the open window to the front rather than opening another.
    EXPECT_EQ(open(), window);
}

// "Transfer" is offered when a file is chosen and the device is open, whichever comes first;
// a cancelled choice takes it back.
TEST_F(RouteToFileWindow, TheFileChoiceAndTheDeviceTogetherOfferTheTransfer)
{
    // No converter: the choice waits for the connection.
    instrument->attached = 0;
    // With no converter attached, opening fails with this message. The window then waits for
    // Connect.
    prompts.expectMessage(failedOpening(), MsgButtons::OK, MsgIcon::Critical, 1, MsgResult::OK);
    frmDRAVON_FileTransfer *window = open();
    ASSERT_TRUE(window);
    prompts.verifyDone();
    EXPECT_EQ(window->statusText(), "USB connetion fail");
    EXPECT_EQ(window->statusPicture(), 3);
    const QString path = dir.filePath(QStringLiteral("Monday.DRR"));
    choose(window, path);
    // Only the first 62 characters of a chosen path are shown.
    EXPECT_EQ(window->txtFile->text(), path.left(62));
    // A file alone does not offer the transfer while the device is closed.
    EXPECT_FALSE(window->cmdUnLoad->isEnabled());
    instrument->attached = 1;
    // Connect opens the device. With the file already chosen, this is enough to offer the
    // transfer.
    WindowClicks::press(window->cmdOpen);
    EXPECT_EQ(controls(*window), ReadyWithFile);

    // Cancelling takes the file back.
    choose(window, std::nullopt);
    EXPECT_EQ(window->txtFile->text(), "(no file)");
    EXPECT_FALSE(window->FileChosen());
    EXPECT_EQ(controls(*window), ReadyWithoutFile);

    // The device is open but the instrument does not answer: a choice offers the transfer.
    WindowClicks::press(window->cmdExit);
    ASSERT_FALSE(frmDRAVON_FileTransfer::loaded());
    // The device opens, but the handshake fails: Try again is offered, and the transfer only once
    // a file is chosen.
    instrument->versionDigits.clear();
    prompts.expectMessage(failedHandshake(), MsgButtons::OK, MsgIcon::Critical, 1, MsgResult::OK);
    window = open();
    ASSERT_TRUE(window);
    prompts.verifyDone();
    EXPECT_EQ(window->statusText(), "Instrument not respond");
    EXPECT_EQ(window->statusPicture(), 3);
    EXPECT_EQ(controls(*window), (Controls{false, true, false, true, false, true}));
    choose(window, path);
    EXPECT_EQ(controls(*window), (Controls{false, true, false, true, true, true}));
    // With the version answer back, Try again completes the handshake.
    instrument->versionDigits = "418";
    WindowClicks::press(window->cmdTryAgain);
    EXPECT_EQ(controls(*window), ReadyWithFile);
}

TEST_F(RouteToFileWindow, TheSaveDialogOffersTheRouteNameInTheDocumentsFolder)
{
    // The offered name is the route name, except these two names containing "none" in any case,
    // which get R0001. Without a route, the offered name is empty.
    const struct {
        QByteArray routeName;
        QString offered;
    } cases[] = {
        {"Monday round", "Monday round"},
        {"Route None 3", "R0001"},
        {"nOnE", "R0001"},
        {"", ""},
    };
    for (const auto &c : cases) {
        instrument->route.name = c.routeName;
        instrument->route.hasRoute = !c.routeName.isEmpty();
        frmDRAVON_FileTransfer *window = open();
        ASSERT_TRUE(window);
        // Cancelling is enough: only the request the dialog received is checked.
        choose(window, std::nullopt);
        const FileRequest &asked = prompts.log().back().file;
        EXPECT_EQ(asked.fileName, c.offered) << c.routeName.toStdString();
        EXPECT_EQ(asked.initialFolder, DataLogger::DefaultFolder());
        EXPECT_TRUE(asked.overwritePrompt);
        EXPECT_EQ(asked.defaultExtension, "DRR");
        WindowClicks::press(window->cmdExit);
    }
}

TEST_F(RouteToFileWindow, TransferWritesTheRouteFileAndComesBackReady)
{
    frmDRAVON_FileTransfer *window = open();
    ASSERT_TRUE(window);
    // A name of 70 characters pushes the path past 62, so the field shows it cut.
    const QString path = dir.filePath(QString(70, QLatin1Char('r')) + QStringLiteral(".DRR"));
    choose(window, path);
    EXPECT_EQ(window->txtFile->text(), path.left(62));
    instrument->forgetRequests();
    WindowClicks::press(window->cmdUnLoad);
    // One command 21 per record, 1 to 4. Command 37 follows records 1 and 3, the two with spectra.
    // The run is framed by 23, 24 and 25.
    EXPECT_EQ(instrument->commandsReceived(), QList<int>({23, 24, 21, 37, 21, 21, 37, 21, 25}));
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].endsWith("Transfered measurements: 3\r\nTransfered vibration: 2\r\n"
                                    "Transfered spectra: 2\r\nTransfered temperature: 1\r\n"
                                    "Transfered speed: 0\r\nRoute successfully unloaded!"))
        << reports[0].toStdString();
    const RouteFile::Contents contents = RouteFile::Read(path);
    ASSERT_TRUE(contents.opened) << contents.error.toStdString();
    EXPECT_EQ(contents.rows.size(), 3);
    ASSERT_TRUE(contents.info);
    EXPECT_EQ(contents.info->firmware, "4.18");
    // The serial number is written to the file as six digits, while the label shows "123".
    EXPECT_EQ(contents.info->serialNumber, "000123");
    EXPECT_EQ(controls(*window), ReadyWithFile);
    EXPECT_EQ(window->statusText(), "Ready to transfer");
    EXPECT_EQ(window->hintText(), "");
    EXPECT_FALSE(window->state().TransferBusy);
}

TEST_F(RouteToFileWindow, AFileThatCannotBeMadeIsReportedAndNothingIsAsked)
{
    frmDRAVON_FileTransfer *window = open();
    ASSERT_TRUE(window);
    const QString path = dir.filePath(QStringLiteral("no/such/folder/Monday.DRR"));
    choose(window, path);
    QString why;
    // Creating the file fails because the folder does not exist. The same reason must end the
    // window's message.
    ASSERT_FALSE(modTransferFile::CreateRouteFile(path, &why));
    instrument->forgetRequests();
    prompts.expectMessage("Error creating transfer file: " + path + "\r\nRoute not transfered!Try again.\r\n" + why,
                          MsgButtons::OK, MsgIcon::Critical, 1, MsgResult::OK);
    WindowClicks::press(window->cmdUnLoad);
    prompts.verifyDone();
    // The file is created before the instrument is asked, so its failure sends no command at all.
    EXPECT_TRUE(instrument->commandsReceived().isEmpty());
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_EQ(controls(*window), ReadyWithFile);
}

// An instrument that holds no route: the transfer says so, asks the instrument nothing and
// leaves the route file that stands at the chosen name as it was.
TEST_F(RouteToFileWindow, ATransferFromAnInstrumentWithoutARouteSaysThatItHoldsNone)
{
    // A default Route holds no route, so the window shows "(none)".
    instrument->route = SimulatedInstrument::Route();
    frmDRAVON_FileTransfer *window = open();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->lblRouteName->text(), "Route: (none)");
    const QString path = dir.filePath(QStringLiteral("R0001.DRR"));
    ASSERT_TRUE(FileBytes::write(path, "an earlier route file"));
    choose(window, path);
    // pressUnloadWithoutRoute presses the Transfer button on this window, whose instrument holds
    // no route.
    pressUnloadWithoutRoute(window->cmdUnLoad);
    EXPECT_EQ(FileBytes::read(path), "an earlier route file");
    // Hidden files are listed too, so a temporary file left beside the earlier one would show
    // here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"R0001.DRR"}));
    EXPECT_EQ(window->statusText(), "Ready to transfer");
    EXPECT_EQ(controls(*window), ReadyWithFile);
}

TEST_F(RouteToFileWindow, AbortOrEscapeStopsTheTransferAndAnotherKeyWithdrawsTheStop)
{
    enum class Stop { AbortButton, EscapeKey, EscapeThenOtherKey };
    for (Stop stop : {Stop::AbortButton, Stop::EscapeKey, Stop::EscapeThenOtherKey}) {
        reports.clear();
        frmDRAVON_FileTransfer *window = open();
        ASSERT_TRUE(window);
        const QString path = dir.filePath(QStringLiteral("stop%1.DRR").arg(int(stop)));
        choose(window, path);
        // Runs while the transfer started by the press below is in progress. It checks the busy
        // state, with Abort and Browse usable and Exit off.
        QTimer::singleShot(0, window, [&] {
            EXPECT_EQ(window->hintText(), "Abort with ESC key");
            EXPECT_EQ(window->statusText(), "Busy to transfer...");
            EXPECT_EQ(controls(*window), (Controls{false, false, true, true, false, false}));
            if (stop == Stop::AbortButton) {
                WindowClicks::click(window->cmdAbort);
                return;
            }
            QTest::keyClick(window->cmdAbort, Qt::Key_Escape);
            // Any other key after Escape withdraws the stop, so this case ends with the whole
            // route written.
            if (stop == Stop::EscapeThenOtherKey)
                QTest::keyClick(window->cmdAbort, Qt::Key_A);
        });
        WindowClicks::press(window->cmdUnLoad);
        ASSERT_EQ(reports.size(), 1);
        if (stop == Stop::EscapeThenOtherKey) {
            EXPECT_TRUE(reports[0].endsWith("Route successfully unloaded!"));
            EXPECT_EQ(RouteFile::Read(path).rows.size(), 3);
        } else {
            EXPECT_TRUE(reports[0].contains("Route transferring aborted by the user!")) << int(stop);
            EXPECT_TRUE(reports[0].endsWith("The route file was not written.")) << int(stop);
            // A stopped transfer leaves no file at the chosen path.
            EXPECT_FALSE(QFile::exists(path)) << int(stop);
        }
        EXPECT_EQ(controls(*window), ReadyWithFile);
        WindowClicks::press(window->cmdExit);
    }
}

// Closing is refused while the transfer runs, and a file chosen meanwhile does not offer a
// second transfer; afterwards the window closes and the device with it.
TEST_F(RouteToFileWindow, NeitherACloseNorASecondTransferWhileOneRuns)
{
    frmDRAVON_FileTransfer *window = open();
    ASSERT_TRUE(window);
    choose(window, dir.filePath(QStringLiteral("first.DRR")));
    auto *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget());
    ASSERT_TRUE(frame);
    bool stillThere = false;
    bool transferOffered = true;
    // Runs mid-transfer. Closing the frame must be refused, a new choice must not enable Transfer,
    // and a click on Transfer must start nothing.
    QTimer::singleShot(0, [&] {
        frame->close();
        stillThere = frmDRAVON_FileTransfer::loaded() != nullptr;
        prompts.expectSaveFile(RouteFileTitle, RouteFileFilter, dir.filePath(QStringLiteral("second.DRR")));
        WindowClicks::click(window->cmdBrowse);
        transferOffered = window->cmdUnLoad->isEnabled();
        WindowClicks::click(window->cmdUnLoad);
    });
    WindowClicks::press(window->cmdUnLoad);
    EXPECT_TRUE(stillThere);
    EXPECT_FALSE(transferOffered);
    EXPECT_EQ(reports.size(), 1);
    // Command 24 went out once, so only one transfer ran.
    EXPECT_EQ(instrument->commandsReceived().count(24), 1);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("second.DRR"))));
    // The file chosen during the run is the next one.
    EXPECT_EQ(window->RouteFilePath(), dir.filePath(QStringLiteral("second.DRR")));
    // The device stays open between transfers. Only Exit closes it.
    EXPECT_TRUE(faulty->isOpen());
    WindowClicks::press(window->cmdExit);
    EXPECT_FALSE(frmDRAVON_FileTransfer::loaded());
    EXPECT_FALSE(faulty->isOpen());
}

TEST_F(RouteToFileWindow, AnotherTransferHoldingTheDeviceKeepsTheTransferFromStarting)
{
    frmDRAVON_FileTransfer *window = open();
    ASSERT_TRUE(window);
    const QString path = dir.filePath(QStringLiteral("Monday.DRR"));
    choose(window, path);
    {
        // Another holder of the device's transfer slot. While it lives, the press must ask no
        // record and create no file.
        InstrumentDevice::TransferSlot other(InstrumentDevice::owner());
        ASSERT_TRUE(other);
        WindowClicks::press(window->cmdUnLoad);
        EXPECT_TRUE(recordsAsked().isEmpty());
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_EQ(controls(*window), ReadyWithFile);
    }
    // With the slot released at the end of the block, the same press runs the whole transfer.
    WindowClicks::press(window->cmdUnLoad);
    EXPECT_EQ(recordsAsked(), QList<int>({1, 2, 3, 4}));
}

// A transfer over an earlier route file replaces it with the whole route. A cable pulled during
// the next one: the report, the earlier file as it was with nothing beside it, and the window
// waiting for "Connect" with Exit usable again.
TEST_F(RouteToFileWindow, APulledCableEndsInTheNoUsbStateKeepingTheEarlierFile)
{
    frmDRAVON_FileTransfer *window = open();
    ASSERT_TRUE(window);
    const QString path = dir.filePath(QStringLiteral("Monday.DRR"));
    choose(window, path);
    WindowClicks::press(window->cmdUnLoad);
    ASSERT_EQ(RouteFile::Read(path).rows.size(), 3);
    // A changed first record makes the second transfer's file differ from the first. Row 0 now
    // reads Speed, which proves the file was replaced whole.
    instrument->route.measured[1] = record(16);
    WindowClicks::press(window->cmdUnLoad);
    const RouteFile::Contents contents = RouteFile::Read(path);
    ASSERT_EQ(contents.rows.size(), 3);
    EXPECT_EQ(contents.rows[0].measType, RouteFile::Speed);
    // The bytes of the complete file, to compare after the failed run.
    const QByteArray earlier = FileBytes::read(path);

    reports.clear();
    // The cable goes as the third record of this transfer is asked for.
    faulty->add(21, int(recordsAsked().size()) + 3, LinkFault::Unplugged);
    // Put back, so a file written by this run would differ from the saved bytes.
    instrument->route.measured[1] = record(8);
    WindowClicks::press(window->cmdUnLoad);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0], "Communication error [TIMEOUT ERROR] with Dravon!\r\n\r\n"
                          "Route not transferred!\r\nTry again!");
    EXPECT_TRUE(FileBytes::read(path) == earlier) << "the earlier route file changed";
    // No partial or temporary file is left beside the route file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"Monday.DRR"}));
    EXPECT_EQ(window->statusText(), "Awaiting connection");
    EXPECT_EQ(window->statusPicture(), 2);
    EXPECT_EQ(window->hintText(), "");
    // After the cable is lost, only Connect, Browse and Exit are usable, and the device is closed.
    EXPECT_EQ(controls(*window), (Controls{true, false, false, true, false, true}));
    EXPECT_FALSE(window->DeviceOpen());
    // A new choice waits for the connection.
    choose(window, path);
    // With the device closed, a new choice does not offer the transfer.
    EXPECT_FALSE(window->cmdUnLoad->isEnabled());
}

// A choice cancelled while the transfer runs leaves no file to transfer to afterwards.
TEST_F(RouteToFileWindow, AChoiceCancelledDuringTheTransferLeavesTransferOff)
{
    frmDRAVON_FileTransfer *window = open();
    ASSERT_TRUE(window);
    const QString path = dir.filePath(QStringLiteral("Monday.DRR"));
    choose(window, path);
    // Cancels the save dialog while the transfer runs. The run still writes the file it opened at
    // its start.
    QTimer::singleShot(0, [&] {
        prompts.expectSaveFile(RouteFileTitle, RouteFileFilter, std::nullopt);
        WindowClicks::click(window->cmdBrowse);
    });
    WindowClicks::press(window->cmdUnLoad);
    prompts.verifyDone();
    ASSERT_EQ(reports.size(), 1);
    // The file the run opened at its start is whole.
    EXPECT_EQ(RouteFile::Read(path).rows.size(), 3);
    // After the run, the cancelled choice leaves no file, and Transfer is off.
    EXPECT_EQ(window->txtFile->text(), "(no file)");
    EXPECT_EQ(controls(*window), ReadyWithoutFile);
}
