/*
 * Drives whole route loads from the database to a simulated instrument and checks the commands
 * sent, the records written, the reports and the window states. TransferFixture supplies load(),
 * routeItems(), the simulated instrument, the fault injector faulty(), the recording view and the
 * shared transfer state. Each test calls load() and then inspects what the instrument received and
 * what the view was shown. Faults are keyed by command number and by its occurrence, with retries
 * counted as further occurrences. Looping tests call TearDown() and SetUp() between cases so that
 * faults, logged requests and view output from one case cannot reach the next.
 */
#include "instrument/link/instrument_values.h"
#include "instrument/route_load_record.h"
#include "transfer_fixture.h"

#include <QDir>

using namespace RouteLoad;
using modDRAVONTransfer::ReadInteger;
using modDRAVONTransfer::ReadLong;

namespace {

class RouteLoadTest : public TransferFixture {
protected:
    // The instrument's request log is kept in order, so the retries of one record appear as
    // separate entries here.
    QList<SimulatedInstrument::Request> requestsOf(int command)
    {
        QList<SimulatedInstrument::Request> out;
        for (const auto &r : instrument().requests())
            if (r.command == command)
                out << r;
        return out;
    }
    // A fresh database and instrument, the instrument holding a route of its own.
    void startOverWithOldRoute()
    {
        // TearDown comes before SetUp so the previous database and instrument are released before
        // new ones are made. The old route name then shows whether a failed load touched the
        // instrument's route.
        TearDown();
        SetUp();
        instrument().route.hasRoute = true;
        instrument().route.name = "Old round";
    }
};

// This is the report expected when a write to the link fails, whichever step it hits.
const QString Failed347 = "Communication error [TIMEOUT ERROR] with Dravon!\r\n\r\n"
                          "Route not transferred!\r\nTry again!";

} // namespace

TEST_F(RouteLoadTest, TheRouteTreeGivesItsIncludedItemsInRouteOrder)
{
    // The route order is the three pump directions, the bearing temperature point, the shaft speed
    // point, and then fan H. Clearing RDSpBoolean or RPSpBoolean drops that item and leaves the
    // rest in their order.
    const QList<RouteItem> expected{{'D', pumpV}, {'D', pumpH}, {'D', pumpA},
                                    {'T', bearing}, {'Z', shaft}, {'D', fanH}};
    EXPECT_EQ(routeItems(), expected);
    run("UPDATE RDirection SET RDSpBoolean = 0 WHERE DirectionID = ?", {pumpH});
    run("UPDATE RPoint SET RPSpBoolean = 0 WHERE PointID = ?", {shaft});
    const QList<RouteItem> fewer{{'D', pumpV}, {'D', pumpA}, {'T', bearing}, {'D', fanH}};
    EXPECT_EQ(routeItems(), fewer);
}

TEST_F(RouteLoadTest, AWholeLoadSendsBeginRecordsAndEnd)
{
    const LoadOutcome outcome = load();
    EXPECT_EQ(outcome.end, LoadEnd::Loaded);
    // Seven acknowledgements for six items: the header record is sent at address 0, followed by
    // one record per item.
    EXPECT_EQ(outcome.acknowledged, 7);
    EXPECT_EQ(instrument().commandsReceived(),
              QList<int>({26, 22, 22, 22, 22, 22, 22, 22, 27, 23}));
    // The first command carries the item count, 6, and not the record count, 7.
    EXPECT_EQ(ReadInteger(requestsOf(26).front().data, 0), 6);
    // Each record goes to the address equal to its index, 0 to 6, and also holds that index at
    // offset 0 of its data.
    for (int i = 0; i <= 6; ++i) {
        EXPECT_EQ(requestsOf(22).at(i).address, i);
        EXPECT_EQ(requestsOf(22).at(i).data.size(), 242);
        EXPECT_EQ(ReadInteger(requestsOf(22).at(i).data, 0), i);
    }
    // The closing command is sent with status 0 after a clean run.
    EXPECT_EQ(requestsOf(27).front().status, 0);
    ASSERT_EQ(view.reports.size(), 1);
    EXPECT_TRUE(view.reports.front().startsWith("Time of execution 0.5"))
        << view.reports.front().toStdString();
    EXPECT_TRUE(view.reports.front().endsWith(
        "Route successfully loaded!\r\n\r\nTotal record no. 6"));
    // The route header was read again.
    EXPECT_EQ(state.RouteDatabaseID, RegisterId);
    EXPECT_EQ(state.RouteRecordCount, 6);
    EXPECT_EQ(state.InstrumentRouteName, "Monday round");
    EXPECT_EQ(view.states, QStringList({"Busy", "Ready"}));
    EXPECT_FALSE(state.TransferBusy);
    EXPECT_FALSE(view.waitCursor);
    // Progress: 0 to 50 % while collecting, 50 to 100 % while sending, from the right.
    EXPECT_EQ(view.progress.front(), "0.000 Preparing route definition <");
    EXPECT_TRUE(view.progress.contains("1.000 Sending route definition to DRAVON <"));
    EXPECT_EQ(view.progress.back(), "0.000 *");
}

TEST_F(RouteLoadTest, TheItemsAreNumberedAndNamedAsTheInstrumentWantsThem)
{
    EXPECT_EQ(load().end, LoadEnd::Loaded);
    const QList<QByteArray> records = instrument().route.loadRecords;
    ASSERT_EQ(records.size(), 7);
    const QByteArray header = records.at(0);
    // Header layout: database id at 2, database name at 6, route id at 22, route name at 26, item
    // count at 42. The item fields at 46, 66 and 84 are left as '?'.
    EXPECT_EQ(ReadLong(header, 2), RegisterId);
    EXPECT_EQ(header.mid(6, 16), QByteArray("Plant database ?"));
    EXPECT_EQ(ReadLong(header, 22), route);
    EXPECT_EQ(header.mid(26, 16), QByteArray("Monday round   ?"));
    EXPECT_EQ(ReadLong(header, 42), 6);
    EXPECT_EQ(header.mid(46, 16), QByteArray(16, '?'));
    EXPECT_EQ(header.mid(66, 16), QByteArray(16, '?'));
    EXPECT_EQ(header.mid(84, 5), QByteArray(5, '?'));
    EXPECT_EQ(header.mid(234, 8), QByteArray::fromHex("0000022323233f00"));
    // Index 5 is the shaft speed point, because the header takes index 0. The item id is at 62,
    // the unit at 82 and the mask at 83, with the same values PointItem gives for speed (16) and
    // temperature (8).
    const QByteArray speed = records.at(5);
    EXPECT_EQ(ReadLong(speed, 62), shaft);
    EXPECT_EQ(speed.mid(66, 16), QByteArray("Use speed Senso?"));
    EXPECT_EQ(std::uint8_t(speed[82]), 27);
    EXPECT_EQ(std::uint8_t(speed[83]), 16);
    const QByteArray temperature = records.at(4);
    EXPECT_EQ(std::uint8_t(temperature[82]), 25);
    EXPECT_EQ(std::uint8_t(temperature[83]), 8);
    EXPECT_EQ(temperature.mid(66, 16), QByteArray("Use IR Sensor  ?"));
}

TEST_F(RouteLoadTest, EmptyAndOneItemRoutesAreRefusedWithoutACommand)
{
    // Both lists are refused before any request is sent, each with its own report, and the view
    // goes Busy then Ready once per attempt.
    EXPECT_EQ(load({}).end, LoadEnd::NotStarted);
    EXPECT_EQ(load({{'D', pumpV}}).end, LoadEnd::NotStarted);
    EXPECT_TRUE(instrument().requests().isEmpty());
    EXPECT_EQ(view.reports,
              QStringList({"The route not have any measuring point!\r\n\r\nRoute not "
                           "transferred!\r\nPlease add direction!",
                           "This Route have only one measurement and can't be loaded!"}));
    EXPECT_EQ(view.states, QStringList({"Busy", "Ready", "Busy", "Ready"}));
}

TEST_F(RouteLoadTest, AMeasuredRouteOfADatabaseIsReplacedOnlyOnYes)
{
    state.RouteMeasuredCount = 3;
    state.RouteDatabaseID = 0;
    // With database id 0 no question is asked even though measured records exist. With id 9 the
    // prompt is answered No, so nothing is sent.
    EXPECT_EQ(load().end, LoadEnd::Loaded);   // no question for database 0

    state.RouteMeasuredCount = 3;
    state.RouteDatabaseID = 9;
    instrument().forgetRequests();
    prompts.expectMessage("Old Dravon route measurements will be deleted!\r\n\r\nWould you like "
                          "to proceed anyway?",
                          MsgButtons::YesNo, MsgIcon::Question, 1, MsgResult::No);
    EXPECT_EQ(load().end, LoadEnd::NotStarted);
    EXPECT_TRUE(instrument().requests().isEmpty());
}

TEST_F(RouteLoadTest, ARouteOfMoreThan999ItemsIsCutOnlyWhenTheUserAgrees)
{
    QList<RouteItem> many;
    // 1200 alternating items exceed the 999 limit. Declining sends nothing. Accepting sends the
    // header plus 999 item records, giving 1000 acknowledgements and 999 at header offset 42.
    for (int i = 0; i < 1200; ++i)
        many << RouteItem{'D', i % 2 ? pumpV : fanH};
    view.answerQuestion = false;
    EXPECT_EQ(load(many).end, LoadEnd::NotStarted);
    EXPECT_TRUE(instrument().requests().isEmpty());
    EXPECT_EQ(view.questions,
              QStringList({"Route too big. Only first 999 records will be transfered! | Do you "
                           "want proceed anyway?"}));

    view.answerQuestion = true;
    const LoadOutcome outcome = load(many);
    EXPECT_EQ(outcome.end, LoadEnd::Loaded);
    EXPECT_EQ(outcome.acknowledged, 1000);
    EXPECT_EQ(ReadLong(instrument().route.loadRecords.front(), 42), 999);
    EXPECT_TRUE(outcome.report.endsWith("Total record no. 999"));
}

// The route is read from the database before the instrument hears of the load: a stop while
// reading leaves the instrument's route as it was.
TEST_F(RouteLoadTest, AStopWhileReadingTheDatabaseSendsNothing)
{
    instrument().route.hasRoute = true;
    instrument().route.name = "Old round";
    int events = 0;
    // The fifth event poll raises the stop. Since no command reaches the instrument, this stop
    // falls while items are still being read.
    view.onEvents = [&] {
        if (++events == 5)
            state.AbortRequested = true;
    };
    const LoadOutcome outcome = load();
    EXPECT_EQ(outcome.end, LoadEnd::Stopped);
    EXPECT_EQ(instrument().commandsReceived(), QList<int>());
    EXPECT_EQ(instrument().route.name, "Old round");
    EXPECT_TRUE(outcome.report.endsWith("seconds\r\nSTOP Communication aborted by the user"));
    EXPECT_EQ(view.states.back(), "Ready");
}

// A route the database cannot give (an item that is gone, a database another program holds
// locked) is reported as a database error with its reason, and the instrument is told nothing:
// no begin of writing, so the route it holds stays as it was.
TEST_F(RouteLoadTest, ADatabaseThatCannotBeReadLeavesTheInstrumentUntouched)
{
    const struct {
        const char *what;
        bool missingItem;
        bool locked;
    } cases[] = {{"missing direction", true, false}, {"database locked", false, true}};
    // The expected reason is either the locked-database text built from the native form of the
    // connection path or the missing direction's text.
    const auto reasonOf = [this](bool locked) {
        return locked ? SqlConnection::LockedText(QDir::toNativeSeparators(db->connectionText()))
                      : QStringLiteral("No direction 987654");
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        startOverWithOldRoute();
        QList<RouteItem> items = routeItems();
        if (c.missingItem)
            items.insert(2, {'D', 987654});
        std::unique_ptr<SqlConnection> other;
        if (c.locked) {
            QString error;
            // A second connection holds an exclusive transaction. The short busy timeout on the
            // fixture's own connection makes it give up quickly instead of waiting on the lock.
            other = SqlConnection::openSqlite(db->connectionText(), &error);
            ASSERT_TRUE(other) << error.toStdString();
            ASSERT_TRUE(other->execDirect("BEGIN EXCLUSIVE"));
            run("PRAGMA busy_timeout = 20");
        }
        const LoadOutcome outcome = load(items);
        EXPECT_EQ(outcome.end, LoadEnd::Failed);
        EXPECT_EQ(instrument().commandsReceived(), QList<int>());
        EXPECT_EQ(instrument().route.name, "Old round");
        EXPECT_EQ(outcome.report, "Error durring reading route definiton from database \r\n"
                                      + reasonOf(c.locked)
                                      + "\r\n\r\nRoute not transferred!\r\nTry again!");
        EXPECT_EQ(view.states, QStringList({"Busy", "Ready"}));
        EXPECT_FALSE(state.TransferBusy);
    }
}

// A temperature or speed point whose settings or newest value cannot be read is not loaded
// with default limits, unit and emissivity or a zero value: the load stops before the instrument
// is told anything, and says which point and why.
TEST_F(RouteLoadTest, APointWhoseSettingsCannotBeReadStopsTheLoadBeforeTheInstrument)
{
    const struct {
        const char *what;
        const char *breakRead;   // what makes the one read fail
    } cases[] = {
        {"settings", "ALTER TABLE Point RENAME COLUMN Z1 TO Z1Gone"},
        {"newest value", "ALTER TABLE MEData RENAME TO MEDataGone"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        startOverWithOldRoute();
        run(QString::fromLatin1(c.breakRead));
        const std::int32_t point = bearing;   // the route's first temperature point
        const LoadOutcome outcome = load();
        EXPECT_EQ(outcome.end, LoadEnd::Failed);
        EXPECT_EQ(instrument().commandsReceived(), QList<int>());
        EXPECT_EQ(instrument().route.name, "Old round");
        const QString said = QStringLiteral("Error durring reading route definiton from database \r\n"
                                            "The %1 of point %2 could not be read: ")
                                 .arg(QString::fromLatin1(c.what))
                                 .arg(point);
        EXPECT_TRUE(outcome.report.startsWith(said)) << outcome.report.toStdString();
        EXPECT_TRUE(outcome.report.endsWith("\r\n\r\nRoute not transferred!\r\nTry again!"));
        EXPECT_EQ(view.states, QStringList({"Busy", "Ready"}));
    }
}

// A reply that comes after the reader's time-outs is read by the try after them and answers
// that record; nothing after it takes a reply meant for the request before, so the end of
// writing is answered by its own reply and the route header read afterwards is the header.
TEST_F(RouteLoadTest, AReplyAfterTheTimeOutsIsTakenByNoLaterRequest)
{
    // The third command 22, the record at address 2, is answered only after the reader's
    // time-outs. Its retry reads that reply, so eight 22s appear instead of seven, and the fourth
    // is address 2 again.
    faulty().add(22, 3, LinkFault::ReplyAfterTimeouts);
    const LoadOutcome outcome = load();
    EXPECT_EQ(outcome.end, LoadEnd::Loaded);
    EXPECT_EQ(instrument().commandsReceived(),
              QList<int>({26, 22, 22, 22, 22, 22, 22, 22, 22, 27, 23}));
    EXPECT_EQ(requestsOf(22).at(3).address, 2);   // the record whose reply came late, again
    EXPECT_EQ(state.RouteDatabaseID, RegisterId);
    EXPECT_EQ(state.RouteRecordCount, 6);
    EXPECT_EQ(state.InstrumentRouteName, "Monday round");
}

// Every kind of fault at every step, once: the try is repeated and the load completes, except
// a failed write, which ends the load in the no-USB state at once.
TEST_F(RouteLoadTest, OneFaultAtAnyStepIsRetriedOrEndsInTheNoUsbState)
{
    const struct {
        int command;
        int occurrence;
    } steps[] = {{26, 1}, {22, 1}, {22, 4}, {22, 7}, {27, 1}};
    for (const auto &step : steps) {
        for (LinkFault fault : AllLinkFaults) {
            TearDown();
            SetUp();
            faulty().add(step.command, step.occurrence, fault);
            const LoadOutcome outcome = load();
            const std::string what = std::to_string(step.command) + "/"
                                     + std::to_string(step.occurrence) + " " + describe(fault);
            const bool writeFails = fault == LinkFault::FailedWrite || fault == LinkFault::Unplugged;
            if (writeFails) {
                EXPECT_EQ(outcome.end, LoadEnd::NoUsb) << what;
                EXPECT_EQ(view.reports, QStringList{Failed347}) << what;
                EXPECT_EQ(view.states, QStringList({"Busy", "NoUSB", "Failed"})) << what;
            } else {
                EXPECT_EQ(outcome.end, LoadEnd::Loaded) << what;
                EXPECT_EQ(instrument().route.loadRecords.size(), 7) << what;
                EXPECT_EQ(instrument().lastLoadEndStatus, 0) << what;
                EXPECT_EQ(view.states, QStringList({"Busy", "Ready"})) << what;
            }
            // Each case must hit exactly one fault, which confirms that the chosen occurrence was
            // really reached.
            EXPECT_EQ(faulty().applied().size(), 1) << what;
            EXPECT_FALSE(state.TransferBusy) << what;
        }
    }
}

TEST_F(RouteLoadTest, ThreeBadTriesOfAStepEndTheLoadInItsState)
{
    const struct {
        int command;
        int firstOccurrence;
        LoadEnd end;
        QList<int> commands;
    } cases[] = {
        {26, 1, LoadEnd::NoUsb, {26, 26, 26}},
        {22, 3, LoadEnd::NoInstrument, {26, 22, 22, 22, 22, 22}},
        {27, 1, LoadEnd::NoInstrument, {26, 22, 22, 22, 22, 22, 22, 22, 27, 27, 27}},
    };
    for (const auto &c : cases) {
        TearDown();
        SetUp();
        for (int k = 0; k < 3; ++k)
            faulty().add(c.command, c.firstOccurrence + k, LinkFault::NoReply);
        const LoadOutcome outcome = load();
        EXPECT_EQ(outcome.end, c.end) << c.command;
        EXPECT_EQ(instrument().commandsReceived(), c.commands) << c.command;
        // This local string shadows the fixture member state, which is why the transfer state is
        // reached through this-> below.
        const QString state = c.end == LoadEnd::NoUsb ? "NoUSB" : "NoDRAVON";
        EXPECT_EQ(view.states, QStringList({"Busy", state, "Failed"})) << c.command;
        ASSERT_EQ(view.reports.size(), 1);
        EXPECT_TRUE(view.reports.front().startsWith(
            "Communication error [TIMEOUT ERROR] with Dravon!\r\n\r\nRoute not transferred!"));
        EXPECT_FALSE(state.isEmpty());
        EXPECT_FALSE(this->state.TransferBusy);
    }
}

TEST_F(RouteLoadTest, ARecordAnsweredOnItsThirdTryContinuesTheLoad)
{
    // Occurrence 2 is record 1's first try and occurrence 3 its retry, so the record succeeds on
    // its third try: 7 records plus 2 retries make 9 requests. The error progress for record 1 of
    // 6 during sending is 0.5 + 0.5 × 1/6 = 0.583.
    faulty().add(22, 2, LinkFault::StatusNotZero);
    faulty().add(22, 3, LinkFault::BadCheckValue);
    const LoadOutcome outcome = load();
    EXPECT_EQ(outcome.end, LoadEnd::Loaded);
    EXPECT_EQ(requestsOf(22).size(), 9);
    EXPECT_TRUE(view.progress.contains(
        QStringLiteral("%1 Sending route definition to DRAVON (ERROR COMM) <")
            .arg(1.0 / 12 + 0.5, 0, 'f', 3)));
}
