// The maintenance statements as the servers receive them, through the recording connection:
// every batch one transaction, the statement texts of each engine, a failed batch rolled back.
#include "database/admin/database_compact.h"
#include "database/admin/maintenance_deletes.h"
#include "row_count_printer.h"
#include "support/qstring_printer.h"
#include "support/recording_connection.h"

#include <gtest/gtest.h>

using namespace modMaintenance;

namespace {

ResultSet oneColumn(const QString &name, const QVariantList &values)
{
    ResultSet rows;
    rows.columns = QStringList{name};
    for (const QVariant &v : values)
        rows.rows.append(QVector<QVariant>{v});
    return rows;
}

class MaintenanceServers : public testing::TestWithParam<ServerKind> {
protected:
    RecordingConnection db{GetParam()};

    void SetUp() override
    {
        db.onQuery(QStringLiteral("SELECT COUNT(*)"), oneColumn("N", {0}));
        db.onQuery(QStringLiteral("SELECT DirectionID FROM Direction"),
                   oneColumn("DirectionID", {7, 8}));
        db.onQuery(QStringLiteral("SELECT PointID FROM Point"), oneColumn("PointID", {3}));
    }

    int count(RecordingConnection::Call call) const
    {
        int n = 0;
        for (const auto &entry : db.log())
            n += entry.call == call;
        return n;
    }
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Servers, MaintenanceServers,
                         testing::Values(ServerKind::NetworkSqlServer, ServerKind::Oracle));

TEST_P(MaintenanceServers, DeleteUpToDateSendsOneTransactionPerBatchWithTheDateBound)
{
    const DeleteCounts counts = DeleteUpToDate(db, 45000, true);
    EXPECT_FALSE(counts.failed()) << counts.error.toStdString();
    // Notes, one batch of directions, the orphans, the manual values.
    EXPECT_EQ(count(RecordingConnection::Call::Begin), 4);
    EXPECT_EQ(count(RecordingConnection::Call::Commit), 4);
    const QStringList texts = db.statementTexts();
    const QString notes = QStringLiteral(
        "DELETE FROM NotePad WHERE NoteDate <= ? AND NOT EXISTS (SELECT 1 FROM Point INNER JOIN "
        "(Direction INNER JOIN Data ON Direction.DirectionID = Data.DirectionID) ON "
        "Point.PointID = Direction.PointID WHERE Point.MachineID = NotePad.MachineID AND "
        "Data.MeasDate >= NotePad.NoteDate AND Data.MeasDate < NotePad.NoteDate + 1 AND "
        "Data.BaseLine <> 0)");
    ASSERT_FALSE(texts.filter(QStringLiteral("DELETE FROM NotePad")).isEmpty());
    EXPECT_TRUE(texts.filter(QStringLiteral("DELETE FROM NotePad")).first().startsWith(notes));
    EXPECT_TRUE(texts.contains(QStringLiteral("DELETE FROM MEData WHERE MeasDate <= ?")));
    EXPECT_TRUE(texts.contains(QStringLiteral(
        "DELETE FROM EnvelopeData WHERE NOT EXISTS (SELECT 1 FROM Direction WHERE "
        "Direction.DirectionID = EnvelopeData.DirectionID) AND BaseLine = 0 AND MeasDate <= ?")));
    for (const char *table : {"Data", "TimeSignalData", "EnvelopeData"}) {
        const QString start = QStringLiteral("DELETE FROM %1 WHERE DirectionID IN (?, ?, ")
                                  .arg(QLatin1String(table));
        const QStringList batch = texts.filter(start);
        ASSERT_EQ(batch.size(), 1) << table;
        EXPECT_TRUE(
            batch.first().endsWith(QStringLiteral("?) AND BaseLine = 0 AND MeasDate <= ?")));
    }
    // The batch's ids and the date are bound, never written in.
    for (const auto &entry : db.statements())
        if (entry.sql.startsWith(QStringLiteral("DELETE FROM Data WHERE DirectionID IN"))) {
            EXPECT_EQ(entry.params.value(0), QVariant(7));
            EXPECT_EQ(entry.params.value(1), QVariant(8));
            EXPECT_EQ(entry.params.last(), QVariant(45000));
        }
}

TEST_P(MaintenanceServers, KeepNewestRanksTheNewestOfEachDirection)
{
    const DeleteCounts counts = KeepNewest(db, 30, false);
    EXPECT_FALSE(counts.failed()) << counts.error.toStdString();
    const QString ranked = QStringLiteral(
        " AND DataID IN (SELECT DataID FROM (SELECT DataID, BaseLine, ROW_NUMBER() OVER "
        "(PARTITION BY DirectionID ORDER BY MeasDate DESC, DataID DESC) AS NewestRank FROM Data "
        "WHERE DirectionID IN (");
    bool seen = false;
    for (const auto &entry : db.statements())
        if (entry.sql.startsWith(QStringLiteral("DELETE FROM Data WHERE DirectionID IN"))) {
            seen = true;
            EXPECT_TRUE(entry.sql.contains(ranked));
            EXPECT_TRUE(entry.sql.endsWith(
                QStringLiteral(")) Ranked WHERE NewestRank > ? AND BaseLine = 0)")));
            EXPECT_EQ(entry.params.last(), QVariant(30));
        }
    EXPECT_TRUE(seen);
    EXPECT_FALSE(db.statementTexts()
                     .filter(QStringLiteral("DELETE FROM MEData WHERE PointID IN"))
                     .isEmpty());
    EXPECT_TRUE(db.statementTexts().filter(QStringLiteral("NotePad")).isEmpty());
}

TEST_P(MaintenanceServers, AFailedBatchIsRolledBackAndStopsTheRun)
{
    db.failWhen(QStringLiteral("DELETE FROM EnvelopeData WHERE DirectionID IN"),
                QStringLiteral("deadlock"));
    const DeleteCounts counts = KeepNewest(db, 5, true);
    EXPECT_EQ(counts.error, QStringLiteral("deadlock"));
    EXPECT_EQ(count(RecordingConnection::Call::Rollback), 1);
    EXPECT_EQ(count(RecordingConnection::Call::Commit), 0);
    EXPECT_TRUE(db.statementTexts().filter(QStringLiteral("MEData")).isEmpty());
    EXPECT_FALSE(db.inTransaction());
}

TEST_P(MaintenanceServers, IndexStatisticsOnlyOnSqlServer)
{
    const bool updated = modDatabase::UpdateStatistics(db);
    if (GetParam() == ServerKind::Oracle) {
        EXPECT_FALSE(updated);
        EXPECT_TRUE(db.statementTexts().isEmpty());
    } else {
        EXPECT_TRUE(updated);
        EXPECT_EQ(db.statementTexts(), QStringList({"EXEC sp_updatestats"}));
        db.failWhen(QStringLiteral("sp_updatestats"), QStringLiteral("permission denied"));
        EXPECT_FALSE(modDatabase::UpdateStatistics(db));
        EXPECT_EQ(db.lastError(), QStringLiteral("permission denied"));
    }
}

// The statistics are updated when the server's count of affected rows is not 0; a negative
// count is the server's way of not counting, and still a success.
TEST(IndexStatistics, TheServersCountOfAffectedRowsDecides)
{
    const struct {
        qint64 reported;
        bool updated;
    } cases[] = {{-1, true}, {0, false}, {1, true}, {250, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reported);
        RecordingConnection server(ServerKind::LocalSqlServer);
        server.reportRows(QStringLiteral("sp_updatestats"), c.reported);
        EXPECT_EQ(modDatabase::UpdateStatistics(server), c.updated);
    }
}

// Other clients add and delete rows while a run goes: the rows a table holds before and after a
// delete say nothing of what the delete removed. The report counts what each delete reported.
TEST_P(MaintenanceServers, TheReportCountsTheRowsEachDeleteReported)
{
    // Other clients' work makes every table look unchanged by the run.
    db.onQuery(QStringLiteral("SELECT COUNT(*)"), oneColumn("N", {1000}));
    // Every delete counts; those that remove rows say how many.
    db.reportRows(QStringLiteral("DELETE FROM"), 0);
    db.reportRows(QStringLiteral("DELETE FROM Data WHERE DirectionID IN"), 40);
    db.reportRows(QStringLiteral("DELETE FROM Data WHERE NOT EXISTS"), 2);
    db.reportRows(QStringLiteral("DELETE FROM TimeSignalData WHERE DirectionID IN"), 5);
    db.reportRows(QStringLiteral("DELETE FROM EnvelopeData"), 0);
    db.reportRows(QStringLiteral("DELETE FROM MEData"), 7);
    db.reportRows(QStringLiteral("DELETE FROM NotePad"), 3);
    const DeleteCounts byDate = DeleteUpToDate(db, 45000, true);
    EXPECT_FALSE(byDate.failed()) << byDate.error.toStdString();
    EXPECT_EQ(byDate.data, 42);
    EXPECT_EQ(byDate.timeSignals, 5);
    EXPECT_EQ(byDate.envelopes, 0);
    EXPECT_EQ(byDate.meValues, 7);
    EXPECT_EQ(byDate.notes, 3);

    const DeleteCounts newest = KeepNewest(db, 30, true);
    EXPECT_FALSE(newest.failed()) << newest.error.toStdString();
    EXPECT_EQ(newest.data, 42);
    EXPECT_EQ(newest.meValues, 7);   // one batch of manual-entry points
    EXPECT_EQ(newest.notes, 3);
}

// A server whose row counting is switched off reports -1 for a delete that did remove rows: the
// count of its table is not known, the deletion counts as one that may have removed rows (so the
// alarm status is marked), and the report says "not known" and why, never 0.
TEST_P(MaintenanceServers, ADeleteTheServerDidNotCountLeavesItsTableNotKnown)
{
    const QString notKnown = "\r\n\r\nThe database server does not report how many records a "
                             "delete removes.";
    const struct {
        const char *uncounted;   // the deletes that report -1; the others report 4 rows
        const char *report;
    } cases[] = {
        {"DELETE FROM",
         "Total records deleted\r\n\r\nSpectra measurements : not known\r\nTime signal "
         "measurements : not known\r\nEnvelope spectra measurements : not known\r\nManual entry "
         "measurements : not known\r\nNotes : not known"},
        // The batch of directions counted, the deletion of rows without a direction not.
        {"DELETE FROM Data WHERE NOT EXISTS",
         "Total records deleted\r\n\r\nSpectra measurements : not known\r\nTime signal "
         "measurements : 8\r\nEnvelope spectra measurements : 8\r\nManual entry measurements : "
         "4\r\nNotes : 4"},
        {"DELETE FROM NotePad",
         "Total records deleted\r\n\r\nSpectra measurements : 8\r\nTime signal measurements : "
         "8\r\nEnvelope spectra measurements : 8\r\nManual entry measurements : 4\r\nNotes : "
         "not known"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.uncounted);
        db.reportRows(QStringLiteral("DELETE FROM"), 4);
        db.reportRows(QString::fromLatin1(c.uncounted), -1);
        const DeleteCounts counts = DeleteUpToDate(db, 45000, true);
        EXPECT_FALSE(counts.failed()) << counts.error.toStdString();
        EXPECT_TRUE(counts.any());
        EXPECT_FALSE(counts.allKnown());
        EXPECT_EQ(DeletionReport(counts), QString::fromLatin1(c.report) + notKnown);
    }
    // Nothing uncounted: the counts are the report.
    db.reportRows(QStringLiteral("DELETE FROM"), 0);
    const DeleteCounts none = KeepNewest(db, 30, true);
    EXPECT_TRUE(none.allKnown());
    EXPECT_FALSE(none.any());
    EXPECT_EQ(DeletionReport(none), QStringLiteral("No records has been deleted"));
}
