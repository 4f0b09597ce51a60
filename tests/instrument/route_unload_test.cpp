#include "instrument/measured_record_store.h"
#include "instrument/unload_log.h"
#include "measurements/alarm_status.h"
#include "support/test_environment.h"
#include "transfer_fixture.h"
#include "shared/data_changes.h"
#include "shared/globals.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <unistd.h>

using namespace RouteUnload;

namespace {

class RouteUnloadTest : public TransferFixture {
protected:
    void SetUp() override
    {
        TransferFixture::SetUp();
        // Bearing condition and envelope collected on every direction but fan H.
        run("UPDATE Direction SET RCollectBC = 1, NarrowAL3 = 1");
        run("UPDATE Direction SET RCollectBC = 0, NarrowAL3 = 0 WHERE DirectionID = ?", {fanH});
    }

    // Rows of each direction and measurement date, and how many of them there are.
    int rowsOf(const QString &table) { return count(table); }
    int duplicates(const QString &table, const QString &key)
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM (SELECT %1, MeasDate FROM %2 GROUP BY "
                                    "%1, MeasDate HAVING COUNT(*) > 1)")
                         .arg(key, table))
            .toInt();
    }
    QString logText()
    {
        QFile file(UnloadLog::path());
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }
    bool alarmMarked()
    {
        const auto status = modONLINE::ReadAlarmStatus(*db);
        return status && status->FlagMustUpdate;
    }
    // The records the instrument holds with content.
    int measuredCount() { return int(instrument().route.measured.size()); }
};

} // namespace

TEST_F(RouteUnloadTest, AWholeUnloadStoresEveryRecordOnce)
{
    loadAndMeasure();
    const UnloadOutcome outcome = unload();
    EXPECT_EQ(outcome.end, UnloadEnd::Unloaded);
    EXPECT_EQ(outcome.transferred, 6);
    EXPECT_EQ(outcome.stored, 6);
    EXPECT_EQ(instrument().commandsReceived(), QList<int>({23, 24, 21, 21, 21, 21, 21, 21, 25}));
    EXPECT_EQ(rowsOf("Data"), 4);
    EXPECT_EQ(rowsOf("EnvelopeData"), 3);
    EXPECT_EQ(rowsOf("MEData"), 2);
    EXPECT_TRUE(alarmMarked());
    EXPECT_EQ(view.alarmRefreshes, 1);
    EXPECT_TRUE(outcome.report.endsWith("seconds.\r\nRoute successfully unloaded!"))
        << outcome.report.toStdString();
    EXPECT_EQ(view.states, QStringList({"Busy", "Ready"}));
    // Each stored record shows its place in the plant on the progress bar.
    EXPECT_TRUE(view.progress.contains(QStringLiteral("%1 North\\Pump\\1A\\V").arg(1.0 / 6, 0, 'f', 3)))
        << view.progress.join(" | ").toStdString();
    EXPECT_TRUE(view.progress.contains(QStringLiteral("%1 North\\Pump\\Bearing").arg(4.0 / 6, 0, 'f', 3)));

    // The Data row of pump V as the record gave it.
    const auto rows = db->query("SELECT MeasDate, TransDate, TotalRMSV, TotalPeakV, TotalRMSD, BC, "
                                "NoLines, BandWidth, DR_FreqRange, DR_BCFreqFilter, SpecData "
                                "FROM Data WHERE DirectionID = ?",
                                {pumpV});
    ASSERT_TRUE(rows && rows->size() == 1);
    const MeasuredRecord sent = SimulatedInstrument::measurementFor(
        instrument().route.loadRecords.at(1), 1, 1000000001);
    EXPECT_DOUBLE_EQ(rows->value(0, "MeasDate").toDouble(),
                     MeasuredRecordStore::MeasurementDate(sent));
    EXPECT_DOUBLE_EQ(rows->value(0, "TransDate").toDouble(), 46000.5);
    EXPECT_FLOAT_EQ(rows->value(0, "TotalRMSV").toFloat(), sent.VelRMS);
    EXPECT_NEAR(rows->value(0, "TotalPeakV").toDouble(), sent.VelRMS * 1.41421356, 1e-5);
    EXPECT_NEAR(rows->value(0, "TotalRMSD").toDouble(), sent.DispRMS / 1000.0, 1e-7);
    EXPECT_FLOAT_EQ(rows->value(0, "BC").toFloat(), 1.5f);
    EXPECT_EQ(rows->value(0, "NoLines").toInt(), 20);
    EXPECT_EQ(rows->value(0, "BandWidth").toInt(), 1);
    EXPECT_EQ(rows->value(0, "DR_FreqRange").toInt(), 1600);
    EXPECT_EQ(rows->value(0, "DR_BCFreqFilter").toInt(), 1000);
    EXPECT_EQ(rows->value(0, "SpecData").toByteArray().size(), 80);
    // Fan H collects no bearing condition: stored as -1.
    EXPECT_EQ(value("SELECT BC FROM Data WHERE DirectionID = ?", {fanH}).toInt(), -1);
    // Temperature and speed as manual-entry values of their points.
    EXPECT_FLOAT_EQ(value("SELECT MEValue FROM MEData WHERE PointID = ?", {bearing}).toFloat(), 44);
    EXPECT_FLOAT_EQ(value("SELECT MEValue FROM MEData WHERE PointID = ?", {shaft}).toFloat(), 1485);
    // The machines got a note of the measurement day.
    EXPECT_GE(count("NotePad"), 2);
}

TEST_F(RouteUnloadTest, EveryStoredRecordIsAnnouncedForTheWindowsThatShowIt)
{
    QList<std::int32_t> directions, points;
    QObject::connect(&dataChanges(), &DataChanges::directionDataChanged,
                     [&directions](qint32 id) { directions << id; });
    QObject::connect(&dataChanges(), &DataChanges::pointDataChanged,
                     [&points](qint32 id) { points << id; });
    loadAndMeasure();
    const UnloadOutcome outcome = unload();
    ASSERT_EQ(outcome.stored, 6);
    EXPECT_EQ(directions.size() + points.size(), 6);
    EXPECT_TRUE(directions.contains(pumpV));
    EXPECT_TRUE(points.contains(bearing)) << "a temperature record names its point";
}

TEST_F(RouteUnloadTest, TheLogHoldsTheHeaderAndEveryRecord)
{
    loadAndMeasure();
    EXPECT_EQ(unload().end, UnloadEnd::Unloaded);
    const QStringList lines = logText().split("\r\n");
    ASSERT_GT(lines.size(), 10);
    EXPECT_TRUE(lines.at(0).startsWith("DataStamp = "));
    EXPECT_EQ(lines.at(1), "DataBaseID = 7");
    EXPECT_EQ(lines.at(2), "LumavexName = Plant database");
    EXPECT_EQ(lines.at(3), "FileName = /data/plant.lv3");
    EXPECT_EQ(lines.at(4), "");
    EXPECT_EQ(lines.at(5), "LEN=114");
    EXPECT_EQ(lines.at(6), "HEX=" + QString::fromLatin1(instrument().route.measured.value(1).toHex().toUpper()));
    EXPECT_TRUE(lines.at(7).startsWith(QStringLiteral("REC=1 %1 ").arg(pumpV)));
    EXPECT_TRUE(lines.at(8).startsWith("FILT1 "));
    EXPECT_TRUE(lines.at(17).startsWith("FILT10 "));
    EXPECT_EQ(lines.filter("LEN=").size(), 6);
    EXPECT_EQ(lines.filter("LEN=34").size(), 2);   // temperature and speed have no peaks
}

TEST_F(RouteUnloadTest, UnloadingTwiceOverwritesAndAddsNothing)
{
    loadAndMeasure();
    EXPECT_EQ(unload(46000.5).end, UnloadEnd::Unloaded);
    const int notes = count("NotePad");
    EXPECT_EQ(unload(46001.5).end, UnloadEnd::Unloaded);
    EXPECT_EQ(rowsOf("Data"), 4);
    EXPECT_EQ(rowsOf("EnvelopeData"), 3);
    EXPECT_EQ(rowsOf("MEData"), 2);
    EXPECT_EQ(count("NotePad"), notes);
    EXPECT_DOUBLE_EQ(value("SELECT TransDate FROM Data WHERE DirectionID = ?", {pumpA}).toDouble(),
                     46001.5);
}

TEST_F(RouteUnloadTest, AForeignRouteIsUnloadedOnlyOnYes)
{
    loadAndMeasure();
    QFile old(UnloadLog::path());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("earlier log");
    old.close();
    instrument().route.databaseId = 99;
    prompts.expectMessage("This route seems not to be for this database.\r\n\r\nDo you want "
                          "proceed anyway?",
                          MsgButtons::YesNo, MsgIcon::Question, 2, MsgResult::No);
    const UnloadOutcome outcome = unload();
    EXPECT_EQ(outcome.end, UnloadEnd::Declined);
    EXPECT_EQ(instrument().commandsReceived(), QList<int>{23});
    EXPECT_EQ(logText(), "earlier log");
    EXPECT_EQ(view.states, QStringList({"Ready"}));
}

TEST_F(RouteUnloadTest, AnEmptyRouteSendsOnlyBeginAndEnd)
{
    instrument().route.hasRoute = true;
    instrument().route.databaseId = RegisterId;
    const UnloadOutcome outcome = unload();
    EXPECT_EQ(instrument().commandsReceived(), QList<int>({23, 24, 25}));
    EXPECT_EQ(outcome.end, UnloadEnd::Unloaded);
    EXPECT_TRUE(outcome.report.endsWith("Route successfully unloaded!"));
    EXPECT_FALSE(alarmMarked());
}

TEST_F(RouteUnloadTest, RecordsOfUnknownDirectionsAreCountedAndReportedAsNotStored)
{
    loadAndMeasure();
    MeasuredRecord stray = SimulatedInstrument::measurementFor(
        instrument().route.loadRecords.at(1), 1, 1000000001);
    stray.ItemID = 424242;
    instrument().route.measured.insert(1, MeasuredRecords::Encode(stray));
    // A record that claims a measurement but is cut short is refused, not read from old bytes.
    instrument().route.measured.insert(2, QByteArray::fromHex("0101"));
    const UnloadOutcome outcome = unload();
    EXPECT_EQ(outcome.transferred, 6);
    EXPECT_EQ(outcome.stored, 4);
    EXPECT_EQ(outcome.notStored, 2);
    // Not every record came into the database: no success is claimed.
    EXPECT_TRUE(outcome.report.endsWith("Route unloaded, but not every measurement was stored!"
                                        "\r\nMeasurements not stored: 2"))
        << outcome.report.toStdString();
    EXPECT_EQ(rowsOf("Data"), 2);
}

TEST_F(RouteUnloadTest, RecordsWithoutMeasurementLeaveNoTrace)
{
    loadAndMeasure();
    instrument().route.measured.clear();
    instrument().route.measured.insert(3, QByteArray(1, '\0'));   // content, but not measured
    const UnloadOutcome outcome = unload();
    EXPECT_EQ(outcome.transferred, 1);
    EXPECT_EQ(rowsOf("Data"), 0);
    EXPECT_EQ(logText().count("LEN="), 1);
    EXPECT_EQ(logText().count("REC="), 0);
}

// Every kind of fault at every request of the unload: afterwards each record that came back is
// stored once, none twice, the report tells what happened and the window is in the state the
// ending leads to.
TEST_F(RouteUnloadTest, OneFaultAtAnyStepKeepsEveryAcknowledgedRecordOnce)
{
    const struct {
        int command;
        int occurrence;
    } steps[] = {{24, 1}, {21, 1}, {21, 3}, {21, 6}, {25, 1}};
    for (const auto &step : steps) {
        for (LinkFault fault : AllLinkFaults) {
            TearDown();
            SetUp();
            loadAndMeasure();
            faulty().add(step.command, step.occurrence, fault);
            const UnloadOutcome outcome = unload();
            const std::string what = std::to_string(step.command) + "/"
                                     + std::to_string(step.occurrence) + " " + describe(fault);
            EXPECT_EQ(duplicates("Data", "DirectionID"), 0) << what;
            EXPECT_EQ(duplicates("EnvelopeData", "DirectionID"), 0) << what;
            EXPECT_EQ(duplicates("MEData", "PointID"), 0) << what;
            EXPECT_EQ(outcome.stored, outcome.transferred) << what;
            const int rows = rowsOf("Data") + rowsOf("MEData");
            EXPECT_EQ(rows, outcome.stored) << what;
            EXPECT_FALSE(state.TransferBusy) << what;
            ASSERT_EQ(view.reports.size(), 1) << what;
            const bool writeFails = fault == LinkFault::FailedWrite || fault == LinkFault::Unplugged;
            if (writeFails) {
                EXPECT_EQ(outcome.end, UnloadEnd::NoUsb) << what;
                EXPECT_EQ(view.states, QStringList({"Busy", "NoUSB", "Failed"})) << what;
                // Records stored before the failure are in the database, and the report says
                // so; after the last record it does not call the route not transferred.
                const QString &report = view.reports.front();
                const QString stored = QStringLiteral("Stored measurements: %1").arg(outcome.stored);
                if (step.command == 25) {
                    EXPECT_EQ(report.section(QStringLiteral("\r\n"), 0, 3),
                              "Communication error [TIMEOUT ERROR] with Dravon!\r\n\r\n"
                              "The measurements were stored in the database, but the instrument "
                              "was not told that the unload ended.\r\nStored measurements: 6")
                        << what << report.toStdString();
                } else {
                    EXPECT_TRUE(report.startsWith("Communication error [TIMEOUT ERROR] with "
                                                  "Dravon!\r\n\r\nRoute not transferred!"))
                        << what;
                    EXPECT_EQ(report.contains(stored), outcome.stored > 0)
                        << what << report.toStdString();
                }
                // Rows stored before the failure mark the alarm status all the same.
                EXPECT_EQ(alarmMarked(), outcome.stored > 0) << what;
            } else {
                EXPECT_EQ(outcome.end, UnloadEnd::Unloaded) << what;
                EXPECT_EQ(outcome.stored, 6) << what;
                EXPECT_EQ(view.states, QStringList({"Busy", "Ready"})) << what;
                EXPECT_TRUE(alarmMarked()) << what;
                // A late reply is still read by the same request's second attempt.
                if (step.command == 21 && fault != LinkFault::LateReply) {
                    EXPECT_TRUE(view.reports.front().endsWith("Number of retries counting: 1"))
                        << what << view.reports.front().toStdString();
                }
            }
        }
    }
}

TEST_F(RouteUnloadTest, ThreeBadRepliesToARecordEndInTheNoInstrumentState)
{
    loadAndMeasure();
    for (int k = 3; k <= 5; ++k)
        faulty().add(21, k, LinkFault::BadCheckValue);
    const UnloadOutcome outcome = unload();
    EXPECT_EQ(outcome.end, UnloadEnd::NoInstrument);
    EXPECT_EQ(outcome.transferred, 2);
    EXPECT_EQ(rowsOf("Data"), 2);
    EXPECT_EQ(view.states, QStringList({"Busy", "NoDRAVON", "Failed"}));
    EXPECT_FALSE(instrument().commandsReceived().contains(25));
    EXPECT_TRUE(alarmMarked());
}

TEST_F(RouteUnloadTest, AStopAfterARecordSendsTheEndAndReportsTheCounts)
{
    loadAndMeasure();
    int events = 0;
    view.onEvents = [&] {
        if (++events == 3)
            state.AbortRequested = true;
    };
    const UnloadOutcome outcome = unload();
    EXPECT_EQ(outcome.end, UnloadEnd::Stopped);
    EXPECT_EQ(instrument().commandsReceived().back(), 25);
    EXPECT_EQ(outcome.transferred, outcome.stored);
    EXPECT_TRUE(outcome.report.startsWith("Time of execution "));
    EXPECT_TRUE(outcome.report.contains("Route transferring aborted by the user!\r\n"
                                        "Tranfered measurements: "));
}

// A stop pressed while a record gets no answer: the end of reading is still sent, then the run
// ends as one without the instrument, the records before kept.
TEST_F(RouteUnloadTest, AStopDuringARecordThatNeverAnswersSendsTheEndAndFailsTheRun)
{
    loadAndMeasure();
    for (int occurrence = 2; occurrence <= 4; ++occurrence)
        faulty().add(21, occurrence, LinkFault::NoReply);
    view.onEvents = [&] {
        if (instrument().commandsReceived().count(21) == 2)
            state.AbortRequested = true;
    };
    const UnloadOutcome outcome = unload();
    EXPECT_EQ(outcome.end, UnloadEnd::NoInstrument);
    EXPECT_EQ(instrument().commandsReceived().count(21), 4);
    EXPECT_EQ(instrument().commandsReceived().back(), 25);
    EXPECT_EQ(outcome.transferred, 1);
    EXPECT_EQ(rowsOf("Data"), 1);
    EXPECT_EQ(view.states, QStringList({"Busy", "NoDRAVON", "Failed"}));
}

// A record's reply that comes after the reader's three time-outs is read by the retry of that
// record; no later request takes a reply meant for the one before, so every record is stored
// once, under its own direction or point, and the end of reading gets its own reply.
TEST_F(RouteUnloadTest, AReplyAfterTheTimeOutsIsStoredUnderItsOwnRecordOnly)
{
    loadAndMeasure();
    faulty().add(21, 3, LinkFault::ReplyAfterTimeouts);
    const UnloadOutcome outcome = unload();
    EXPECT_EQ(outcome.end, UnloadEnd::Unloaded);
    EXPECT_EQ(outcome.transferred, 6);
    EXPECT_EQ(outcome.stored, 6);
    EXPECT_EQ(instrument().commandsReceived(), QList<int>({23, 24, 21, 21, 21, 21, 21, 21, 21, 25}));
    const QList<QByteArray> &loaded = instrument().route.loadRecords;
    for (int n = 1; n < loaded.size(); ++n) {
        const MeasuredRecord sent = SimulatedInstrument::measurementFor(loaded.at(n), n, 1000000000 + n);
        const QString sql = sent.isVibration()
                                ? QStringLiteral("SELECT TotalRMSV FROM Data WHERE DirectionID = ?")
                                : QStringLiteral("SELECT MEValue FROM MEData WHERE PointID = ?");
        const QVariantList values = column(sql, {sent.ItemID});
        ASSERT_EQ(values.size(), 1) << "record " << n;
        EXPECT_FLOAT_EQ(values.front().toFloat(), sent.VelRMS) << "record " << n;
    }
    EXPECT_TRUE(outcome.report.endsWith("Route successfully unloaded!\r\nNumber of retries counting: 1"))
        << outcome.report.toStdString();
}

// The database refuses the first record for a reason that would refuse every other (another
// program holds its write lock past the busy time-out, it is read-only, the disk is full): the
// unload stops there instead of waiting out the lock once per record, reports what happened
// with the engine's own reason, and tells the instrument nothing more, so that its records
// can be unloaded again once the database takes them.
TEST_F(RouteUnloadTest, ADatabaseThatRefusesEveryRecordStopsTheUnloadAndKeepsTheRecords)
{
    std::unique_ptr<SqlConnection> other;
    QString path;
    const auto reopen = [&](bool writable) {
        db.reset();
        QFile::setPermissions(path, writable ? QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                             : QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        QString error;
        db = SqlConnection::openSqlite(path, &error);
        ASSERT_TRUE(db) << error.toStdString();
    };
    const struct {
        const char *what;
        std::function<void()> refuse;
        std::function<void()> allow;
        const char *reason;
    } cases[] = {
        {"write lock of another program",
         [&] {
             QString error;
             other = SqlConnection::openSqlite(path, &error);
             ASSERT_TRUE(other) << error.toStdString();
             ASSERT_TRUE(other->execDirect("BEGIN IMMEDIATE"));
             run("PRAGMA busy_timeout = 20");
         },
         [&] { other.reset(); }, "is locked by another program"},
        {"read-only database",
         [&] {
             reopen(false);
             // Where file modes do not stop writes (a test run as root), the database is
             // opened for reading only instead.
             if (::access(QFile::encodeName(path).constData(), W_OK) == 0)
                 run("PRAGMA query_only = ON");
         },
         [&] { reopen(true); }, "readonly database"},
        {"full disk",
         [&] {
             // A row of another direction fills the page of the table, so that the next row
             // needs pages the database may not grow by.
             run("INSERT INTO Data (DirectionID, MeasDate, SpecData) VALUES (?, 1, ?)",
                 {mixerR, QByteArray(3900, 'x')});
             const int pages = value("PRAGMA page_count").toInt();
             ASSERT_TRUE(db->query(QStringLiteral("PRAGMA max_page_count = %1").arg(pages + 1)));
         },
         [&] { ASSERT_TRUE(db->query("PRAGMA max_page_count = 1073741823")); },
         "database or disk is full"},
    };
    // The rows of the route's records (not the filling row of mixer R).
    const auto storedRows = [&] {
        return value("SELECT COUNT(*) FROM Data WHERE DirectionID <> ?", {mixerR}).toInt()
               + rowsOf("MEData");
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        path = db->connectionText();
        loadAndMeasure();
        c.refuse();
        const UnloadOutcome outcome = unload();
        EXPECT_EQ(outcome.end, UnloadEnd::NotStored);
        // Stopped at the first record refused: asked for no further record, and no end of reading.
        const QList<int> commands = instrument().commandsReceived();
        EXPECT_FALSE(commands.contains(25));
        EXPECT_EQ(commands.count(21), outcome.stored + 1);
        EXPECT_EQ(outcome.transferred, outcome.stored + 1);
        EXPECT_EQ(storedRows(), outcome.stored);
        EXPECT_EQ(alarmMarked(), outcome.stored > 0);
        ASSERT_EQ(view.reports.size(), 1);
        const QString report = view.reports.front();
        EXPECT_TRUE(report.startsWith("Time of execution ")) << report.toStdString();
        EXPECT_TRUE(report.contains(QStringLiteral(
            "\r\nThe measurements could not be stored in the database!\r\nStored measurements: %1\r\n"
            "Measurements not stored: 1\r\nThe database refused a measurement: ").arg(outcome.stored)))
            << report.toStdString();
        EXPECT_TRUE(report.contains(QLatin1String(c.reason))) << report.toStdString();
        EXPECT_TRUE(report.contains("\r\nThe measurements stay in the instrument: unload the route again."))
            << report.toStdString();
        EXPECT_FALSE(report.contains("successfully")) << report.toStdString();
        EXPECT_FALSE(report.contains("rollback")) << report.toStdString();
        EXPECT_EQ(view.states, QStringList({"Busy", "Ready"}));
        EXPECT_FALSE(state.TransferBusy);

        // Once the database takes them, the same records unload in full.
        c.allow();
        view = RecordingView();
        const UnloadOutcome again = unload();
        EXPECT_EQ(again.end, UnloadEnd::Unloaded);
        EXPECT_EQ(again.stored, 6);
        EXPECT_EQ(storedRows(), 6);
        EXPECT_TRUE(alarmMarked());
        EXPECT_TRUE(again.report.endsWith("Route successfully unloaded!")) << again.report.toStdString();
    }
}

// Every stored measurement carries the alarm mark from the moment it is in the database, so a
// program that ends after any record leaves no row that no copy would update the alarms for.
TEST_F(RouteUnloadTest, TheAlarmMarkComesWithTheFirstStoredRecord)
{
    loadAndMeasure();
    QStringList unmarked;
    view.onEvents = [&] {
        const int rows = rowsOf("Data") + rowsOf("MEData");
        if (rows > 0 && !alarmMarked())
            unmarked << QString::number(rows);
    };
    const UnloadOutcome outcome = unload();
    EXPECT_EQ(outcome.stored, 6);
    EXPECT_TRUE(unmarked.isEmpty()) << "rows stored without the mark: "
                                    << unmarked.join(", ").toStdString();
    EXPECT_EQ(view.alarmRefreshes, 1);
}

// A mark the database refuses is reported, and the record it came with is not kept.
TEST_F(RouteUnloadTest, ARefusedAlarmMarkIsReportedAndTakesItsRecordBack)
{
    loadAndMeasure();
    for (const char *when : {"INSERT", "UPDATE"})
        run(QStringLiteral("CREATE TRIGGER KeepAlarmStatus%1 BEFORE %1 ON AlarmStatus BEGIN "
                           "SELECT RAISE(ABORT, 'the alarm status stays as it is'); END")
                .arg(QLatin1String(when)));
    const UnloadOutcome outcome = unload();
    EXPECT_EQ(outcome.end, UnloadEnd::Unloaded);
    EXPECT_EQ(outcome.stored, 0);
    EXPECT_EQ(outcome.notStored, 6);
    EXPECT_FALSE(outcome.alarmStatusMarked);
    EXPECT_EQ(view.alarmRefreshes, 0);
    EXPECT_EQ(rowsOf("Data") + rowsOf("MEData") + rowsOf("EnvelopeData"), 0);
    EXPECT_TRUE(outcome.report.contains(
        "\r\nRoute unloaded, but not every measurement was stored!\r\nMeasurements not stored: 6\r\n"
        "The database refused a measurement: The alarm status could not be marked: the alarm "
        "status stays as it is"))
        << outcome.report.toStdString();
}

// A record comes with its machine's note of the measurement day: a note the database refuses
// is reported, and the record it came with is not kept.
TEST_F(RouteUnloadTest, ARefusedNoteOfTheDayIsReportedAndTakesItsRecordBack)
{
    loadAndMeasure();
    run("CREATE TRIGGER RefuseNotes BEFORE INSERT ON NotePad BEGIN "
        "SELECT RAISE(ABORT, 'notes are refused'); END");
    const UnloadOutcome outcome = unload();
    EXPECT_EQ(outcome.stored, 0);
    EXPECT_EQ(rowsOf("Data") + rowsOf("MEData") + rowsOf("EnvelopeData"), 0);
    EXPECT_EQ(rowsOf("NotePad"), 0);
    EXPECT_TRUE(outcome.report.contains("The database refused a measurement: ")
                && outcome.report.contains("notes are refused"))
        << outcome.report.toStdString();
}

// The log replaces whatever stands at its name: a link planted there is replaced by the log,
// and the file it pointed to stays as it was.
TEST_F(RouteUnloadTest, ALinkPlantedAtTheLogsNameIsReplacedNotFollowed)
{
    loadAndMeasure();
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    const QString target = outside.filePath("kept.txt");
    QFile kept(target);
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("not the log");
    kept.close();
    QFile::remove(UnloadLog::path());
    ASSERT_TRUE(QFile::link(target, UnloadLog::path()));

    EXPECT_EQ(unload().end, UnloadEnd::Unloaded);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("not the log"));
    EXPECT_FALSE(QFileInfo(UnloadLog::path()).isSymLink());
    EXPECT_TRUE(logText().startsWith("DataStamp = "));
}
