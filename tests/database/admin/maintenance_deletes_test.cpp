// The maintenance deletes on a real database file: what goes and what stays by date and by the
// newest N, the exact counts, whole directions when a run stops half-way, and the counts' report.
#include "database/admin/maintenance_deletes.h"
#include "row_count_printer.h"
#include "measurements/measurement_fixture.h"
#include "platform/sql/sql_connection.h"
#include "support/file_lock_holder.h"

#include <QDir>

using namespace modMaintenance;

namespace {

// Builds on MeasurementFixture, whose connection, ids and add helpers create real rows; these
// helpers add series, manual values and notes on top of them.
class MaintenanceDeletes : public MeasurementFixture {
protected:
    // Adds `count` rows to a measurement table for a direction, a day apart from `firstDay`
    // at noon; a baseline at `baselineIndex` (0 = the oldest) when not -1.
    void addSeries(const QString &table, int direction, int count, double firstDay,
                   int baselineIndex = -1)
    {
        // Row i is dated firstDay + i at noon, so i = 0 is firstDay + 0.5.
        for (int i = 0; i < count; ++i) {
            MeasurementRow row;
            row.measDate = firstDay + i + 0.5;
            row.baseline = i == baselineIndex;
            addRow(table, direction, row);
        }
    }
    // Manual values belong to a point, not a direction, and fall on whole days firstDay … firstDay
    // + count − 1.
    void addMeValues(int point, int count, double firstDay, bool baseline = false)
    {
        for (int i = 0; i < count; ++i)
            run("INSERT INTO MEData (PointID, MeasDate, BaseLine) VALUES (?, ?, ?)",
                {point, firstDay + i, baseline ? 1 : 0});
    }
    // A note belongs to a machine and is dated on a whole day.
    void addNote(int machine, int day)
    {
        run("INSERT INTO NotePad (MachineID, NoteDate) VALUES (?, ?)", {machine, day});
    }
    // Reads the first column of the first row of a query as an integer.
    qint64 rows(const QString &sql, const QVariantList &params = {})
    {
        return value(sql, params).toLongLong();
    }
};

} // namespace

TEST_F(MaintenanceDeletes, UpToDateKeepsBaselinesTheLaterPartOfTheDayAndProtectedNotes)
{
    const int day = 45000;
    MeasurementRow row;
    row.measDate = day;   // 00:00 of the cut-off day: goes
    addData(directionId, row);
    row.measDate = day + 14.0 / 24;   // 14:00 of the cut-off day: stays
    const int afternoon = addData(directionId, row);
    row.measDate = day - 300;
    row.baseline = true;   // an old baseline: stays
    const int baseline = addData(directionId, row);
    row.baseline = false;
    addEnvelope(directionId, row);
    row.measDate = day - 10.25;
    row.baseline = true;
    addEnvelope(directionId, row);   // protects the notes of its day
    addTimeSignal(directionId, day - 1);
    const int mePoint = addPoint(machineId, QStringLiteral("1"));
    addMeValues(mePoint, 3, day - 2, true);   // manual values go, baselines or not
    addMeValues(mePoint, 2, day + 1);
    addNote(machineId, day);        // on the cut-off day, no baseline: goes
    addNote(machineId, day - 11);   // the day of the envelope baseline: stays
    addNote(machineId, day - 300);  // the day of the spectrum baseline: stays
    addNote(machineId, day + 1);    // later: stays

    // The last argument turns note deletion on.
    const DeleteCounts counts = DeleteUpToDate(*db, day, true);
    EXPECT_FALSE(counts.failed()) << counts.error.toStdString();
    EXPECT_FALSE(counts.aborted);
    EXPECT_EQ(counts.data, 1);
    EXPECT_EQ(counts.envelopes, 1);
    EXPECT_EQ(counts.timeSignals, 1);
    EXPECT_EQ(counts.meValues, 3);
    EXPECT_EQ(counts.notes, 1);
    // The afternoon spectrum and the old baseline are the only two Data rows left.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Data WHERE DataID IN (?, ?)", {afternoon, baseline}), 2);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Data"), 2);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM EnvelopeData WHERE BaseLine <> 0"), 1);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM MEData"), 2);
    // The note dated day − 11 stays because the envelope baseline at day − 10.25 falls on that
    // day.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM NotePad WHERE NoteDate IN (?, ?, ?)",
                   {day - 11, day - 300, day + 1}),
              3);
}

TEST_F(MaintenanceDeletes, WithoutNotesNoNoteGoesAndNothingUpToTheDateCountsZero)
{
    addNote(machineId, 100);
    addSeries(QStringLiteral("Data"), directionId, 3, 45000);
    // A cut-off of 44000 lies before all three spectra, which start at 45000.5, so nothing goes
    // and the short report is given.
    const DeleteCounts none = DeleteUpToDate(*db, 44000, false);
    EXPECT_FALSE(none.any());
    EXPECT_EQ(DeletionReport(none), QStringLiteral("No records has been deleted"));

    // At 45002 the spectra at 45000.5 and 45001.5 go and the one at 45002.5 stays; with notes off,
    // the note on day 100 stays as well.
    const DeleteCounts some = DeleteUpToDate(*db, 45002, false);
    EXPECT_EQ(some.data, 2);
    EXPECT_EQ(some.notes, 0);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM NotePad"), 1);
    EXPECT_EQ(DeletionReport(some),
              QStringLiteral("Total records deleted\r\n\r\nSpectra measurements : 2\r\n"
                             "Time signal measurements : 0\r\nEnvelope spectra measurements : 0"
                             "\r\nManual entry measurements : 0\r\nNotes : 0"));
}

TEST_F(MaintenanceDeletes, KeepNewestCountsExactlyPerDirectionAndTable)
{
    struct Case {
        const char *name;
        int keep;
        int spectra;
        int baselineIndex;   // -1: none; 0: the oldest
        qint64 left;
    };
    // Example: 50 spectra on 45000.5 … 45049.5, keeping 30, keeps 45020.5 … 45049.5. A baseline at
    // index 0 stays as well (31 left), while one at index 45 is among the 30 already. The check
    // below then finds no non-baseline row before 45020.
    const Case cases[] = {
        {"baseline outside the newest", 30, 50, 0, 31},
        {"baseline among the newest", 30, 50, 45, 30},
        {"one kept", 1, 5, -1, 1},
        {"one kept and an old baseline", 1, 5, 2, 2},
        {"more kept than there are", 100, 10, -1, 10},
        {"exactly as many as there are", 10, 10, -1, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Data is emptied so that each case starts with only its own series on the same direction.
        run("DELETE FROM Data");
        addSeries(QStringLiteral("Data"), directionId, c.spectra, 45000, c.baselineIndex);
        const DeleteCounts counts = KeepNewest(*db, c.keep, false);
        EXPECT_FALSE(counts.failed()) << counts.error.toStdString();
        EXPECT_EQ(counts.data, c.spectra - c.left);
        EXPECT_EQ(rows("SELECT COUNT(*) FROM Data"), c.left);
        // What stays is the newest.
        EXPECT_EQ(rows("SELECT COUNT(*) FROM Data WHERE BaseLine = 0 AND MeasDate < ?",
                       {45000 + c.spectra - std::min(c.keep, c.spectra)}),
                  0);
    }
}

TEST_F(MaintenanceDeletes, KeepNewestRefusesACountBelowOne)
{
    addSeries(QStringLiteral("Data"), directionId, 5, 45000);
    // Counts of 0 and −3 fail without deleting or counting anything, even with notes on.
    for (int keep : {0, -3}) {
        const DeleteCounts counts = KeepNewest(*db, keep, true);
        EXPECT_TRUE(counts.failed());
        EXPECT_FALSE(counts.any());
    }
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Data"), 5);
    // These results are pinned: a fraction like 0.4 reads as 0, which KeepNewest would refuse;
    // "2.5" gives 2 and "3,5" gives 4; text that is not a number gives 0.
    EXPECT_EQ(ReadKeepCount(QStringLiteral("30")), 30);
    EXPECT_EQ(ReadKeepCount(QStringLiteral("2.5")), 2);
    EXPECT_EQ(ReadKeepCount(QStringLiteral("3,5")), 4);
    EXPECT_EQ(ReadKeepCount(QStringLiteral("many")), 0);
    EXPECT_EQ(ReadKeepCount(QStringLiteral("0.4")), 0);
}

TEST_F(MaintenanceDeletes, KeepNewestTakesEachTableByItselfManualPointsAndNotes)
{
    // Only 10 spectra, fewer than 30, so no Data row goes.
    addSeries(QStringLiteral("Data"), directionId, 10, 45020);
    // 40 envelopes on 45000.5 … 45039.5; keeping 30 removes the 10 dated before 45010.
    addSeries(QStringLiteral("EnvelopeData"), directionId, 40, 45000);
    const int mePoint = addPoint(machineId, QStringLiteral("1"));
    // The 35 manual values on the point with key "1" are all baselines, yet the 5 oldest still go,
    // leaving 45005 as the earliest.
    addMeValues(mePoint, 35, 45000, true);
    const int vibrationPoint = addPoint(machineId);
    addMeValues(vibrationPoint, 35, 45000);   // values of a vibration point are left alone
    addNote(machineId, 45039);   // the day of a kept envelope: stays
    addNote(machineId, 45001);   // the day of a deleted envelope: goes
    addNote(machineId, 46000);   // no measurement that day: goes

    // Totals: 0 spectra, 10 envelopes, 5 manual values and 2 notes (45001 and 46000).
    const DeleteCounts counts = KeepNewest(*db, 30, true);
    EXPECT_FALSE(counts.failed()) << counts.error.toStdString();
    EXPECT_EQ(counts.data, 0);
    EXPECT_EQ(counts.envelopes, 10);
    EXPECT_EQ(counts.timeSignals, 0);
    EXPECT_EQ(counts.meValues, 5);
    EXPECT_EQ(counts.notes, 2);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Data"), 10);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM EnvelopeData WHERE MeasDate < 45010"), 0);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM MEData WHERE PointID = ?", {mePoint}), 30);
    EXPECT_EQ(rows("SELECT MIN(MeasDate) FROM MEData WHERE PointID = ?", {mePoint}), 45005);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM MEData WHERE PointID = ?", {vibrationPoint}), 35);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM NotePad WHERE NoteDate = 45039"), 1);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM NotePad"), 1);
}

TEST_F(MaintenanceDeletes, AStoppedRunLeavesWholeDirections)
{
    // Three batches of directions; the run is stopped after the first.
    const int directions = 1200;
    // directions − 1 new ones are added to the fixture's own direction, making 1200 in all.
    run("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?) "
        "INSERT INTO Direction (PointID, Name) SELECT ?, 'D' FROM k",
        {directions - 1, pointId});
    // Each table gets three rows per direction, on 45000.5, 45001.5 and 45002.5.
    for (const char *table : {"Data", "TimeSignalData", "EnvelopeData"})
        run(QStringLiteral("INSERT INTO %1 (DirectionID, MeasDate, BaseLine) "
                           "SELECT DirectionID, 45000.5, 0 FROM Direction UNION ALL "
                           "SELECT DirectionID, 45001.5, 0 FROM Direction UNION ALL "
                           "SELECT DirectionID, 45002.5, 0 FROM Direction")
                .arg(QLatin1String(table)));
    for (const bool byDate : {true, false}) {
        SCOPED_TRACE(byDate ? "up to a date" : "keep the newest");
        int calls = 0;
        // The callback returns false on its first call, which stops the run after the first batch.
        const DeleteProgress stopAfterFirst = [&](double fraction) {
            EXPECT_GT(fraction, 0.0);
            EXPECT_LE(fraction, 1.0);
            return ++calls < 1;
        };
        // A cut-off of 45002 and keeping 1 both doom the two older rows of each direction.
        const DeleteCounts counts = byDate ? DeleteUpToDate(*db, 45002, false, stopAfterFirst)
                                           : KeepNewest(*db, 1, false, stopAfterFirst);
        EXPECT_TRUE(counts.aborted);
        EXPECT_FALSE(counts.failed());
        EXPECT_EQ(calls, 1);
        // Every direction keeps all its rows or lost all the doomed ones, in all three tables.
        for (const char *table : {"Data", "TimeSignalData", "EnvelopeData"}) {
            const QString t = QLatin1String(table);
            // The 500 directions of the first batch are down to one row, and the other 700 still
            // have all three.
            EXPECT_EQ(rows("SELECT COUNT(*) FROM (SELECT DirectionID, COUNT(*) AS n FROM " + t
                           + " GROUP BY DirectionID) WHERE n = ?",
                           {1}),
                      500);
            EXPECT_EQ(rows("SELECT COUNT(*) FROM (SELECT DirectionID, COUNT(*) AS n FROM " + t
                           + " GROUP BY DirectionID) WHERE n = 3"),
                      directions - 500);
        }
        // 500 directions × 2 rows = 1000 per table.
        EXPECT_EQ(counts.data, 1000);
        EXPECT_EQ(counts.timeSignals, 1000);
        EXPECT_EQ(counts.envelopes, 1000);
        // Run again to the end; the next case starts from the full set.
        run("DELETE FROM Data");
        run("DELETE FROM TimeSignalData");
        run("DELETE FROM EnvelopeData");
        for (const char *table : {"Data", "TimeSignalData", "EnvelopeData"})
            run(QStringLiteral("INSERT INTO %1 (DirectionID, MeasDate, BaseLine) "
                               "SELECT DirectionID, 45000.5, 0 FROM Direction UNION ALL "
                               "SELECT DirectionID, 45001.5, 0 FROM Direction UNION ALL "
                               "SELECT DirectionID, 45002.5, 0 FROM Direction")
                    .arg(QLatin1String(table)));
    }
}

// Another program holds the database locked: a run that could delete nothing says so, and one
// the lock stopped half-way says that it stopped and what went before; neither reads "Done" or
// "No records has been deleted".
TEST_F(MaintenanceDeletes, ARunTheLockRefusesSaysThatNothingOrNotEverythingWent)
{
    // 1199 new directions plus the fixture's own make 1200, each with one spectrum on 45000.5.
    run("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 1199) "
        "INSERT INTO Direction (PointID, Name) SELECT ?, 'D' FROM k",
        {pointId});
    run("INSERT INTO Data (DirectionID, MeasDate, BaseLine) SELECT DirectionID, 45000.5, 0 "
        "FROM Direction");
    // A 50 ms busy timeout makes the locked database refuse at once.
    ASSERT_TRUE(db->execDirect("PRAGMA busy_timeout = 50"));
    const QString locked = SqlConnection::LockedText(QDir::toNativeSeparators(db->connectionText()));
    for (const bool byDate : {true, false}) {
        SCOPED_TRACE(byDate ? "up to a date" : "keep the newest");
        // Both runs delete notes as well, and the progress callback is passed through to them.
        const auto deletion = [&](const DeleteProgress &progress) {
            return byDate ? DeleteUpToDate(*db, 45002, true, progress)
                          : KeepNewest(*db, 1, true, progress);
        };
        FileLockHolder otherProgram;
        ASSERT_EQ(otherProgram.lockDatabase(db->connectionText()), QString());
        // An empty callback: the run is not stopped by progress, only by the lock.
        const DeleteCounts none = deletion({});
        // The lock is released before the checks, so the COUNT below can read the file.
        ASSERT_TRUE(otherProgram.release());
        EXPECT_TRUE(none.locked);
        EXPECT_FALSE(none.any());
        EXPECT_EQ(DeletionReport(none), "Nothing was deleted.\r\n\r\n" + locked);
        EXPECT_EQ(DeletionEndText(none), "Nothing deleted: the database is locked");
        EXPECT_EQ(rows("SELECT COUNT(*) FROM Data"), 1200);
    }

    // The lock comes after the first batch of directions.
    FileLockHolder otherProgram;
    bool taken = false;
    // The first progress call comes after the first batch; the lock is taken there and the run is
    // told to go on, so the next batch meets the lock.
    const DeleteCounts some = DeleteUpToDate(*db, 45002, false, [&](double) {
        if (!taken) {
            EXPECT_EQ(otherProgram.lockDatabase(db->connectionText()), QString());
            taken = true;
        }
        return true;
    });
    ASSERT_TRUE(otherProgram.release());
    EXPECT_TRUE(some.locked);
    // 500 is one spectrum from each direction of the first batch, deleted before the lock was
    // taken.
    EXPECT_EQ(some.data, 500);
    EXPECT_EQ(DeletionReport(some),
              "The deletion stopped before its end.\r\n\r\n" + locked
                  + "\r\n\r\nTotal records deleted\r\n\r\nSpectra measurements : 500\r\n"
                    "Time signal measurements : 0\r\nEnvelope spectra measurements : 0\r\n"
                    "Manual entry measurements : 0\r\nNotes : 0");
    EXPECT_EQ(DeletionEndText(some), "Stopped: the database is locked");
}

// How the bar ends: "Done" only after a whole run.
TEST_F(MaintenanceDeletes, TheBarReadsDoneOnlyAfterAWholeRun)
{
    struct Case {
        const char *name;
        DeleteCounts counts;
        const char *endText;
    };
    // A whole run that deleted 3 spectra, with no flag set and no error.
    DeleteCounts whole;
    whole.data = RowCount(3);
    DeleteCounts stoppedByUser = whole;
    stoppedByUser.aborted = true;
    DeleteCounts failed;
    failed.error = QStringLiteral("disk I/O error");
    DeleteCounts failedAfterSome = whole;
    failedAfterSome.error = failed.error;
    const Case cases[] = {
        {"nothing to delete", DeleteCounts(), "Done"},
        {"whole run", whole, "Done"},
        {"stopped by the user", stoppedByUser, "Stopped"},
        {"failed at once", failed, "Stopped"},
        {"failed after some", failedAfterSome, "Stopped"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DeletionEndText(c.counts), QString::fromLatin1(c.endText));
    }
    // A failure with nothing deleted gives a "Nothing was deleted." report followed by the error
    // text.
    EXPECT_EQ(DeletionReport(failed), "Nothing was deleted.\r\n\r\ndisk I/O error");
}
