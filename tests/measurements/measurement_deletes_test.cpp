// Deletes of many measurements at once: the same rows as one by one, in a few statements per
// batch of ids, and nothing at all when one statement fails.
#include "measurement_fixture.h"
#include "measurements/measurement_deletes.h"
#include "support/counting_connection.h"
#include "support/recording_connection.h"

using namespace modDatabase;

namespace {

// A second direction on the same point shows that deletes never reach another direction's rows.
class MeasurementDeletes : public MeasurementFixture {
protected:
    int otherDirection = 0;

    void SetUp() override
    {
        MeasurementFixture::SetUp();
        otherDirection = addDirection(pointId);
    }

    int spectrum(int direction, double date)
    {
        MeasurementRow row;
        row.measDate = date;
        // A Data row of the direction at `date`; returns its id.
        return addData(direction, row);
    }

    QList<int> ids(const QString &table)
    {
        QList<int> result;
        // A failed query gives an empty list.
        if (const auto rows = db->query("SELECT DataID FROM " + table + " ORDER BY DataID"))
            for (int i = 0; i < rows->size(); ++i)
                result << rows->value(i, 0).toInt();
        return result;
    }

    // `n` spectra of the direction, each with its time signal; their ids.
    QList<qint32> manySpectra(int n)
    {
        // The recursive query inserts n Data rows dated 40001 to 40000 + n. The second insert
        // gives each one a time signal of the same direction and date.
        run("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?) "
            "INSERT INTO Data (DirectionID, MeasDate, UnitCode, FlagByte, BaseLine) "
            "SELECT ?, 40000 + i, 2, 0, 0 FROM k",
            {n, directionId});
        run("INSERT INTO TimeSignalData (DirectionID, MeasDate, UnitCode, FlagByte, BaseLine) "
            "SELECT DirectionID, MeasDate, 2, 0, 0 FROM Data");
        QList<qint32> result;
        for (int id : ids("Data"))
            result << id;
        return result;
    }
};

} // namespace

TEST_F(MeasurementDeletes, SpectraGoWithTheTimeSignalsOfTheirDatesAsOneByOne)
{
    const int first = spectrum(directionId, 45005.5);
    const int second = spectrum(directionId, 45006);
    const int kept = spectrum(directionId, 45007);
    const int foreign = spectrum(otherDirection, 45005.5);
    addTimeSignal(directionId, 45005.5);
    // 5e-11 from the spectrum's date, within the 1e-10 tolerance of the delete statement, so it is
    // deleted. The next signal is 1e-7 away and is kept.
    addTimeSignal(directionId, 45005.50000000005);
    const int outside = addTimeSignal(directionId, 45005.5000001);
    const int foreignSignal = addTimeSignal(otherDirection, 45005.5);
    addTimeSignal(directionId, 45006);
    const int keptSignal = addTimeSignal(directionId, 45007);

    // A missing id and an id given twice are no failure; the result keeps the given order.
    const auto deleted = DeleteMeasurements(*db, {second, 9999, first, second});
    ASSERT_TRUE(deleted);
    // Each deleted id appears once, in the order given; 9999 had no row and is left out.
    EXPECT_EQ(*deleted, QList<qint32>({second, first}));
    EXPECT_EQ(ids("Data"), QList<int>({kept, foreign}));
    // Signals at and within tolerance of 45005.5 and at 45006 are gone. The other direction's
    // signal at 45005.5 and the one at 45007 stay.
    EXPECT_EQ(ids("TimeSignalData"), QList<int>({outside, foreignSignal, keptSignal}));

    // Already deleted ids and an empty list both give an empty result, not a failure.
    EXPECT_EQ(DeleteMeasurements(*db, {first}), QList<qint32>());
    EXPECT_EQ(DeleteMeasurements(*db, {}), QList<qint32>());
}

TEST_F(MeasurementDeletes, TimeSignalsAndEnvelopesTakeOnlyTheirOwnRows)
{
    const int signal = addTimeSignal(directionId, 45001);
    const int otherSignal = addTimeSignal(directionId, 45002);
    MeasurementRow row;
    row.measDate = 45001;
    const int envelope = addEnvelope(directionId, row);
    const int otherEnvelope = addEnvelope(directionId, row);
    const int data = spectrum(directionId, 45001);

    // The missing 9999 is left out of the result. Neither delete touches the Data row of the same
    // date.
    EXPECT_EQ(DeleteTimeSignals(*db, {signal, 9999}), QList<qint32>({signal}));
    EXPECT_EQ(DeleteEnvelopes(*db, {envelope}), QList<qint32>({envelope}));
    EXPECT_EQ(ids("TimeSignalData"), QList<int>{otherSignal});
    EXPECT_EQ(ids("EnvelopeData"), QList<int>{otherEnvelope});
    EXPECT_EQ(ids("Data"), QList<int>{data});
}

TEST_F(MeasurementDeletes, ThreeStatementsABatchOfFiveHundred)
{
    const QList<qint32> doomed = manySpectra(1200);
    CountingConnection counting(*db);
    const auto deleted = DeleteMeasurements(counting, doomed);
    ASSERT_TRUE(deleted);
    EXPECT_EQ(deleted->size(), 1200);
    // Each of the three batches: which rows are there, their time signals, the rows; the last
    // batch, filled up with its last id, runs the same three statements, each compiled once.
    EXPECT_EQ(counting.count(), 9);
    // 1200 ids make batches of 500, 500 and 200; the last batch is filled up to 500 so it reuses
    // the same three texts.
    EXPECT_EQ(counting.count("DELETE FROM TimeSignalData"), 3);
    EXPECT_EQ(counting.preparedTexts().size(), 3);
    EXPECT_EQ(value("SELECT COUNT(*) FROM Data").toInt(), 0);
    EXPECT_EQ(value("SELECT COUNT(*) FROM TimeSignalData").toInt(), 0);
}

TEST_F(MeasurementDeletes, AFailureInALaterBatchDeletesNothing)
{
    const QList<qint32> doomed = manySpectra(700);
    // The last id falls in the second batch of 500 and 200. The abort there undoes the first batch
    // too, so all 700 rows of each table remain.
    run(QString("CREATE TRIGGER refuse BEFORE DELETE ON Data WHEN OLD.DataID = %1 BEGIN "
                "SELECT RAISE(ABORT, 'refused'); END")
            .arg(doomed.last()));
    EXPECT_FALSE(DeleteMeasurements(*db, doomed));
    EXPECT_EQ(value("SELECT COUNT(*) FROM Data").toInt(), 700);
    EXPECT_EQ(value("SELECT COUNT(*) FROM TimeSignalData").toInt(), 700);
}

TEST(MeasurementDeleteStatements, ServersGetBoundListsWithinTheirLimits)
{
    QList<qint32> doomed;
    for (int id = 1; id <= 1200; ++id)
        doomed << id;
    for (const ServerKind kind : {ServerKind::NetworkSqlServer, ServerKind::Oracle}) {
        RecordingConnection server(kind);
        // The existence check answers one row with DataID 7, so each batch goes on to its deletes.
        server.onQuery("SELECT DataID FROM Data WHERE DataID IN", ResultSet{{"DataID"}, {{7}}});
        ASSERT_TRUE(DeleteMeasurements(server, doomed));
        const auto statements = server.statements();
        ASSERT_EQ(statements.size(), 9);
        for (const RecordingConnection::Entry &entry : statements) {
            // Oracle reads at most 1000 items of a list, SQL Server binds at most 2100 values.
            EXPECT_LE(entry.params.size(), 1000);
            // Each statement binds exactly as many values as it has placeholders, at most 1000.
            // The time-signal delete binds the batch of 500 twice.
            EXPECT_EQ(entry.params.size(), entry.sql.count('?'));
            EXPECT_FALSE(entry.sql.contains(" JOIN ")) << entry.sql.toStdString();
        }
        // A signal is deleted when its direction holds a batch row and a batch row of that
        // direction lies within 1e-10 of the signal's date.
        EXPECT_EQ(statements[1].sql,
                  " DELETE FROM TimeSignalData WHERE DirectionID IN (SELECT DirectionID FROM Data "
                  "WHERE DataID IN (" + QStringList(500, "?").join(", ") + ")) AND EXISTS (SELECT "
                  "DataID FROM Data WHERE Data.DataID IN (" + QStringList(500, "?").join(", ")
                  + ") AND Data.DirectionID = TimeSignalData.DirectionID AND "
                    "Data.MeasDate >= TimeSignalData.MeasDate - 0.0000000001 AND "
                    "Data.MeasDate <= TimeSignalData.MeasDate + 0.0000000001 )");
        // The statements are kept before the transaction begins; every run falls inside it.
        QVector<RecordingConnection::Call> calls;
        // Prepare calls are dropped from the log, so the first and last of the other calls must be
        // the transaction's Begin and Commit.
        for (const RecordingConnection::Entry &entry : server.log())
            if (entry.call != RecordingConnection::Call::Prepare)
                calls << entry.call;
        EXPECT_EQ(calls.first(), RecordingConnection::Call::Begin);
        EXPECT_EQ(calls.last(), RecordingConnection::Call::Commit);
    }
}
