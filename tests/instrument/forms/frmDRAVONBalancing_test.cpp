// "Show balancing" of the route-transfer window, the balancing viewer and its machine chooser,
// driven with clicks and keys against the simulated instrument.
#include "documents/machine_notes.h"
#include "instrument/balancing_bytes.h"
#include "instrument/balancing_report.h"
#include "instrument/faulty_usb_serial.h"
#include "instrument/forms/frmDRAVONBalancing.h"
#include "instrument/forms/frmDRAVON_DBTree.h"
#include "instrument/forms/frmRouteTransfer.h"
#include "instrument/forms/frmRouteTransferError.h"
#include "instrument/forms/instrument_main_commands.h"
#include "instrument/instrument_device.h"
#include "instrument/simulated_instrument.h"
#include "manualentry/me_transfer_values.h"
#include "platform/print/forms/program_printer.h"
#include "platform/rtf/forms/rich_text_box.h"
#include "platform/sql/sql_connection.h"
#include "platform/system/program_folder.h"
#include "platform/system/word_processor.h"
#include "platform/views/forms/list_items_view.h"
#include "platform/views/list_items.h"
#include "routes/route_database.h"
#include "routes/route_entries.h"
#include "shared/forms/child_forms.h"
#include "shared/globals.h"
#include "support/locale_guard.h"
#include "support/plain_main_window.h"
#include "support/scripted_prompter.h"
#include "support/user_events.h"
#include "support/window_clicks.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <cmath>

namespace BalancingWindowTest {

using namespace Balancing;

// 2008-03-05 at 08:00 and 08:30, instrument time.
const std::int32_t Eight = modDRAVONTransfer::InstrumentTime(39512, 8 * 3600);
// Both times fall on day 39512, 1800 seconds apart, so day() gives the same value for each. This
// is why the two reports in the send-to-database test end up in one note.
const std::int32_t HalfPastEight = modDRAVONTransfer::InstrumentTime(39512, 8 * 3600 + 1800);

// The fixture builds on RouteDatabase's setup and teardown. It also points the program's global
// connection, plant name and hooks at this test's database and simulated instrument.
class BalancingWindow : public RouteDatabase {
protected:
    // Holds an English (United States) locale for the whole test, so the headers, dates and
    // messages compared below read the same on any machine.
    LocaleGuard english{QLocale(QLocale::English, QLocale::UnitedStates)};
    // Scripted answers for message boxes and file dialogs. Each test lists with expectMessage the
    // text, buttons, icon and answer it awaits, and verifyDone checks that all of them came.
    ScopedPrompter prompts;
    modManualEntry::TransferValuesReader transferPoints;
    // Reset in TearDown only after the viewer is deleted, because the viewer outlives the transfer
    // window that opened it.
    std::unique_ptr<PlainMainWindow> main;
    std::unique_ptr<SimulatedInstrument> instrument;
    // Points at the converter that InstrumentDevice::Owner owns. plugIn replaces it each time it
    // installs a new device, and tests add faults to it after the window has opened.
    FaultyUsbSerial *faulty = nullptr;
    // URLs the word processor opener was handed. The opener set in SetUp records them here instead
    // of starting a program.
    QList<QUrl> opened;

    void SetUp() override
    {
        RouteDatabase::SetUp();
        QString error;
        // The forms read and store notes through this global connection, so it must open on the
        // same SQLite file that the db helpers query.
        globals().MainConnection = SqlConnection::openSqlite(db->connectionText(), &error);
        ASSERT_TRUE(globals().MainConnection) << error.toStdString();
        // Marks the server as connected and names the database, so the forms take the connected
        // path.
        globals().ServerConnected = true;
        globals().ActiveDatabaseName = "Plant database";

        // The device is installed before the main window and its instrument commands exist.
        plugIn();
        // Every route-transfer error is answered "OK" at once, so no error dialog waits for a
        // click.
        frmRouteTransferError::setPresenter([](const QString &, const QString &, bool) { return QStringLiteral("OK"); });
        // Records the URL and reports success, so "Send to word" never launches a real program.
        WordProcessor::setOpener([this](const QUrl &url) {
            opened << url;
            return true;
        });
        main = std::make_unique<PlainMainWindow>();
        InstallInstrumentCommands(*main, transferPoints);
        main->ownerWindow().show();
        // Mouse clicks need the widgets on screen, so the test waits until the window is exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main->ownerWindow()));
    }

    void TearDown() override
    {
        // The viewer stays loaded after the transfer window closes, so it is deleted here, before
        // the main window.
        delete frmDRAVONBalancing::loaded();
        main.reset();
        // The device goes before the instrument, because the converter inside it was built on a
        // reference to *instrument.
        InstrumentDevice::install(nullptr);
        instrument.reset();
        // Empty functions take the opener and presenter hooks back out for the next test.
        WordProcessor::setOpener({});
        frmRouteTransferError::setPresenter({});
        RouteDatabase::TearDown();
    }

    // A new instrument behind a new converter. It holds the 3-point file 2 and the one-plane
    // file 0, of the same morning.
    void plugIn()
    {
        // The old device is removed first: its converter refers to the old instrument, which the
        // next assignment destroys.
        InstrumentDevice::install(nullptr);
        // After the move below, the Owner holds the clock, while the instrument and converter keep
        // references to it.
        auto clock = std::make_unique<ManualClock>();
        instrument = std::make_unique<SimulatedInstrument>(*clock);
        auto ownFaulty = std::make_unique<FaultyUsbSerial>(*instrument, *clock);
        // The raw pointer is taken before ownership moves into the Owner, so faults can still be
        // added later.
        faulty = ownFaulty.get();
        InstrumentDevice::install(
            std::make_unique<InstrumentDevice::Owner>(std::move(ownFaulty), std::move(clock)));
        // Three-point file 2 is stamped with Eight and one-plane file 0 with HalfPastEight. The
        // viewer lists them in that order, as rows "[2]" and "[0]".
        instrument->threePointFiles.insert(2, BalancingBytes::encode(BalancingBytes::threePoint(Eight)));
        instrument->onePlaneFiles.insert(0, BalancingBytes::encode(BalancingBytes::onePlane(HalfPastEight)));
    }

    // Runs the main window's command as if button butRouteDR had been pressed, then gives the
    // loaded transfer window, or null if none opened.
    frmRouteTransfer *open()
    {
        EXPECT_TRUE(main->run("frmMain.ShowTransfer_DR", "butRouteDR"));
        return frmRouteTransfer::loaded();
    }

    // A click on the "Show balancing" label, as the mouse makes it.
    static void clickLabel(frmRouteTransfer *window)
    {
        // QTest::mouseClick on a hidden label would prove nothing, so the label must be on screen
        // first.
        ASSERT_TRUE(WindowClicks::onScreen(window->cmdShowBalancing));
        QTest::mouseClick(window->cmdShowBalancing, Qt::LeftButton);
        // Lets the queued events after the click run. The balancing files are read and the viewer
        // shown before this returns.
        UserEvents::settle();
    }

    // Reads the files and gives the viewer.
    frmDRAVONBalancing *showBalancing()
    {
        frmRouteTransfer *window = open();
        EXPECT_TRUE(window);
        // With no window, EXPECT_TRUE has already failed. Returning null lets the caller's ASSERT
        // stop the test.
        if (!window)
            return nullptr;
        clickLabel(window);
        frmDRAVONBalancing *viewer = frmDRAVONBalancing::loaded();
        EXPECT_TRUE(viewer && viewer->isVisible());
        return viewer;
    }

    // Gives each row as its File ID column and small icon number, for example "[2] icon 2" for the
    // three-point file.
    static QStringList rows(frmDRAVONBalancing *viewer)
    {
        QStringList seen;
        const ListItems &list = viewer->lvListView->list();
        for (int i = 0; i < list.rowCount(); ++i)
            seen << list.rowAt(i).columnText(1) + QStringLiteral(" icon ")
                        + QString::number(list.rowAt(i).smallIcon());
        return seen;
    }

    // Runs `inChooser` on the machine chooser once "Send to database" has opened it.
    void sendToDatabase(frmDRAVONBalancing *viewer, const std::function<void(frmDRAVON_DBTree *)> &inChooser)
    {
        // A zero timer runs on the next event-loop pass. ran is true after the click only if that
        // pass came while the chooser was open.
        bool ran = false;
        QTimer::singleShot(0, viewer, [&] {
            frmDRAVON_DBTree *chooser = viewer->chooser();
            ASSERT_TRUE(chooser && chooser->isVisible());
            ran = true;
            inChooser(chooser);
            // A chooser the script left open is given up.
            if (viewer->chooser() && viewer->chooser()->isVisible())
                viewer->chooser()->reject();
        });
        // The timer above acts on the chooser while this click is still being handled.
        WindowClicks::click(viewer->cmdSendDB);
        EXPECT_TRUE(ran);
    }

    // Clicks the plant node ("I" key), then the machine node ("M" key). Only the machine choice
    // sets MachineID and enables Send.
    void chooseMachine(frmDRAVON_DBTree *chooser, std::int32_t machine)
    {
        ASSERT_TRUE(WindowClicks::clickNode(chooser->tvTreeView, key('I', north)));
        ASSERT_TRUE(WindowClicks::clickNode(chooser->tvTreeView, key('M', machine)));
        EXPECT_EQ(chooser->MachineID(), machine);
        EXPECT_TRUE(chooser->Command1->isEnabled());
    }

    // Keeps the whole-day part of DateOf. Eight and HalfPastEight both give day 39512, the value
    // stored as NoteDate.
    static double day(std::int32_t time) { return std::floor(DateOf(time)); }
};

TEST_F(BalancingWindow, TheLabelAppearsAtTheFirstHandshakeAndReadsEveryFileIntoTheViewer)
{
    frmRouteTransfer *window = open();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->cmdShowBalancing->isVisible());
    EXPECT_TRUE(window->cmdShowBalancing->isEnabled());
    EXPECT_EQ(window->cmdShowBalancing->text(), "Show balancing");
    // Clears the handshake's requests, so the count below holds only the reading of the files.
    instrument->forgetRequests();

    clickLabel(window);
    frmDRAVONBalancing *viewer = frmDRAVONBalancing::loaded();
    ASSERT_TRUE(viewer);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->windowTitle(), "Dravon balancing data");
    // Twenty requests read both held files. The fault test below expects 20 + 2 when one file
    // needs three tries.
    EXPECT_EQ(instrument->requests().size(), 20);
    // The 3-point report first, then the one-plane one.
    EXPECT_EQ(rows(viewer), QStringList({"[2] icon 2", "[0] icon 1"}));
    const ListItems &list = viewer->lvListView->list();
    EXPECT_EQ(list.columns().value(0).header, "Date & Time");
    EXPECT_EQ(list.columns().value(1).header, "File ID");
    // Each row's main text is the date of its report, formatted by DateText.
    EXPECT_EQ(list.rowAt(0).text(), DateText(DateOf(Eight)));
    EXPECT_EQ(list.rowAt(1).text(), DateText(DateOf(HalfPastEight)));
    // The first report is shown and the commands are there.
    EXPECT_TRUE(viewer->RichTextBox1->Text().contains("(3-points balancing procedure)"));
    // With at least one report listed, all four commands are usable.
    for (QPushButton *b : {viewer->cmdSendDB, viewer->cmdSendWord, viewer->CmdPrint, viewer->cmdExit})
        EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
    // Reading returns the transfer window to its ready state, with the label usable again.
    EXPECT_EQ(window->statusText(), "Ready to transfer");
    EXPECT_TRUE(window->cmdShowBalancing->isEnabled());

    // A click on the other report shows it.
    ASSERT_TRUE(WindowClicks::clickRow(viewer->lvListView, list.rowAt(1).key()));
    EXPECT_TRUE(viewer->RichTextBox1->Text().contains("(Single plane balancing procedure)"));
    EXPECT_TRUE(viewer->RichTextBox1->Text().contains("Balancing speed: 1470  RPM"));

    // The viewer stays when the transfer window closes; the next reading refills it.
    WindowClicks::click(window->cmdExit);
    EXPECT_FALSE(frmRouteTransfer::loaded());
    EXPECT_EQ(frmDRAVONBalancing::loaded(), viewer);
    // With the one-plane file gone, the next reading must replace the list instead of adding to
    // it. Only "[2]" may remain.
    instrument->onePlaneFiles.clear();
    window = open();
    clickLabel(window);
    // The same viewer object is refilled, not a second one loaded.
    EXPECT_EQ(frmDRAVONBalancing::loaded(), viewer);
    EXPECT_EQ(rows(viewer), QStringList({"[2] icon 2"}));
    EXPECT_TRUE(viewer->RichTextBox1->Text().contains("(3-points balancing procedure)"));
}

TEST_F(BalancingWindow, WithoutAHandshakeTheLabelStaysHidden)
{
    // An empty version answer fails the handshake. The window then shows the critical "Start
    // DRAVON" prompt, and the label is never shown.
    instrument->versionDigits = "";
    prompts.expectMessage("Start DRAVON Instrument.\r\nSelect 'COMMUNICATION'menu\r\nPress 'Try "
                          "again' button  to continue...",
                          MsgButtons::OK, MsgIcon::Critical, 1, MsgResult::OK);
    frmRouteTransfer *window = open();
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->cmdShowBalancing->isVisible());
}

TEST_F(BalancingWindow, AnInstrumentWithoutFilesGivesAnEmptyViewerWithoutCommands)
{
    instrument->onePlaneFiles.clear();
    instrument->threePointFiles.clear();
    frmDRAVONBalancing *viewer = showBalancing();
    ASSERT_TRUE(viewer);
    // With no file read, the list and the report are empty. Only Exit stays usable.
    EXPECT_EQ(viewer->lvListView->list().rowCount(), 0);
    EXPECT_TRUE(viewer->RichTextBox1->Text().isEmpty());
    EXPECT_FALSE(viewer->cmdSendDB->isEnabled());
    EXPECT_FALSE(viewer->cmdSendWord->isEnabled());
    EXPECT_FALSE(viewer->CmdPrint->isEnabled());
    EXPECT_TRUE(viewer->cmdExit->isEnabled());
}

// A pulled cable, or an instrument that answers no file, is told and shows no viewer.
TEST_F(BalancingWindow, AFaultWhileReadingIsToldAndShowsNoViewer)
{
    // spoil runs after the window has opened, so the handshake succeeds and only the reading meets
    // the fault. message and status are what the failure must show.
    struct Case {
        const char *name;
        std::function<void()> spoil;
        const char *message;
        const char *status;
    };
    const Case cases[] = {
        {"cable pulled", [this] { faulty->add(34, 1, LinkFault::Unplugged); },
         "Communication error [TIMEOUT ERROR] with Dravon!\r\n"
         "The balancing files were not read (the one-plane balancing file 0 did not come).",
         "Awaiting connection"},
        {"no file answers", [this] {
             // Up to 30 requests of both read commands get no reply, so no file answers at all.
             for (const int command : {35, 34})
                 for (int n = 1; n <= 30; ++n)
                     faulty->add(command, n, LinkFault::NoReply);
         },
         "Communication error [TIMEOUT ERROR] with Dravon!\r\n"
         "The balancing files were not read (no file answered).",
         "Instrument not respond"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh instrument and converter per case, so the faults added in one case do not reach
        // the next.
        plugIn();
        frmRouteTransfer *window = open();
        ASSERT_TRUE(window);
        c.spoil();
        prompts.expectMessage(c.message, MsgButtons::OK, MsgIcon::Critical, 1, MsgResult::OK);
        clickLabel(window);
        // The failure message must have been shown before the window's state is checked.
        prompts.verifyDone();
        EXPECT_FALSE(frmDRAVONBalancing::loaded());
        EXPECT_EQ(window->statusText(), c.status);
        // After a failed reading the label stays disabled, but Exit still works and no transfer is
        // marked busy.
        EXPECT_FALSE(window->cmdShowBalancing->isEnabled());
        EXPECT_TRUE(window->cmdExit->isEnabled());
        EXPECT_FALSE(window->state().TransferBusy);
        // Closes the window, so the next case opens a new one on its new device.
        WindowClicks::click(window->cmdExit);
        ASSERT_FALSE(frmRouteTransfer::loaded());
    }
}

// A file that does not answer is passed over: the other files' reports are listed and the
// silent file is named beside them.
TEST_F(BalancingWindow, AFileThatDoesNotAnswerIsNamedBesideTheOtherReports)
{
    frmRouteTransfer *window = open();
    ASSERT_TRUE(window);
    instrument->forgetRequests();
    // Every try of the held 3-point file 2, the third file asked for.
    for (int n = 3; n <= 5; ++n)
        faulty->add(35, n, LinkFault::NoReply);
    // A partial reading uses the Exclamation icon instead of Critical, and the viewer still opens
    // with the files that did answer.
    prompts.expectMessage("Communication error [TIMEOUT ERROR] with Dravon!\r\n"
                          "These files did not answer and are not listed: 3-point balancing file 2.",
                          MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK);
    clickLabel(window);
    prompts.verifyDone();
    frmDRAVONBalancing *viewer = frmDRAVONBalancing::loaded();
    ASSERT_TRUE(viewer);
    // Only the one-plane file 0 is listed. The silent file 2 is left out.
    EXPECT_EQ(rows(viewer), QStringList({"[0] icon 1"}));
    // Every file was asked for, the silent one three times.
    EXPECT_EQ(instrument->requests().size(), 20 + 2);
    EXPECT_EQ(window->statusText(), "Ready to transfer");
    EXPECT_TRUE(window->cmdShowBalancing->isEnabled());
    EXPECT_FALSE(window->state().TransferBusy);
}

TEST_F(BalancingWindow, EscapeStopsTheReadingAndShowsNothing)
{
    frmRouteTransfer *window = open();
    ASSERT_TRUE(window);
    instrument->forgetRequests();
    bool busyMeanwhile = false;
    // This runs while the click's reading is in progress. It records that the window is busy with
    // only Abort usable, then presses Escape on Abort.
    QTimer::singleShot(0, window, [&] {
        busyMeanwhile = window->state().TransferBusy && !window->cmdShowBalancing->isEnabled()
                        && window->cmdAbort->isEnabled();
        QTest::keyClick(window->cmdAbort, Qt::Key_Escape);
    });
    clickLabel(window);
    EXPECT_TRUE(busyMeanwhile);
    // Fewer than the 20 requests of a full reading proves the reading stopped early.
    EXPECT_LT(instrument->requests().size(), 20);
    EXPECT_FALSE(frmDRAVONBalancing::loaded());
    EXPECT_EQ(window->statusText(), "Ready to transfer");
    EXPECT_TRUE(window->cmdShowBalancing->isEnabled());
    EXPECT_FALSE(window->state().TransferBusy);
}

TEST_F(BalancingWindow, AUserTemplateThatCannotServeIsToldBeforeTheInstrumentIsAsked)
{
    const QString folder = ProgramFolder::userDataFolder();
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile file(QDir(folder).filePath("Bal3_REPORT.rtf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The text is not RTF, so the template in the user data folder cannot serve. This must be
    // refused before any request goes to the instrument.
    file.write("plain words");
    file.close();
    frmRouteTransfer *window = open();
    instrument->forgetRequests();
    prompts.expectMessage("The balancing report template " + QDir::toNativeSeparators(file.fileName())
                              + " cannot be used: it is not an RTF document.",
                          MsgButtons::OK, MsgIcon::Critical, 1, MsgResult::OK);
    clickLabel(window);
    // No request at all: the template check comes before the reading.
    EXPECT_TRUE(instrument->requests().isEmpty());
    EXPECT_FALSE(frmDRAVONBalancing::loaded());
}

TEST_F(BalancingWindow, SendToDatabaseStoresTheReportAsTheNoteOfTheChosenMachineOnItsDay)
{
    frmDRAVONBalancing *viewer = showBalancing();
    ASSERT_TRUE(viewer);
    sendToDatabase(viewer, [this](frmDRAVON_DBTree *chooser) {
        // The chooser's captions are compared exactly as the form sets them, spelling included.
        EXPECT_EQ(chooser->windowTitle(), "Databses structure");
        EXPECT_EQ(chooser->Label1->text(), "Select the machine destination");
        EXPECT_EQ(chooser->Command1->text(), "Send");
        EXPECT_EQ(chooser->Command2->text(), "Cancel");
        // Nothing is chosen yet; a plant is no choice.
        EXPECT_FALSE(chooser->Command1->isEnabled());
        chooseMachine(chooser, pump);
        WindowClicks::click(chooser->Command1);
    });
    // One note, for the chosen machine. Its NoteDate is the report's whole day, not its time of
    // day.
    EXPECT_EQ(count("NotePad"), 1);
    EXPECT_EQ(value("SELECT MachineID FROM NotePad").toInt(), pump);
    EXPECT_DOUBLE_EQ(value("SELECT NoteDate FROM NotePad").toDouble(), day(Eight));
    // "Send" only hid the chooser.
    ASSERT_TRUE(viewer->chooser());
    EXPECT_FALSE(viewer->chooser()->isVisible());

    // The other report of the same day to the same machine, with the machine still chosen:
    // one note holding both, the first at the top.
    ASSERT_TRUE(WindowClicks::clickRow(viewer->lvListView, viewer->lvListView->list().rowAt(1).key()));
    sendToDatabase(viewer, [this](frmDRAVON_DBTree *chooser) {
        EXPECT_EQ(chooser->MachineID(), pump);
        WindowClicks::click(chooser->Command1);
    });
    // Same machine and same day, so the second report joins the existing note instead of adding a
    // row.
    EXPECT_EQ(count("NotePad"), 1);
    double noteDate = day(Eight);
    const std::optional<QString> note = modDatabase::GetNotes(*db, pump, noteDate);
    ASSERT_TRUE(note);
    // The stored note is RTF, so it is loaded into a RichTextBox to search its plain text.
    RichTextBox box;
    box.setTextRTF(*note);
    const QString text = box.Text();
    const qsizetype three = text.indexOf("(3-points balancing procedure)");
    const qsizetype one = text.indexOf("(Single plane balancing procedure)");
    EXPECT_GE(three, 0) << text.toStdString();
    // The three-point report is found before the one-plane one, so the note keeps the first report
    // at the top.
    EXPECT_GT(one, three) << text.toStdString();
}

TEST_F(BalancingWindow, ANoteTheDatabaseRefusesIsTold)
{
    // Every insert into NotePad aborts with this message. The expected prompt text joins it with
    // the driver's "Unable to fetch row".
    ASSERT_TRUE(db->exec("CREATE TRIGGER refuse_notes BEFORE INSERT ON NotePad "
                         "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END"));
    frmDRAVONBalancing *viewer = showBalancing();
    ASSERT_TRUE(viewer);
    prompts.expectMessage("The balancing report could not be stored as a note of the machine: "
                          "the disk is full Unable to fetch row",
                          MsgButtons::OK, MsgIcon::Critical, 1, MsgResult::OK);
    sendToDatabase(viewer, [this](frmDRAVON_DBTree *chooser) {
        chooseMachine(chooser, pump);
        WindowClicks::click(chooser->Command1);
    });
    // The refused insert left no note behind.
    EXPECT_EQ(count("NotePad"), 0);
}

TEST_F(BalancingWindow, GivingUpTheChooserStoresNothing)
{
    frmDRAVONBalancing *viewer = showBalancing();
    ASSERT_TRUE(viewer);
    // Four ways to leave the chooser. Each must close it without storing anything, Enter on the
    // tree included.
    enum class GiveUp { CancelButton, EnterKey, EscapeKey, CloseBox };
    for (const GiveUp way : {GiveUp::CancelButton, GiveUp::EnterKey, GiveUp::EscapeKey, GiveUp::CloseBox}) {
        SCOPED_TRACE(int(way));
        sendToDatabase(viewer, [&](frmDRAVON_DBTree *chooser) {
            chooseMachine(chooser, fan);
            switch (way) {
            case GiveUp::CancelButton: WindowClicks::click(chooser->Command2); break;
            case GiveUp::EnterKey: QTest::keyClick(chooser->tvTreeView, Qt::Key_Return); break;
            case GiveUp::EscapeKey: QTest::keyClick(chooser->tvTreeView, Qt::Key_Escape); break;
            case GiveUp::CloseBox: WindowClicks::closeWindow(chooser); break;
            }
            // The chooser must be hidden by each way before control comes back to the viewer.
            EXPECT_FALSE(chooser->isVisible());
        });
        EXPECT_EQ(count("NotePad"), 0);
        // The chooser is unloaded: the next one starts afresh.
        EXPECT_FALSE(viewer->chooser());
    }
}

TEST_F(BalancingWindow, SendToWordHandsTheReportOverWithoutAFileInTheProgramFolder)
{
    frmDRAVONBalancing *viewer = showBalancing();
    ASSERT_TRUE(viewer);
    // The program folder's files before the click, to prove afterwards that nothing was added.
    const QStringList before = QDir(ProgramFolder::path()).entryList(QDir::Files);
    WindowClicks::click(viewer->cmdSendWord);
    ASSERT_EQ(opened.size(), 1);
    // The opener recorded exactly one URL. It must name a readable local file holding the shown
    // report as RTF.
    QFile handed(opened.front().toLocalFile());
    ASSERT_TRUE(handed.open(QIODevice::ReadOnly)) << handed.fileName().toStdString();
    const QByteArray rtf = handed.readAll();
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_TRUE(rtf.contains("(3-points balancing procedure)"));
    EXPECT_EQ(QDir(ProgramFolder::path()).entryList(QDir::Files), before);
    // No Temp.rtf either, in addition to the unchanged file list.
    EXPECT_FALSE(QFile::exists(ProgramFolder::file("\\Temp.rtf")));
}

TEST_F(BalancingWindow, PrintWithoutAPrinterIsTold)
{
    // With a default printer, the no-printer message cannot be provoked, so the test is skipped.
    if (ProgramPrinter::printer())
        GTEST_SKIP() << "this machine has a default printer";
    frmDRAVONBalancing *viewer = showBalancing();
    ASSERT_TRUE(viewer);
    prompts.expectMessage("No printer is set up: the balancing report was not printed.",
                          MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK);
    WindowClicks::click(viewer->CmdPrint);
}

TEST_F(BalancingWindow, ExitUnloadsTheChooserAndTheViewer)
{
    frmDRAVONBalancing *viewer = showBalancing();
    ASSERT_TRUE(viewer);
    sendToDatabase(viewer, [this](frmDRAVON_DBTree *chooser) {
        chooseMachine(chooser, pump);
        WindowClicks::click(chooser->Command1);
    });
    // QPointer turns null when the chooser object is destroyed, which shows that it was unloaded
    // and not just hidden.
    QPointer<frmDRAVON_DBTree> chooser = viewer->chooser();
    ASSERT_TRUE(chooser);
    WindowClicks::click(viewer->cmdExit);
    // Lets deferred deletions run before checking that both windows are gone.
    UserEvents::settle();
    EXPECT_FALSE(chooser);
    EXPECT_FALSE(frmDRAVONBalancing::loaded());
}

TEST_F(BalancingWindow, TheArrowKeysChooseAMachineAsTheyMoveTheSelection)
{
    frmDRAVONBalancing *viewer = showBalancing();
    ASSERT_TRUE(viewer);
    sendToDatabase(viewer, [this](frmDRAVON_DBTree *chooser) {
        ASSERT_TRUE(WindowClicks::clickNode(chooser->tvTreeView, key('I', north)));
        // The plant is expanded, so the Down key can reach its machines.
        chooser->tvTreeView->tree().setExpanded(key('I', north), true);
        UserEvents::settle();
        // Down from the plant: its first machine (Fan comes first in the tree order).
        QTest::keyClick(chooser->tvTreeView, Qt::Key_Down);
        EXPECT_EQ(chooser->MachineID(), fan);
        EXPECT_TRUE(chooser->Command1->isEnabled());
        QTest::keyClick(chooser->tvTreeView, Qt::Key_Up);
        // Up goes back to the plant row. A plant is no choice, so MachineID becomes 0 and Send is
        // disabled.
        EXPECT_EQ(chooser->MachineID(), 0);
        EXPECT_FALSE(chooser->Command1->isEnabled());
        QTest::keyClick(chooser->tvTreeView, Qt::Key_Down);
        // Two steps down from the plant, past Fan, reach Pump.
        QTest::keyClick(chooser->tvTreeView, Qt::Key_Down);
        EXPECT_EQ(chooser->MachineID(), pump);
        WindowClicks::click(chooser->Command1);
    });
    EXPECT_EQ(value("SELECT MachineID FROM NotePad").toInt(), pump);
}

TEST_F(BalancingWindow, WithAFilterTheChooserOffersOnlyItsPlantsAndMachines)
{
    // A route named "Fans" holding only the fan under plant north becomes the active filter. The
    // chooser must offer nothing outside it.
    const std::int32_t filter = insert("Route", {{"RRName", "Fans"}, {"RRDir", 0}});
    std::int32_t plantEntry = 0;
    EXPECT_TRUE(modDatabase::AddMachineToRoute(*db, filter, fan, north, false, plantEntry, true));
    globals().ActiveFilterID = filter;
    globals().ActiveFilterName = "Fans";
    frmDRAVONBalancing *viewer = showBalancing();
    ASSERT_TRUE(viewer);
    sendToDatabase(viewer, [this](frmDRAVON_DBTree *chooser) {
        const KeyedTree &tree = chooser->tvTreeView->tree();
        // The tree's root "R" holds the plant north and nothing else.
        EXPECT_EQ(tree.children("R"), QStringList({key('I', north)}));
        ASSERT_TRUE(WindowClicks::clickNode(chooser->tvTreeView, key('I', north)));
        EXPECT_EQ(tree.children(key('I', north)), QStringList({key('M', fan)}));
        // Closed and opened again, the plant keeps its one machine.
        for (const Qt::Key step : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Right}) {
            QTest::keyClick(chooser->tvTreeView, step);
            // Right expands the plant and Left collapses it, so it is expanded after each Right
            // only.
            EXPECT_EQ(chooser->tvTreeView->isExpanded(key('I', north)), step == Qt::Key_Right);
        }
        // Expanding again must not add the plant's other machines, which are outside the filter.
        EXPECT_EQ(tree.children(key('I', north)), QStringList({key('M', fan)}));
        WindowClicks::closeWindow(chooser);
    });
    EXPECT_EQ(count("NotePad"), 0);
}

TEST_F(BalancingWindow, ClosingEveryWindowClosesTheViewer)
{
    // As when another database is opened: no report goes into a database it was not chosen for.
    frmDRAVONBalancing *viewer = showBalancing();
    ASSERT_TRUE(viewer);
    // UnloadChildForms succeeds, and after the deferred events run, the viewer is no longer
    // loaded.
    EXPECT_TRUE(modGeneral::UnloadChildForms());
    UserEvents::settle();
    EXPECT_FALSE(frmDRAVONBalancing::loaded());
}

} // namespace BalancingWindowTest
