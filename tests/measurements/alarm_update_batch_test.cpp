// The whole-database update judges a batch of directions at a time: the same levels as the
// judgement of one direction, a few statements per batch, and a failed write that undoes its
// batch and fails the update.
#include "measurement_fixture.h"
#include "database/queries/id_batches.h"
#include "measurements/alarm_status.h"
#include "measurements/alarm_update.h"
#include "measurements/direction_alarm.h"
#include "platform/windows/command_bar.h"
#include "platform/system/settings.h"
#include "shell/command_bar_layout.h"
#include "shared/globals.h"
#include "support/counting_connection.h"
#include "support/recording_connection.h"
#include "support/scripted_prompter.h"

#include <QMap>
#include <QSet>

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
    // The record read at the start (empty: nothing to mark), two lists; each of the three
    // batches reads settings, newest measurements and newest envelope values and writes its
    // levels; three roll-ups; the record read and given its first row at the end.
    EXPECT_EQ(counting.count(), 1 + 2 + 3 * 4 + 3 + 2);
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
    // The engine's reason, as the update's write gets it.
    ASSERT_FALSE(db->exec("UPDATE Direction SET FlagAlarm = 3 WHERE DirectionID = ?", {refused}));
    const QString reason = db->lastError();

    EXPECT_TRUE(modONLINE::SetAlarmStatusMustUpdate(*db));
    CommandBar bar;
    modGeneral::BuildCommandBar(bar);
    ScopedPrompter prompts;
    prompts.expectMessage("Update alarms in database now?", MsgButtons::YesNo, MsgIcon::Question,
                          1, MsgResult::Yes, "Update alarm status");
    prompts.expectMessage("The database refused the change.\r\n\r\n" + reason, MsgButtons::OK,
                          MsgIcon::Critical, 1, MsgResult::OK, "Update alarm status");
    modONLINE::ConfirmAlarmStatusUpdate(bar, db.get());
    EXPECT_TRUE(modONLINE::ReadAlarmStatus(*db)->FlagMustUpdate);

    // The first batch stands, the second left nothing, the third never ran.
    const QMap<int, int> stored = levels("Direction", "DirectionID");
    for (int i = 0; i < ids.size(); ++i)
        EXPECT_EQ(stored.value(ids[i]), i < 500 ? expected.directions.value(ids[i]) : 0) << i;
}

namespace {

// The levels of the whole hierarchy, keyed by table and id.
using HierarchyLevels = QMap<QString, QMap<int, int>>;

const std::pair<const char *, const char *> LevelTables[] = {
    {"Direction", "DirectionID"}, {"Point", "PointID"}, {"Machine", "MachineID"}, {"Plant", "PlantID"}};

} // namespace

// A kill of the program at any step of the command, simulated by a connection that refuses
// every statement and commit from that step on: each level is the one before the update or the
// one the finished update sets, never one cleared in between; the parents change together, in
// the last transaction; and the record stays marked with its old date.
TEST_F(AlarmUpdateBatches, AnUpdateCutOffAtAnyStepLeavesEachLevelAsBeforeOrAsFinished)
{
    addVariedDirections(600);
    // Points that are not vibration points, judged on their own: one beside directions, one on a
    // machine of its own.
    QList<int> valuePoints{addPoint(machineId, "2"), addPoint(addMachine(plantId), "3")};
    SetManualEntryAlarmJudge([&](Connection &, qint32 point, bool) -> std::optional<int> {
        return valuePoints.indexOf(point) == 0 ? AlarmWarning : AlarmDanger;
    });
    const auto snapshot = [&] {
        HierarchyLevels all;
        for (const auto &[table, key] : LevelTables)
            all.insert(table, levels(table, key));
        return all;
    };
    const auto restore = [&](const HierarchyLevels &all) {
        ASSERT_TRUE(inTransaction(*db, [&] {
            for (const auto &[table, key] : LevelTables) {
                const QMap<int, int> rows = all.value(table);
                PreparedStatement &write =
                    db->prepared(QString("UPDATE %1 SET FlagAlarm = ? WHERE %2 = ?").arg(table, key));
                for (auto row = rows.begin(); row != rows.end(); ++row)
                    if (!write.exec({row.value(), row.key()}))
                        return false;
            }
            return true;
        }));
    };

    ASSERT_TRUE(UpdateAllAlarmStatus(*db));
    const HierarchyLevels finished = snapshot();
    // Levels of an earlier update, each one off its new value; the few that end at 3 are 0.
    HierarchyLevels before = finished;
    for (auto &table : before)
        for (int &level : table)
            level = (level + 1) % 4;

    // The steps up to the last commit of the update.
    CountingConnection counting(*db);
    restore(before);
    ASSERT_TRUE(modONLINE::WriteAlarmStatusUpdated(*db, true));
    ASSERT_TRUE(UpdateAllAlarmStatus(counting));
    const int steps = counting.steps();
    ASSERT_GT(steps, 20);
    CommandBar bar;
    modGeneral::BuildCommandBar(bar);
    for (int cut = 1; cut <= steps; ++cut) {
        SCOPED_TRACE(cut);
        restore(before);
        ASSERT_TRUE(modONLINE::WriteAlarmStatusUpdated(*db, true));
        const double stamp = modONLINE::ReadAlarmStatus(*db)->LastUpdate;
        CountingConnection killed(*db);
        killed.cutAt(cut);
        {
            ScopedPrompter prompts;
            prompts.expectMessage("Update alarms in database now?", MsgButtons::YesNo,
                                  MsgIcon::Question, 1, MsgResult::Yes, "Update alarm status");
            prompts.expectMessage("The database refused the change.\r\n\r\n"
                                  "The program was killed.",
                                  MsgButtons::OK, MsgIcon::Critical, 1, MsgResult::OK,
                                  "Update alarm status");
            modONLINE::ConfirmAlarmStatusUpdate(bar, &killed);
        }

        const HierarchyLevels after = snapshot();
        QSet<bool> rolledUp;   // whether each level of the roll-up has its new value
        for (const auto &[table, key] : LevelTables) {
            const QMap<int, int> rows = after.value(table);
            for (auto row = rows.begin(); row != rows.end(); ++row) {
                const int was = before.value(table).value(row.key());
                const int now = finished.value(table).value(row.key());
                EXPECT_TRUE(row.value() == was || row.value() == now)
                    << table << " " << row.key() << ": " << row.value() << " is neither " << was
                    << " nor " << now;
                const QLatin1String name(table);
                const bool judgedItself = name == QLatin1String("Direction")
                                          || (name == QLatin1String("Point")
                                              && valuePoints.contains(row.key()));
                if (!judgedItself)
                    rolledUp.insert(row.value() == now);
            }
        }
        EXPECT_EQ(rolledUp.size(), 1) << "the levels of the roll-up changed apart";
        const auto record = modONLINE::ReadAlarmStatus(*db);
        ASSERT_TRUE(record);
        EXPECT_TRUE(record->FlagMustUpdate);
        EXPECT_EQ(record->LastUpdate, stamp);
    }

    // Run to its end, the update sets every new level and clears the mark.
    restore(before);
    ASSERT_TRUE(modONLINE::SetAlarmStatusMustUpdate(*db));
    ASSERT_TRUE(UpdateAllAlarmStatus(*db));
    EXPECT_EQ(snapshot(), finished);
    EXPECT_FALSE(modONLINE::ReadAlarmStatus(*db)->FlagMustUpdate);
    SetManualEntryAlarmJudge({});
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
        // Two batches, each reading the newest measurements and writing the levels of all its
        // directions in one statement.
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
        ASSERT_EQ(writes.size(), 2);
        const QString list = BatchList();
        EXPECT_EQ(writes.front().sql,
                  "UPDATE Direction SET FlagAlarm = CASE WHEN DirectionID IN (" + list
                      + ") THEN 3 WHEN DirectionID IN (" + list + ") THEN 2 WHEN DirectionID IN ("
                      + list + ") THEN 1 ELSE 0 END WHERE DirectionID IN (" + list + ")");
        // The dangers (5), the warnings (none), the OK levels (7, without a measurement) and
        // every direction of the batch, which the others set to 0; each list filled up.
        const QVariantList &values = writes.front().params;
        ASSERT_EQ(values.size(), 4 * IdBatchSize);
        EXPECT_EQ(values.at(0), QVariant(5));
        EXPECT_TRUE(values.at(1).isNull());
        EXPECT_TRUE(values.at(IdBatchSize).isNull());
        EXPECT_EQ(values.at(2 * IdBatchSize), QVariant(7));
        EXPECT_TRUE(values.at(2 * IdBatchSize + 1).isNull());
        for (int id = 1; id <= 500; ++id)
            EXPECT_EQ(values.at(3 * IdBatchSize + id - 1), QVariant(id));
        // The second batch judged no direction above 0: all of them are set to 0.
        const QVariantList &second = writes.back().params;
        for (int list = 0; list < 3; ++list)
            EXPECT_TRUE(second.at(list * IdBatchSize).isNull()) << list;
        EXPECT_EQ(second.at(3 * IdBatchSize), QVariant(501));
        EXPECT_EQ(second.at(3 * IdBatchSize + 99), QVariant(600));
        EXPECT_TRUE(second.at(3 * IdBatchSize + 100).isNull());
    }
}
