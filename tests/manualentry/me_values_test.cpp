/*
 * Exercises the manual entry value functions against a fixture database. SaveMEValue overwrites a
 * value stored at the same measured date and adds one at any other date. It leaves the point's
 * machine exactly one note per day and stores nothing when the value or the day's note cannot be
 * written. DeleteMEValue, GetLastMEValue and GetPointPath are checked on present and absent ids.
 * One test runs every entry point against a recording connection and checks that point and data
 * ids are sent as bound parameters and never appear as text inside the SQL.
 */
#include "manual_entry_fixture.h"
#include "manualentry/me_alarm.h"
#include "manualentry/me_values.h"
#include "support/day_note_failures.h"
#include "support/measurement_database.h"
#include "support/recording_connection.h"

#include <functional>
#include <limits>
#include <tuple>

namespace {

// Dates are day numbers whose fraction is the time of day, so TenOClock adds 10/24 and OneMinute
// is 1/1440 of a day.
constexpr double Day = 45000;   // a day number
constexpr double TenOClock = Day + 10.0 / 24;
constexpr double OneMinute = 1.0 / 1440;

using ManualValues = ManualEntryFixture;

TEST_F(ManualValues, AValueOfTheSameDateOverwritesAndAnotherDateAdds)
{
    ASSERT_TRUE(modManualEntry::SaveMEValue(*db, manualPoint, 5.0f, TenOClock, 1000));
    // Saving at the same date again replaces the row. Both the value (7) and TransDate (2000) come
    // from the second call, so the last argument is what lands in TransDate.
    ASSERT_TRUE(modManualEntry::SaveMEValue(*db, manualPoint, 7.0f, TenOClock, 2000));
    EXPECT_EQ(value("SELECT COUNT(*) FROM MEData").toInt(), 1);
    EXPECT_FLOAT_EQ(value("SELECT MEValue FROM MEData").toFloat(), 7.0f);
    EXPECT_DOUBLE_EQ(value("SELECT TransDate FROM MEData").toDouble(), 2000);

    // A date one minute later is a different date, so the match is on the full date and time, not
    // on the day.
    ASSERT_TRUE(modManualEntry::SaveMEValue(*db, manualPoint, 9.0f, TenOClock + OneMinute, 2000));
    EXPECT_EQ(value("SELECT COUNT(*) FROM MEData").toInt(), 2);
}

TEST_F(ManualValues, TheFirstValueOfADayLeavesTheMachineOneNote)
{
    ASSERT_TRUE(modManualEntry::SaveMEValue(*db, manualPoint, 5.0f, TenOClock, 1000));
    ASSERT_EQ(MeasurementDatabase::notesOf(*db, machineId).size(), 1);
    // Rewriting the note to 'kept' makes any later rewrite or second note visible.
    run("UPDATE NotePad SET Notes='kept'");
    // Neither an overwrite at the same date nor a new time on the same day touches the note, which
    // still ends with "=kept".
    ASSERT_TRUE(modManualEntry::SaveMEValue(*db, manualPoint, 6.0f, TenOClock, 1000));
    ASSERT_TRUE(modManualEntry::SaveMEValue(*db, manualPoint, 6.0f, TenOClock + OneMinute, 1000));
    const QStringList notes = MeasurementDatabase::notesOf(*db, machineId);
    ASSERT_EQ(notes.size(), 1);
    EXPECT_TRUE(notes.first().endsWith(QStringLiteral("=kept"))) << notes.first().toStdString();
}

TEST_F(ManualValues, AFailedStoreSaysSoAndLeavesNothing)
{
    run("DROP TABLE MEData");
    // With MEData gone the store fails, and no note is left behind for the value that was never
    // stored.
    EXPECT_FALSE(modManualEntry::SaveMEValue(*db, manualPoint, 5.0f, TenOClock, 1000));
    EXPECT_TRUE(MeasurementDatabase::notesOf(*db, machineId).isEmpty());
}

// The first value of a day comes with the machine's note of that day: a note the database
// refuses, or whose machine or day could not be read, stores nothing of the value and says why.
TEST_F(ManualValues, ANoteOfTheDayThatCannotBeMadeStoresNothing)
{
    using namespace DayNoteFailures;
    for (const Failure &c : {RefusedNote, UnreadableMachine, UnreadableDay}) {
        SCOPED_TRACE(c.what);
        run(c.make);
        // The failure is made just before the save and undone just after, so the counts below read
        // the tables as they normally are. The error text must name the cause.
        EXPECT_FALSE(modManualEntry::SaveMEValue(*db, manualPoint, 5.0f, TenOClock, 1000));
        EXPECT_TRUE(db->lastError().contains(c.told, Qt::CaseInsensitive)) << db->lastError().toStdString();
        run(c.undo);
        EXPECT_EQ(value("SELECT COUNT(*) FROM MEData").toInt(), 0);
        EXPECT_TRUE(MeasurementDatabase::notesOf(*db, machineId).isEmpty());
    }
}

TEST_F(ManualValues, DeleteTakesExactlyTheRowAsked)
{
    const int first = addValue(manualPoint, Day, 1);
    const int second = addValue(manualPoint, Day + 1, 2);
    // An id beyond both rows returns false and deletes nothing.
    EXPECT_FALSE(modManualEntry::DeleteMEValue(*db, second + 100));
    EXPECT_TRUE(modManualEntry::DeleteMEValue(*db, first));
    EXPECT_EQ(value("SELECT COUNT(*) FROM MEData").toInt(), 1);
    EXPECT_EQ(value("SELECT DataID FROM MEData").toInt(), second);
}

TEST(ManualValueStatements, IdsAreBoundNotSpliced)
{
    // The largest 32-bit id: every statement that names it carries it as a bound value.
    static constexpr qint32 id = std::numeric_limits<qint32>::max();
    struct Case {
        const char *what;
        // What is sent is checked, not the outcome, which the recording connection makes up.
        std::function<void(Connection &)> run;
        // The column whose presence in a statement marks it as one that must carry the id as a
        // parameter.
        const char *column;
    };
    const Case cases[] = {
        {"store", [](Connection &c) { std::ignore = modManualEntry::SaveMEValue(c, id, 5.0f, TenOClock, 1000); }, "PointID"},
        {"trend read", [](Connection &c) { std::ignore = modManualEntry::LoadMETrend(c, id, 1000, 24); }, "PointID"},
        {"settings", [](Connection &c) {
             modManualEntry::ManualEntryPointSettings settings;
             std::ignore = modManualEntry::GetMEPointSettings(c, id, settings);
         }, "PointID"},
        {"path", [](Connection &c) {
             modManualEntry::PointPath path;
             std::ignore = modManualEntry::GetPointPath(c, id, path);
         }, "PointID"},
        {"newest", [](Connection &c) { modManualEntry::GetLastMEValue(c, id); }, "PointID"},
        {"delete", [](Connection &c) { std::ignore = modManualEntry::DeleteMEValue(c, id); }, "DataID"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RecordingConnection connection(ServerKind::MsAccess);
        // The canned insert id and answers let statements that read before they write get a
        // result, so the later statements are sent and recorded too.
        connection.setLastInsertId(5);
        connection.onQuery(QStringLiteral("MachineID  FROM Point"), ResultSet{{QStringLiteral("MachineID")}, {{7}}});
        connection.onQuery(QStringLiteral("COUNT(*)"), ResultSet{{QStringLiteral("n")}, {{1}}});
        c.run(connection);
        int naming = 0;
        for (const RecordingConnection::Entry &entry : connection.statements()) {
            // The id's decimal text may appear in no statement at all.
            EXPECT_FALSE(entry.sql.contains(QStringLiteral("2147483647"))) << entry.sql.toStdString();
            if (entry.sql.contains(QLatin1String(c.column), Qt::CaseInsensitive)) {
                ++naming;
                EXPECT_TRUE(entry.params.contains(QVariant(id))) << entry.sql.toStdString();
            }
        }
        // Each case must send at least one statement naming the column, so a case that sends
        // nothing cannot pass.
        EXPECT_GE(naming, 1);
    }
}

TEST_F(ManualValues, TheNewestValueIsChosenByItsDate)
{
    // With no values stored, the newest value reads as 0.
    EXPECT_EQ(modManualEntry::GetLastMEValue(*db, manualPoint), 0.0f);
    addValue(manualPoint, Day + 2, 3);
    addValue(manualPoint, Day, 1);   // stored later, measured earlier
    // 3 wins because its date, Day + 2, is the latest, even though it was stored first.
    EXPECT_EQ(modManualEntry::GetLastMEValue(*db, manualPoint), 3.0f);
}

TEST_F(ManualValues, ThePathNamesPlantMachineAndPoint)
{
    modManualEntry::PointPath path;
    ASSERT_TRUE(modManualEntry::GetPointPath(*db, manualPoint, path));
    EXPECT_EQ(path.plantName, QStringLiteral("Plant"));
    EXPECT_EQ(path.machineName, QStringLiteral("Fan"));
    EXPECT_EQ(path.pointName, QStringLiteral("P"));
    EXPECT_EQ(path.plantId, plantId);
    EXPECT_EQ(path.machineId, machineId);

    // The path is pre-filled so the test can see what a failed lookup clears. The three names are
    // emptied, while plantId 7 and machineId 8 keep their values.
    modManualEntry::PointPath unknown{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z"), 7, 8};
    EXPECT_FALSE(modManualEntry::GetPointPath(*db, 9999, unknown));
    EXPECT_TRUE(unknown.plantName.isEmpty() && unknown.machineName.isEmpty()
                && unknown.pointName.isEmpty());
    EXPECT_EQ(unknown.plantId, 7);
    EXPECT_EQ(unknown.machineId, 8);
}

} // namespace
