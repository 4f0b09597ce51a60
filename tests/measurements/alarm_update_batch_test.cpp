// The whole-database update judges a batch of directions at a time: the same levels as the
// judgement of one direction, a few statements per batch, and a failed write that undoes its
// batch and fails the update.
#include "measurement_fixture.h"
#include "database/connection/id_batches.h"
#include "measurements/alarm_status.h"
#include "measurements/alarm_update.h"
#include "measurements/direction_alarm.h"
#include "platform/command_bar.h"
#include "platform/settings.h"
#include "shell/command_bar_layout.h"
#include "shared/globals.h"
#include "support/counting_connection.h"
#include "support/recording_connection.h"
#include "support/scripted_prompter.h"

#include <QMap>

using namespace modDatabase;

namespace {

// A plant of many directions whose rows vary the way the judgement cares about, made in a few
// statements: the direction's number picks its limits and rows.
class AlarmUpdateBatches : public MeasurementFixture {
protected:
    // `count` more directions spread over points of three machines of two plants.
    void addVariedDirections(int count)
    {
        const int secondPlant = insert("INSERT INTO Plant (Name) VALUES ('Second')");
        const int machines[] = {machineId, addMachine(plantId), addMachine(secondPlant)};
        QList<int> points;
        for (int machine : machines)
            for (int i = 0; i < 4; ++i)
                points << addPoint(machine);
        run("WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i < ? - 1) "
            "INSERT INTO Direction (PointID, Name, AlarmUnit, AlarmAverage, OverallW, OverallD, "
            "OverallWg, OverallDg, NarrowAL1, NarrowAL2) SELECT ? + (i % 12), 'D' || i, "
            "1 + (i % 3), 50 + (i / 3) % 3, "
            // every ninth without limits, every seventh with envelope limits alone
            "CASE WHEN i % 9 = 0 OR i % 7 = 0 THEN 0 ELSE 2 END, "
            "CASE WHEN i % 9 = 0 OR i % 7 = 0 THEN 0 ELSE 4 END, "
            "CASE WHEN i % 9 = 0 OR i % 5 <> 0 THEN 0 ELSE 1 END, "
            "CASE WHEN i % 9 = 0 OR i % 5 <> 0 THEN 0 ELSE 2 END, "
            "CASE WHEN i % 9 = 0 OR i % 4 <> 0 THEN 0 ELSE 3 END, "
            "CASE WHEN i % 9 = 0 OR i % 4 <> 0 THEN 0 ELSE 6 END FROM k",
            {count, points.first()});
        // The point ids were given one after the other, so `first + i % 12` hits each of them.
        ASSERT_EQ(points.last(), points.first() + 11);
        // Up to five measurements a direction (none for every eleventh): values that climb and
        // fall, the newest incomplete or in mV now and then, two rows of one date now and then.
        run("WITH RECURSIVE k(j) AS (SELECT 0 UNION ALL SELECT j + 1 FROM k WHERE j < 4) "
            "INSERT INTO Data (DirectionID, MeasDate, UnitCode, BC, TotalRMSD, TotalRMSV, "
            "TotalRMSA, TotalPeakD, TotalPeakV, TotalPeakA, FlagByte, BaseLine) "
            "SELECT d.DirectionID, 45000 + CASE WHEN d.DirectionID % 6 = 0 AND j = 4 THEN 3 "
            "ELSE j END, CASE WHEN j = 4 AND d.DirectionID % 8 = 0 THEN 9 ELSE 2 END, "
            "((d.DirectionID * 7 + j * 3) % 13) / 5.0, ((d.DirectionID + j) % 17) / 2.0, "
            "((d.DirectionID * 3 + j * 5) % 11) / 2.0, ((d.DirectionID + j * 2) % 9) / 4.0, "
            "((d.DirectionID + j) % 19) / 2.0, ((d.DirectionID * 5 + j) % 23) / 4.0, "
            "((d.DirectionID + j * 7) % 7) / 3.0, "
            "CASE WHEN j = 4 AND d.DirectionID % 10 = 3 THEN 1 ELSE 0 END, 0 "
            "FROM Direction d, k WHERE d.DirectionID % 11 <> 0");
        // Envelope values for every other direction, the newest two of one date now and then.
        run("WITH RECURSIVE k(j) AS (SELECT 0 UNION ALL SELECT j + 1 FROM k WHERE j < 2) "
            "INSERT INTO EnvelopeData (DirectionID, MeasDate, UnitCode, TotalRMSA, FlagByte, "
            "BaseLine) SELECT d.DirectionID, 45000 + CASE WHEN d.DirectionID % 4 = 1 AND j = 2 "
            "THEN 1 ELSE j END, 3, ((d.DirectionID * 11 + j * 5) % 17) / 2.0, "
            "CASE WHEN j = 2 AND d.DirectionID % 10 = 5 THEN 1 ELSE 0 END, 0 "
            "FROM Direction d, k WHERE d.DirectionID % 2 = 1");
    }

    QMap<int, int> levels(const char *table, const char *key)
    {
        QMap<int, int> result;
        if (const auto rows = db->query(QString("SELECT %1, FlagAlarm FROM %2").arg(key, table)))
            for (int r = 0; r < rows->size(); ++r)
                result.insert(rows->value(r, 0).toInt(), rows->value(r, 1).toInt());
        return result;
    }

    // The levels of the hierarchy as the judgement of one direction at a time leaves them.
    struct Expected {
        QMap<int, int> directions, points, machines, plants;
    };
    Expected judgedOneByOne(bool metric)
    {
        Expected e;
        const auto rows = db->query("SELECT Direction.DirectionID, Point.PointID, "
                                    "Machine.MachineID, Machine.PlantID FROM Direction, Point, "
                                    "Machine WHERE Direction.PointID = Point.PointID AND "
                                    "Point.MachineID = Machine.MachineID");
        for (const auto &[table, key, target] :
             {std::tuple{"Point", "PointID", &e.points}, std::tuple{"Machine", "MachineID", &e.machines},
              std::tuple{"Plant", "PlantID", &e.plants}})
            for (int id : levels(table, key).keys())
                target->insert(id, 0);
        for (int r = 0; rows && r < rows->size(); ++r) {
            const int level = UpdateDirectionAlarmStatus(*db, rows->value(r, 0).toInt(), false, metric);
            e.directions.insert(rows->value(r, 0).toInt(), level);
            for (const auto &[column, target] : {std::pair{1, &e.points}, std::pair{2, &e.machines},
                                                  std::pair{3, &e.plants}}) {
                int &parent = (*target)[rows->value(r, column).toInt()];
                parent = std::max(parent, level);
            }
        }
        return e;
    }
};

} // namespace

TEST_F(AlarmUpdateBatches, EveryLevelIsTheJudgementOfOneDirectionAtATime)
{
    addVariedDirections(1150);
    for (const bool metric : {true, false}) {
        SCOPED_TRACE(metric ? "metric" : "imperial");
        Settings::SaveSetting("Tavrel", "Settings", "Unit", metric ? "0" : "1");
        const Expected expected = judgedOneByOne(metric);
        // The judgements meet every level.
        QSet<int> reached;
        for (int level : expected.directions)
            reached.insert(level);
        EXPECT_EQ(reached, QSet<int>({0, 1, 2, 3}));

        ASSERT_TRUE(UpdateAllAlarmStatus(*db));
        EXPECT_EQ(levels("Direction", "DirectionID"), expected.directions);
        EXPECT_EQ(levels("Point", "PointID"), expected.points);
        EXPECT_EQ(levels("Machine", "MachineID"), expected.machines);
        EXPECT_EQ(levels("Plant", "PlantID"), expected.plants);
    }
}

TEST_F(AlarmUpdateBatches, FourStatementsABatchAndThreeToRollUp)
{
    addVariedDirections(1150);
    CountingConnection counting(*db);
    ASSERT_TRUE(UpdateAllAlarmStatus(counting));
    // Four clears, two lists; each of the three batches reads settings, newest measurements
    // and newest envelope values and writes its levels; three roll-ups.
    EXPECT_EQ(counting.count(), 4 + 2 + 3 * 4 + 3);
    EXPECT_EQ(counting.count("UPDATE Direction SET FlagAlarm = "), 3);
    // Every batch runs the same three reads and the same write, each compiled once.
    EXPECT_EQ(counting.preparedTexts().size(), 4);
}

TEST_F(AlarmUpdateBatches, AFailedWriteUndoesItsBatchAndFailsTheUpdate)
{
    addVariedDirections(1150);
    const Expected expected = judgedOneByOne(true);
    // The directions in the order the update takes them, by id; one of the second batch cannot
    // take its level.
    const QList<int> ids = levels("Direction", "DirectionID").keys();
    ASSERT_EQ(ids.size(), 1151);
    const int refused = ids.at(700);
    run(QString("CREATE TRIGGER refuse BEFORE UPDATE OF FlagAlarm ON Direction WHEN "
                "NEW.DirectionID = %1 AND NEW.FlagAlarm > 0 BEGIN SELECT RAISE(ABORT, 'refused'); "
                "END")
            .arg(refused));
    ASSERT_GT(expected.directions.value(refused), 0);

    modONLINE::SetAlarmStatusMustUpdate(*db);
    CommandBar bar;
    modGeneral::BuildCommandBar(bar);
    ScopedPrompter prompts;
    prompts.expectMessage("Update alarms in database now?", MsgButtons::YesNo, MsgIcon::Question,
                          1, MsgResult::Yes, "Update alarm status");
    modONLINE::ConfirmAlarmStatusUpdate(bar, db.get());
    EXPECT_TRUE(modONLINE::ReadAlarmStatus(*db)->FlagMustUpdate);

    // The first batch stands, the second left nothing, the third never ran.
    const QMap<int, int> stored = levels("Direction", "DirectionID");
    for (int i = 0; i < ids.size(); ++i)
        EXPECT_EQ(stored.value(ids[i]), i < 500 ? expected.directions.value(ids[i]) : 0) << i;
}

TEST(AlarmUpdateStatements, EachEngineReadsTheNewestRowsOfABatchInItsOwnSpelling)
{
    struct Case {
        ServerKind kind;
        const char *newest;
    };
    const Case cases[] = {
        {ServerKind::NetworkSqlServer,
         "SELECT TOP 1 Newest.DataID FROM Data Newest WHERE Newest.DirectionID = "
         "Direction.DirectionID AND Newest.FlagByte=0 AND Newest.UnitCode <= 8 ORDER BY "
         "Newest.MeasDate DESC, Newest.DataID DESC"},
        {ServerKind::Oracle,
         "SELECT MAX(DataID) KEEP (DENSE_RANK FIRST ORDER BY MeasDate DESC) FROM Data WHERE "
         "DirectionID BETWEEN ? AND ? AND FlagByte=0 AND UnitCode <= 8 GROUP BY DirectionID"},
    };
    for (const Case &c : cases) {
        RecordingConnection server(c.kind);
        QVector<QVector<QVariant>> directions;
        for (int id = 1; id <= 600; ++id)
            directions << QVector<QVariant>{id};
        server.onQuery("SELECT DirectionID FROM Direction", ResultSet{{"DirectionID"}, directions});
        server.onQuery("OverallW", ResultSet{{"DirectionID", "AlarmUnit", "AlarmAverage", "OverallW", "OverallD"},
                                             {{5, 1, 50, 2, 4}, {7, 1, 50, 2, 4}}});
        server.onQuery("TotalRMSD", ResultSet{{"DirectionID", "BC", "TotalRMSD", "TotalRMSV",
                                               "TotalRMSA", "TotalPeakD", "TotalPeakV", "TotalPeakA"},
                                              {{5, 0, 1, 5, 1, 1, 7, 1}}});
        ASSERT_TRUE(UpdateAllAlarmStatus(server)) << server.lastError().toStdString();
        const auto statements = server.statements();
        int newest = 0;
        for (const RecordingConnection::Entry &entry : statements) {
            newest += entry.sql.contains(QString::fromLatin1(c.newest)) ? 1 : 0;
            EXPECT_EQ(entry.params.size(), entry.sql.count('?')) << entry.sql.toStdString();
            EXPECT_LE(entry.params.size(), 2100);
            EXPECT_FALSE(entry.sql.contains(" JOIN ")) << entry.sql.toStdString();
        }
        // Two batches, each reading the newest measurements; the levels of 5 (danger) and 7
        // (no measurement: OK) written in one statement, in the first batch only.
        EXPECT_EQ(newest, 2);
        // Each batch reads a range of ids.
        QList<QVariantList> ranges;
        for (const RecordingConnection::Entry &entry : statements)
            if (entry.sql.contains("OverallW"))
                ranges << entry.params;
        EXPECT_EQ(ranges, QList<QVariantList>({{1, 500}, {501, 600}}));
        QVector<RecordingConnection::Entry> writes;
        for (const RecordingConnection::Entry &entry : statements)
            if (entry.sql.startsWith("UPDATE Direction SET FlagAlarm = CASE"))
                writes << entry;
        ASSERT_EQ(writes.size(), 1);
        const QString list = BatchList();
        EXPECT_EQ(writes.front().sql,
                  "UPDATE Direction SET FlagAlarm = CASE WHEN DirectionID IN (" + list
                      + ") AND FlagAlarm < 3 THEN 3 WHEN DirectionID IN (" + list
                      + ") AND FlagAlarm < 2 THEN 2 WHEN FlagAlarm < 1 THEN 1 ELSE FlagAlarm END "
                        "WHERE DirectionID IN (" + list + ")");
        // The dangers, the warnings (none), the directions with a level; each list filled up.
        const QVariantList &values = writes.front().params;
        EXPECT_EQ(values.at(0), QVariant(5));
        EXPECT_TRUE(values.at(1).isNull());
        EXPECT_TRUE(values.at(IdBatchSize).isNull());
        EXPECT_EQ(values.mid(2 * IdBatchSize, 2), QVariantList({5, 7}));
        EXPECT_TRUE(values.at(2 * IdBatchSize + 2).isNull());
    }
}
