/*
 * Tests the route transfer window against a fake instrument and a test database holding one route
 * with two machines. The window is opened the way the main window opens it, through the
 * frmMain.ShowTransfer_DR command. Each test drives the window's buttons, keys and lists with
 * simulated input. It then checks the status text, which buttons are enabled, the report messages
 * collected by the fixture, and the rows written to the Data and MEData tables. Some tests hold an
 * outside lock on the database file to check how failed reads are reported and retried. Others
 * inject link faults to check that a failed transfer returns the window to its connect state.
 */
#include "instrument/forms/frmRouteTransfer.h"
#include "instrument_window_fixture.h"
#include "platform/views/forms/list_items_view.h"
#include "platform/views/list_items.h"
#include "platform/system/settings.h"
#include "platform/sql/sql_connection.h"
#include "platform/windows/twips.h"
#include "routes/route_database.h"
#include "routes/forms/frmRouteEdit.h"
#include "routes/route_entries.h"
#include "routes/route_keys.h"
#include "shared/forms/locked_reads.h"
#include "shared/globals.h"
#include "reports/forms/frmPrintPreview.h"
#include "shell/startup_modal.h"
#include "support/file_lock_holder.h"
#include "support/user_events.h"
#include "support/window_clicks.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

namespace {

// The message expected whenever opening finds no converter attached; it is compared whole, so it
// must match the window's text exactly.
const QString ConnectionError = "USB CONECTION ERROR!\r\nConnect USB cable from DRAVON to PC.\r\n"
                                "Press 'Connect' button  to continue...";

// Builds on RouteDatabase's tables; SetUp adds the route, opens the main connection on the same
// file and installs the fake instrument, and TearDown undoes this in reverse order.
class RouteTransferWindowTest : public InstrumentWindowTest<RouteDatabase> {
protected:
    // Key of the route made in SetUp; the editor test turns it into the list key it expects to see
    // selected.
    std::int32_t route = 0;
    static constexpr std::int32_t RegisterId = 7;

    void SetUp() override
    {
        // The base SetUp runs first so that the tables exist before the route is inserted.
        RouteDatabase::SetUp();
        route = insert("Route", {{"RRName", "Monday round"}, {"RRDir", 1}});
        std::int32_t plantEntry = 0;
        // Adds pump and fan under north to the route; the counts checked later come from these two
        // machines.
        EXPECT_TRUE(modDatabase::AddMachineToRoute(*db, route, pump, north, false, plantEntry, true));
        EXPECT_TRUE(modDatabase::AddMachineToRoute(*db, route, fan, north, false, plantEntry, true));
        QString error;
        // The window reads through globals().MainConnection, so it is opened on the fixture's own
        // database file; the assert stops the test with the error text if opening fails.
        globals().MainConnection = SqlConnection::openSqlite(db->connectionText(), &error);
        ASSERT_TRUE(globals().MainConnection) << error.toStdString();
        globals().ServerConnected = true;
        globals().ActiveRegisterID = RegisterId;
        globals().ActiveDatabaseName = "Plant database";
        // The globals above are all set before the instrument is installed and before any test
        // opens the window.
        installInstrument();
    }

    void TearDown() override
    {
        // The instrument is removed before the base TearDown, the reverse of the order in SetUp.
        removeInstrument();
        RouteDatabase::TearDown();
    }

    // Opens the window through the main window's command and returns the one loaded instance, or
    // null if the command made none.
    frmRouteTransfer *open()
    {
        EXPECT_TRUE(main->run("frmMain.ShowTransfer_DR", "butRouteDR"));
        return frmRouteTransfer::loaded();
    }

    // Enabled state of eight buttons in a fixed order; the defaulted == lets a whole state be
    // compared in one check.
    struct Controls {
        bool open, tryAgain, abort, clock, load, details, unload, exit;
        bool operator==(const Controls &) const = default;
    };
    static Controls controls(frmRouteTransfer &w)
    {
        return {w.cmdOpen->isEnabled(),        w.cmdTryAgain->isEnabled(),
                w.cmdAbort->isEnabled(),       w.CmdSincroClock->isEnabled(),
                w.CmdLoad->isEnabled(),        w.Command1->isEnabled(),
                w.cmdUnLoad->isEnabled(),      w.cmdExit->isEnabled()};
    }
    // NoUsb leaves only Connect and Exit enabled; Connected enables everything except Connect, Try
    // again and Abort.
    static constexpr Controls NoUsb{true, false, false, false, false, false, false, true};
    static constexpr Controls Connected{false, false, false, true, true, true, true, true};
    static constexpr Controls NoInstrument{false, true, false, false, false, false, false, true};
};

} // namespace

TEST_F(RouteTransferWindowTest, WithoutAConverterTheWindowWaitsForTheCable)
{
    // With no converter attached, opening shows ConnectionError, which the prompts fixture answers
    // with OK once.
    instrument->attached = 0;
    prompts.expectMessage(ConnectionError, MsgButtons::OK, MsgIcon::Critical, 1, MsgResult::OK);
    frmRouteTransfer *window = open();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->statusText(), "USB connetion fail");
    // Differs from NoUsb in that Load and Details are still enabled after this failed open.
    EXPECT_EQ(controls(*window), (Controls{true, false, false, false, true, true, false, true}));
    EXPECT_EQ(window->windowTitle(), "Transfer from Dravon");

    // With the cable in, Connect connects.
    instrument->attached = 1;
    WindowClicks::press(window->cmdOpen);
    EXPECT_EQ(window->statusText(), "Ready to transfer");
    EXPECT_EQ(controls(*window), Connected);
}

TEST_F(RouteTransferWindowTest, OpeningConnectsAndShowsTheRoutes)
{
    frmRouteTransfer *window = open();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->statusText(), "Ready to transfer");
    EXPECT_EQ(controls(*window), Connected);
    // The route line reads "(none)" because nothing has been loaded into the instrument yet.
    EXPECT_EQ(window->displayLines(),
              QStringList({"Serial no.: 123", "Version: 4.18", "Route: (none)"}));
    EXPECT_EQ(window->lvListRoute->list().rowCount(), 1);
    // The two machines give 4 + 1 + 1 = 6 measurements, the same 6 that RouteMeasurementCount
    // returns.
    EXPECT_EQ(window->infoText(), "Machines to measure :2\n\nVibration measurements :4\n"
                                  "Temeprature measurement :1\nSpeed measurement :1");
    EXPECT_EQ(window->RouteMeasurementCount(), 6);
    // The serial shown as 123 is saved to settings in this longer stored form.
    EXPECT_EQ(Settings::GetSetting("Tavrel", "Dravon", "Serial_no"), "DR000123");
    // A second command brings the same window to the front.
    EXPECT_TRUE(main->run("frmMain.ShowTransfer_DR", "butRouteDR"));
    EXPECT_EQ(frmRouteTransfer::loaded(), window);
    // Still 1 open: the second command reused the window without connecting again.
    EXPECT_EQ(instrument->opens, 1);
}

TEST_F(RouteTransferWindowTest, AnInstrumentThatDoesNotAnswerLeavesTryAgain)
{
    // An empty version answer makes the instrument look unresponsive, which leaves Try again
    // enabled.
    instrument->versionDigits = "";
    prompts.expectMessage("Start DRAVON Instrument.\r\nSelect 'COMMUNICATION'menu\r\nPress 'Try "
                          "again' button  to continue...",
                          MsgButtons::OK, MsgIcon::Critical, 1, MsgResult::OK);
    frmRouteTransfer *window = open();
    EXPECT_EQ(window->statusText(), "Instrument not respond");
    EXPECT_EQ(controls(*window), (Controls{false, true, false, false, true, true, false, true}));
    // Restoring the version answer lets Try again reach the Connected state.
    instrument->versionDigits = "418";
    WindowClicks::press(window->cmdTryAgain);
    EXPECT_EQ(controls(*window), Connected);
}

TEST_F(RouteTransferWindowTest, ARouteIsLoadedMeasuredAndUnloadedThroughTheWindow)
{
    frmRouteTransfer *window = open();
    WindowClicks::press(window->CmdLoad);
    ASSERT_EQ(reports.size(), 1);
    // The total of 6 records equals the route's 6 measurements.
    EXPECT_TRUE(reports.back().endsWith("Route successfully loaded!\r\n\r\nTotal record no. 6"))
        << reports.back().toStdString();
    EXPECT_EQ(window->displayLines().value(2), "Route: Monday round");
    EXPECT_EQ(window->displayLines().value(3), "6 / 0");
    EXPECT_EQ(controls(*window), Connected);
    EXPECT_EQ(window->statusText(), "Ready to transfer");

    // Marks the loaded route as measured in the fake instrument so that the unload has data to
    // bring back.
    instrument->measureRoute(1000000000);
    window->cmdTryAgain->setEnabled(false);
    // The header is read again as the user reconnects.
    window->Connect2DRAVON();
    WindowClicks::press(window->cmdUnLoad);
    ASSERT_EQ(reports.size(), 2);
    EXPECT_TRUE(reports.back().endsWith("Route successfully unloaded!")) << reports.back().toStdString();
    // 4 Data rows plus 2 MEData rows make 6, the same as the loaded measurement count.
    EXPECT_EQ(count("Data"), 4);
    EXPECT_EQ(count("MEData"), 2);
    // The newest TransDate written matches the window's TransferDate.
    EXPECT_DOUBLE_EQ(value("SELECT MAX(TransDate) FROM Data").toDouble(), window->TransferDate());
    EXPECT_EQ(controls(*window), Connected);
    EXPECT_FALSE(window->state().TransferBusy);
}

// Another program held the database locked when the route was chosen: its items could not be
// read, and Load says that the database is locked rather than that the route has no measuring
// point. Once the lock is gone, Load reads the route again and loads it.
TEST_F(RouteTransferWindowTest, ARouteChosenWhileTheDatabaseWasLockedIsReadAgainByLoad)
{
    showMain();
    frmRouteTransfer *window = open();
    ASSERT_TRUE(window);
    Connection &database = *globals().MainConnection;
    // A 50 ms SQLite busy timeout makes a read against the held lock fail quickly instead of
    // waiting.
    ASSERT_TRUE(database.execDirect("PRAGMA busy_timeout = 50"));
    FileLockHolder otherProgram;
    ASSERT_EQ(otherProgram.lockDatabase(database.connectionText()), QString());
    // Choosing the first route while the lock is held makes its item read fail, so the count below
    // is 0.
    ASSERT_TRUE(WindowClicks::clickRow(window->lvListRoute, window->lvListRoute->list().keys().value(0)));
    EXPECT_EQ(window->RouteMeasurementCount(), 0);
    // The route's details say why they are missing, rather than count a route without machines.
    const QString locked = SqlConnection::LockedText(QDir::toNativeSeparators(database.connectionText()));
    EXPECT_EQ(LockedReads::NoteOver(*window->tvRoute), locked);
    EXPECT_EQ(window->tvRoute->tree().count(), 0);
    EXPECT_EQ(window->infoText(), QString());
    // Clears recorded requests so that the check after Load sees only what Load sent.
    instrument->forgetRequests();

    WindowClicks::press(window->CmdLoad);
    EXPECT_EQ(reports, QStringList{SqlConnection::LockedText(
                           QDir::toNativeSeparators(database.connectionText()))});
    // Load stops at the locked read and sends nothing to the instrument.
    EXPECT_TRUE(instrument->commandsReceived().isEmpty());

    ASSERT_TRUE(otherProgram.release());
    // With the lock released, Load reads the route again, so the count becomes 6 and the lock note
    // is removed.
    WindowClicks::press(window->CmdLoad);
    ASSERT_EQ(reports.size(), 2);
    EXPECT_TRUE(reports.back().endsWith("Route successfully loaded!\r\n\r\nTotal record no. 6"))
        << reports.back().toStdString();
    EXPECT_EQ(window->RouteMeasurementCount(), 6);
    EXPECT_EQ(LockedReads::NoteOver(*window->tvRoute), QString());
}

// Opened while another program holds the database locked, the window connects to the instrument
// and says over its route list that the database is locked, rather than list no route; the first
// click in the window once the lock is gone lists the routes and shows the first.
TEST_F(RouteTransferWindowTest, ARouteListTheLockKeptBackSaysSoAndShowsAtTheNextClick)
{
    showMain();
    Connection &database = *globals().MainConnection;
    ASSERT_TRUE(database.execDirect("PRAGMA busy_timeout = 50"));
    FileLockHolder otherProgram;
    ASSERT_EQ(otherProgram.lockDatabase(database.connectionText()), QString());
    frmRouteTransfer *window = open();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->statusText(), "Ready to transfer");
    // The locked read leaves the list empty and puts the lock note over it in place of an empty
    // list.
    EXPECT_EQ(window->lvListRoute->list().rowCount(), 0);
    EXPECT_EQ(LockedReads::NoteOver(*window->lvListRoute),
              SqlConnection::LockedText(QDir::toNativeSeparators(database.connectionText())));
    EXPECT_FALSE(window->CmdLoad->isEnabled());

    ASSERT_TRUE(otherProgram.release());
    // Lets pending events run so that the click reaches the list viewport.
    UserEvents::settle();
    UserEvents::click(window->lvListRoute->viewport(), QPoint(5, 5));
    EXPECT_EQ(LockedReads::NoteOver(*window->lvListRoute), QString());
    EXPECT_EQ(window->lvListRoute->list().rowCount(), 1);
    EXPECT_EQ(window->RouteMeasurementCount(), 6);
    EXPECT_EQ(controls(*window), Connected);
}

// An instrument that holds no route: the unload says so, rather than asking whether the route
// is for this database, asks the instrument nothing and leaves the window ready.
TEST_F(RouteTransferWindowTest, AnUnloadFromAnInstrumentWithoutARouteSaysThatItHoldsNone)
{
    frmRouteTransfer *window = open();
    ASSERT_TRUE(window);
    ASSERT_EQ(window->displayLines().value(2), "Route: (none)");
    pressUnloadWithoutRoute(window->cmdUnLoad);
    EXPECT_EQ(window->statusText(), "Ready to transfer");
    EXPECT_EQ(controls(*window), Connected);
}

TEST_F(RouteTransferWindowTest, APulledCableLeavesTheWindowReadyToConnectAgain)
{
    frmRouteTransfer *window = open();
    WindowClicks::press(window->CmdLoad);
    instrument->measureRoute(1000000000);
    window->Connect2DRAVON();
    // Injects an unplugged cable into the link partway through the unload that follows.
    faulty->add(21, 4, LinkFault::Unplugged);
    WindowClicks::press(window->cmdUnLoad);
    ASSERT_EQ(reports.size(), 2);
    EXPECT_TRUE(reports.back().startsWith("Communication error [TIMEOUT ERROR] with Dravon!"));
    // Only 3 of the 4 Data rows are written before the fault stops the unload.
    EXPECT_EQ(count("Data"), 3);
    EXPECT_EQ(controls(*window), NoUsb);
    EXPECT_EQ(window->statusText(), "Awaiting connection");
    // After the failure, the fake instrument and the faulty link are not both still open.
    EXPECT_FALSE(instrument->isOpen() && faulty->isOpen());
}

TEST_F(RouteTransferWindowTest, TheWindowDoesNotCloseWhileATransferRuns)
{
    frmRouteTransfer *window = open();
    showMain();
    auto *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget());
    ASSERT_TRUE(frame);
    bool stillThere = false;
    // Runs while the first Load is still in progress: the frame close is refused, and the second
    // Load click is ignored, so only one report arrives.
    QTimer::singleShot(0, [&] {
        frame->close();
        stillThere = frmRouteTransfer::loaded() != nullptr;
        // A second click on Load while the first load waits does nothing.
        QTest::mouseClick(window->CmdLoad, Qt::LeftButton);
    });
    WindowClicks::press(window->CmdLoad);
    EXPECT_TRUE(stillThere);
    EXPECT_EQ(reports.size(), 1);
    EXPECT_EQ(instrument->lastLoadEndStatus, 0);
    // Exit does close the window once no transfer runs, and closes the link with it.
    WindowClicks::press(window->cmdExit);
    EXPECT_FALSE(frmRouteTransfer::loaded());
    EXPECT_FALSE(faulty->isOpen());
}

TEST_F(RouteTransferWindowTest, EscapeRequestsAStopAndAnyOtherKeyWithdrawsIt)
{
    frmRouteTransfer *window = open();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    // Escape sent to the route list sets AbortRequested; any other key sent after it clears the
    // request again.
    QCoreApplication::sendEvent(window->lvListRoute, &escape);
    EXPECT_TRUE(window->state().AbortRequested);
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(window->lvListRoute, &other);
    EXPECT_FALSE(window->state().AbortRequested);
}

TEST_F(RouteTransferWindowTest, DetailsWidenAndNarrowTheWindow)
{
    frmRouteTransfer *window = open();
    WindowClicks::press(window->Command1);
    // Widths are set in twips and converted to pixels: 11385 with details shown, 7620 with them
    // hidden.
    EXPECT_EQ(window->width(), Twips::pixelsX(11385));
    EXPECT_EQ(window->Command1->text(), "Hide details");
    WindowClicks::press(window->Command1);
    EXPECT_EQ(window->width(), Twips::pixelsX(7620));
    EXPECT_EQ(window->Command1->text(), "Show details");
}

// Both captions of the details button show whole inside its frame: the button is as wide as
// the longer needs, keeps its designed right edge and stays inside the narrow window.
TEST_F(RouteTransferWindowTest, TheDetailsButtonShowsEachCaptionWhole)
{
    frmRouteTransfer *window = open();
    QPushButton *button = window->Command1;
    QStyle *style = button->style();
    // The space the button needs around its caption: the style's button margin plus a frame width
    // on each side.
    const int frame = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button)
                      + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    // Right edge of the button's designed rectangle, converted from twips.
    const int right = Twips::toPixels(6540, 2100, 945, 480).right();
    for (const char *caption : {"Hide details", "Show details"}) {
        SCOPED_TRACE(caption);
        // Each press swaps the caption, so the first press shows "Hide details" and the second
        // "Show details".
        WindowClicks::press(button);
        ASSERT_EQ(button->text(), caption);
        EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text()) + frame);
        EXPECT_EQ(button->geometry().right(), right);
        // The button must not overlap Load, even at the width its longer caption needs.
        EXPECT_GE(button->x(), window->CmdLoad->geometry().right());
    }
}

TEST_F(RouteTransferWindowTest, TheClockIsSetToThePcClock)
{
    frmRouteTransfer *window = open();
    WindowClicks::press(window->CmdSincroClock);
    ASSERT_TRUE(instrument->clockSetTo);
    EXPECT_TRUE(window->CmdSincroClock->isEnabled());

    // No reply on steps 2 to 4 makes the next clock setting fail, which drops the window to NoUsb.
    for (int k = 2; k <= 4; ++k)
        faulty->add(28, k, LinkFault::NoReply);
    WindowClicks::press(window->CmdSincroClock);
    EXPECT_EQ(controls(*window), NoUsb);
}

TEST_F(RouteTransferWindowTest, AMissingConverterLibraryIsToldAndEndsTheProgram)
{
    instrument->libraryMissing = true;
    QList<int> exitCodes;
    // Records the exit code in place of ending the process, so the test can check that 1 was
    // passed.
    globals().Hooks.EndProgram = [&exitCodes](int code) { exitCodes << code; };
    prompts.expectMessage("Missing file DRAVON.DLL!\r\nPlease install first DRAVON drivers.\r\n"
                          "Route transfering aborted.",
                          MsgButtons::OK, MsgIcon::Critical, 1, MsgResult::OK);
    frmRouteTransfer *window = open();
    EXPECT_EQ(controls(*window).open, true);
    EXPECT_EQ(window->statusText(), "Awaiting connection");
    EXPECT_EQ(exitCodes, QList<int>{1});
}

// The program's simulated mode: the environment variable puts the simulated instrument in place
// of the converter, and a route loaded into it comes back measured.
TEST_F(RouteTransferWindowTest, TheSimulatedModeLoadsMeasuresAndUnloads)
{
    // Removing the fake and setting the variable makes opening use the simulated instrument; the
    // variable is unset right after so that later tests are unaffected.
    InstrumentDevice::install(nullptr);
    qputenv(InstrumentDevice::SimulatedVariable, "1");
    frmRouteTransfer *window = open();
    qunsetenv(InstrumentDevice::SimulatedVariable);
    EXPECT_EQ(window->statusText(), "Ready to transfer");
    WindowClicks::press(window->CmdLoad);
    EXPECT_EQ(window->state().RouteMeasuredCount, 6);
    WindowClicks::press(window->cmdUnLoad);
    ASSERT_EQ(reports.size(), 2);
    EXPECT_TRUE(reports.back().endsWith("Route successfully unloaded!")) << reports.back().toStdString();
    EXPECT_EQ(count("Data"), 4);
    EXPECT_EQ(count("MEData"), 2);
}

TEST_F(RouteTransferWindowTest, AColumnClickSortsDescendingFirstThenAscending)
{
    // Two more routes, so that the sort order of three names can be checked.
    insert("Route", {{"RRName", "Abbey"}, {"RRDir", 1}});
    insert("Route", {{"RRName", "Zeal"}, {"RRDir", 2}});
    frmRouteTransfer *window = open();
    const auto names = [window] {
        QStringList texts;
        for (const QString &key : window->lvListRoute->list().keys())
            texts << window->lvListRoute->list().row(key).text();
        return texts;
    };
    showMain();
    ASSERT_TRUE(WindowClicks::clickHeader(window->lvListRoute, 0));
    // The first header click sorts descending: Z before M before A.
    EXPECT_EQ(names(), QStringList({"Zeal", "Monday round", "Abbey"}));
    ASSERT_TRUE(WindowClicks::clickHeader(window->lvListRoute, 0));
    EXPECT_EQ(names(), QStringList({"Abbey", "Monday round", "Zeal"}));
}

TEST_F(RouteTransferWindowTest, ADatabaseWithoutRoutesOffersNoLoad)
{
    // With no routes, Load and Details are disabled, but Unload stays enabled.
    ASSERT_TRUE(db->exec("DELETE FROM Route"));
    frmRouteTransfer *window = open();
    EXPECT_EQ(window->lvListRoute->list().rowCount(), 0);
    EXPECT_FALSE(window->CmdLoad->isEnabled());
    EXPECT_FALSE(window->Command1->isEnabled());
    EXPECT_TRUE(window->cmdUnLoad->isEnabled());
}

TEST_F(RouteTransferWindowTest, ALoadWithoutAConnectionFailsIntoTheNoUsbState)
{
    instrument->attached = 0;
    prompts.expectMessage(ConnectionError, MsgButtons::OK, MsgIcon::Critical, 1, MsgResult::OK);
    frmRouteTransfer *window = open();
    ASSERT_TRUE(window->CmdLoad->isEnabled());
    WindowClicks::press(window->CmdLoad);
    EXPECT_EQ(reports, QStringList({"Communication error [TIMEOUT ERROR] with Dravon!\r\n\r\n"
                                    "Route not transferred!\r\nTry again!"}));
    EXPECT_EQ(controls(*window), NoUsb);
    EXPECT_FALSE(window->state().TransferBusy);
    // The failed Load sent no request to the instrument.
    EXPECT_TRUE(instrument->requests().isEmpty());
}

TEST_F(RouteTransferWindowTest, ADoubleClickedRouteOpensInTheRouteEditorOfTheSameMainWindow)
{
    frmRouteTransfer *window = open();
    ASSERT_TRUE(window);
    ListItems &routes = window->lvListRoute->list();
    ASSERT_EQ(routes.rowCount(), 1);
    // Shows the main window and lets events settle so that the double click lands on the first
    // row.
    main->ownerWindow().show();
    UserEvents::settle();
    ASSERT_TRUE(UserEvents::doubleClick(window->lvListRoute,
                                        window->lvListRoute->model()->index(0, 0)));

    frmRouteEdit *editor = frmRouteEdit::loaded();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->routeList().selectedKeys(), QStringList({RouteKeys::MakeListKey(route)}));
    auto *frame = qobject_cast<QMdiSubWindow *>(editor->parentWidget());
    ASSERT_TRUE(frame);
    // The editor opens in the same MDI area as the transfer window.
    EXPECT_EQ(frame->mdiArea(), &main->childArea());
    frame->close();
    // Resets the editor's state so that later tests start without it.
    frmRouteEdit::ResetState();
}

TEST_F(RouteTransferWindowTest, ClosingWithTheAutomaticReportShowsTheReportOfItsUnloads)
{
    frmRouteTransfer *window = open();
    WindowClicks::press(window->CmdLoad);
    instrument->measureRoute(1000000000);
    window->Connect2DRAVON();
    WindowClicks::press(window->cmdUnLoad);
    ASSERT_EQ(count("Data"), 4);

    // With the automatic report checked, closing the frame shows a print preview, which the
    // handler rejects; the window still closes afterwards.
    window->ckAutoReport->setChecked(true);
    bool shown = false;
    whenModalShown<frmPrintPreview>([&shown](frmPrintPreview &preview) {
        shown = true;
        preview.reject();
    });
    auto *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget());
    ASSERT_TRUE(frame);
    frame->close();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(frmRouteTransfer::loaded());
}
