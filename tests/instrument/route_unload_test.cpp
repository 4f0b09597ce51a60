#include "instrument/measured_record_store.h"
#include "instrument/unload_log.h"
#include "measurements/alarm_status.h"
#include "support/test_environment.h"
#include "transfer_fixture.h"
#include "shared/data_changes.h"
#include "shared/globals.h"

#include <QFile>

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
    unload();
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
    unload(46000.5);
    const int notes = count("NotePad");
    unload(46001.5);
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
    EXPECT_EQ(instrument().commandsReceived(), QList<int>({23}));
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
    EXPECT_TRUE(outcome.report.endsWith("Route successfully unloaded!\r\nMeasurements not stored: 2"))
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
                EXPECT_TRUE(view.reports.front().startsWith(
                    "Communication error [TIMEOUT ERROR] with Dravon!\r\n\r\nRoute not transferred!"))
                    << what;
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
