// The copy of a machine into another measurement database: every column the copy carries,
// field by field, under each option; the ids the destination gives; one transaction that a
// refused row or a failed read leaves without a trace; the references between the points.
#include "templates/machine_copy.h"

#include "hierarchy/hierarchy_records.h"

#include "platform/views/picture_box.h"
#include "support/measurement_database.h"
#include "support/qstring_printer.h"
#include "support/test_environment.h"
#include "templates/machine_copy_fixture.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace MachineCopyTests {

using modDatabase::CopyMachineToDatabase;
using modDatabase::MachineCopyOptions;
using MachineCopyFixture::SourceMachine;

// Files sit in the program folder; Source.lv3 is opened again by name in the ordering and
// same-database tests.
QString copyTestPath(const char *name)
{
    return TestEnvironment::programFolder() + QLatin1Char('/') + QString::fromLatin1(name);
}

// Each test gets a fresh source filled for `days` days and a filled destination; SetUp reads days,
// so a derived constructor that sets it changes how much is written.
class MachineCopyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        source = MeasurementDatabase::create(copyTestPath("Source.lv3"));
        destination = MeasurementDatabase::create(copyTestPath("Destination.lv3"));
        // A fatal failure in SetUp keeps the test body from running.
        ASSERT_TRUE(source && destination);
        machine = MachineCopyFixture::fillSource(*source, days);
        plantId = MachineCopyFixture::fillDestination(*destination);
    }

    // An invalid value marks a failed query; toInt then gives 0, so the failure is reported on its
    // own line.
    int count(Connection &db, const QString &sql, const QVariantList &params = {})
    {
        const QVariant n = db.scalar(sql, params);
        EXPECT_TRUE(n.isValid()) << qPrintable(sql) << qPrintable(db.lastError());
        return n.toInt();
    }

    // Every row count of the tables a copy writes, to show that nothing was left.
    QVector<int> tableCounts(Connection &db)
    {
        // The table order is fixed, so two equal vectors mean every table kept its count,
        // AlarmStatus included.
        QVector<int> counts;
        for (const char *table : {"Machine", "MachDesc", "NotePad", "Point", "MEData", "Direction",
                                  "Data", "TimeSignalData", "EnvelopeData", "AlarmStatus"})
            counts << count(db, QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(table));
        return counts;
    }

    // A failed query answers an empty ResultSet, which expectSameRows then catches by its size.
    ResultSet rows(Connection &db, const QString &sql, const QVariantList &params)
    {
        const auto read = db.query(sql, params);
        EXPECT_TRUE(read) << qPrintable(sql) << qPrintable(db.lastError());
        return read.value_or(ResultSet{});
    }

    // The rows two queries answer are equal in every column but those skipped.
    void expectSameRows(const ResultSet &from, const ResultSet &to, const QStringList &skipped,
                        const char *what)
    {
        // The ASSERT leaves only this helper, so the calling test goes on to its next check.
        ASSERT_EQ(from.size(), to.size()) << what;
        for (int row = 0; row < from.size(); ++row)
            for (const QString &column : from.columns) {
                // Skipped names match whatever their case.
                if (skipped.contains(column, Qt::CaseInsensitive))
                    continue;
                const QVariant a = from.value(row, column);
                const QVariant b = to.value(row, column);
                // Nullness and byte content must both agree, so a NULL and an empty value count as
                // different.
                EXPECT_EQ(a.isNull(), b.isNull()) << what << " row " << row << " " << qPrintable(column);
                EXPECT_EQ(a.toByteArray(), b.toByteArray())
                    << what << " row " << row << " " << qPrintable(column);
            }
    }

    void expectEveryColumn(const modDatabase::MachineCopyResult &result);

    // 365 days gives 730 Data rows a direction in fillSource.
    int days = 365;
    std::unique_ptr<SqlConnection> source;
    std::unique_ptr<SqlConnection> destination;
    SourceMachine machine;
    std::int32_t plantId = 0;
};

// Between two files the measurement rows go over in one statement a direction; inside a
// caller's transaction (where no database can be attached) row by row. Both copy every column.
TEST_F(MachineCopyTest, EveryColumnIsCopiedUnderTheIdsTheDestinationGives)
{
    // A progress box is passed so the copy reports its progress while copying between two files.
    PictureBox progress;
    progress.setSize(3000, 300);
    const auto result = CopyMachineToDatabase(*source, machine.machineId, *destination, plantId,
                                              &progress, MachineCopyOptions{true, true, true});
    ASSERT_TRUE(result.copied) << qPrintable(result.error);
    EXPECT_EQ(count(*destination, "SELECT COUNT(*) FROM pragma_database_list"), 1)
        << "the source is detached again";
    expectEveryColumn(result);
}

TEST_F(MachineCopyTest, EveryColumnIsCopiedRowByRowInsideACallersTransaction)
{
    modDatabase::MachineCopyResult result;
    // The copy runs inside the destination's own open transaction; the lambda answers
    // result.copied, so inTransaction keeps the work only on success.
    ASSERT_TRUE(inTransaction(*destination, [&] {
        result = CopyMachineToDatabase(*source, machine.machineId, *destination, plantId, nullptr,
                                       MachineCopyOptions{true, true, true});
        return result.copied;
    }));
    ASSERT_TRUE(result.copied) << qPrintable(result.error);
    expectEveryColumn(result);
}

void MachineCopyTest::expectEveryColumn(const modDatabase::MachineCopyResult &result)
{
    const std::int32_t newId = result.newMachineId;
    // fillDestination has already used the low ids, so an unchanged id would point at a copy
    // keeping the source's key.
    EXPECT_NE(newId, machine.machineId);

    // The machine: every column but its key, its plant and its place among the machines of the
    // plant, the picture in one piece.
    expectSameRows(rows(*source, "SELECT * FROM Machine WHERE MachineID = ?", {machine.machineId}),
                   rows(*destination, "SELECT * FROM Machine WHERE MachineID = ?", {newId}),
                   {"MachineID", "PlantID", "TreeOrder"}, "machine");
    // NewTreeOrder is the place a hand-added machine takes; the ordering test shows it as
    // 2147480000.
    EXPECT_EQ(
        destination->scalar("SELECT TreeOrder FROM Machine WHERE MachineID = ?", {newId}).toInt(),
        modDatabase::NewTreeOrder);
    EXPECT_EQ(destination->scalar("SELECT PlantID FROM Machine WHERE MachineID = ?", {newId}).toInt(),
              plantId);
    // Compared against the fixture's bytes directly, so a picture cut at its zero byte would fail.
    EXPECT_EQ(destination->scalar("SELECT MachPicture FROM Machine WHERE MachineID = ?", {newId})
                  .toByteArray(),
              MachineCopyFixture::picture());
    expectSameRows(rows(*source, "SELECT Description FROM MachDesc WHERE MachineID = ?",
                        {machine.machineId}),
                   rows(*destination, "SELECT Description FROM MachDesc WHERE MachineID = ?",
                        {newId}),
                   {}, "description");

    // Notes dated by their day, with their texts and flags.
    const ResultSet notes = rows(*destination,
                                 "SELECT NoteDate, FlagLogic, FlagLong, FlagByte, Notes FROM "
                                 "NotePad WHERE MachineID = ? ORDER BY NoteDate",
                                 {newId});
    ASSERT_EQ(notes.size(), 2);
    // The source note was dated 45000.75; the copy keeps only its day, 45000.0.
    EXPECT_DOUBLE_EQ(notes.value(0, "NoteDate").toDouble(), 45000.0);
    EXPECT_EQ(notes.value(0, "FlagLong").toInt(), 5);
    EXPECT_EQ(notes.value(0, "FlagByte").toInt(), 2);
    EXPECT_EQ(notes.value(1, "Notes").toString(), "{\\rtf1 second}");

    // Points in their order, each FlagLong naming its source point; the references re-linked.
    const ResultSet sourcePoints =
        rows(*source, "SELECT * FROM Point WHERE MachineID = ? ORDER BY PointID", {machine.machineId});
    const ResultSet newPoints =
        rows(*destination, "SELECT * FROM Point WHERE MachineID = ? ORDER BY PointID", {newId});
    // FlagLong and Z2ID are checked on their own below, as the copy rewrites both.
    expectSameRows(sourcePoints, newPoints, {"PointID", "MachineID", "FlagLong", "Z2ID"}, "points");
    ASSERT_EQ(newPoints.size(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(newPoints.value(i, "FlagLong").toInt(), machine.points[i]);
    // The first two points referred to each other, so their copies refer to each other's new ids.
    EXPECT_EQ(newPoints.value(0, "Z2ID").toInt(), newPoints.value(1, "PointID").toInt());
    EXPECT_EQ(newPoints.value(1, "Z2ID").toInt(), newPoints.value(0, "PointID").toInt());
    // The third point's target is not copied, so the source's id stays as it was.
    EXPECT_EQ(newPoints.value(2, "Z2ID"), sourcePoints.value(2, "Z2ID")) << "another machine's";
    EXPECT_EQ(newPoints.value(3, "Z2ID").toInt(), 0);

    // Directions with their settings, and under each its measurements with their own PointID.
    for (int d = 0; d < machine.directions.size(); ++d) {
        // Directions 0 and 1 are under the first point, direction 2 under the fourth.
        const int sourcePoint = d < 2 ? machine.points[0] : machine.points[3];
        const int newPoint = newPoints.value(d < 2 ? 0 : 3, "PointID").toInt();
        const ResultSet sourceDirection = rows(
            *source, "SELECT * FROM Direction WHERE DirectionID = ?", {machine.directions[d]});
        // Direction ids are new, so the copy is found by its new point and its name, which is
        // unique under each point here.
        const ResultSet newDirections =
            rows(*destination, "SELECT * FROM Direction WHERE PointID = ? AND Name = ?",
                 {newPoint, sourceDirection.value(0, "Name")});
        expectSameRows(sourceDirection, newDirections, {"DirectionID", "PointID"}, "direction");
        const int newDirection = newDirections.value(0, "DirectionID").toInt();
        for (const char *table : {"Data", "TimeSignalData", "EnvelopeData"}) {
            const QString sql = QStringLiteral("SELECT * FROM %1 WHERE DirectionID = ? "
                                               "ORDER BY MeasDate")
                                    .arg(QString::fromLatin1(table));
            const ResultSet copied = rows(*destination, sql, {newDirection});
            // PointID is compared too: measurement rows keep the source's point id, which the
            // check below makes explicit.
            expectSameRows(rows(*source, sql, {machine.directions[d]}), copied,
                           {"DataID", "DirectionID"}, table);
            if (!copied.isEmpty()) {
                EXPECT_EQ(copied.value(0, "PointID").toInt(), sourcePoint);
            }
        }
    }
    // Six TimeSignalData and EnvelopeData rows a direction; with 365 days, 3 × 730 + 3 × 6 = 2208.
    EXPECT_EQ(result.measurementRows, machine.dataRows + machine.directions.size() * 6);

    // Manual entries of the non-vibration points only.
    expectSameRows(rows(*source, "SELECT * FROM MEData WHERE PointID IN (?, ?) ORDER BY DataID",
                        {machine.points[1], machine.points[2]}),
                   rows(*destination, "SELECT * FROM MEData WHERE PointID IN (?, ?) ORDER BY DataID",
                        {newPoints.value(1, "PointID"), newPoints.value(2, "PointID")}),
                   {"DataID", "PointID"}, "manual entries");
    // The first point's manual values are strays on a vibration point and must not arrive.
    EXPECT_EQ(count(*destination,
                    "SELECT COUNT(*) FROM MEData WHERE PointID = ?", {newPoints.value(0, "PointID")}),
              0);
    // The destination's alarm status is the window's to mark; the source is unchanged.
    EXPECT_EQ(count(*destination, "SELECT COUNT(*) FROM AlarmStatus WHERE FlagMustUpdate <> 0"), 0);
    // The source still holds its two machines: the copy only read from it.
    EXPECT_EQ(count(*source, "SELECT COUNT(*) FROM Machine"), 2);
}

class MachineCopySmallTest : public MachineCopyTest {
protected:
    // Five days give dataRows 30, referenceRows 9 and meRows 10, so each case stays small.
    MachineCopySmallTest() { days = 5; }
};

TEST_F(MachineCopySmallTest, TheOptionsChooseNotesMeasurementsAndReferences)
{
    struct Case {
        MachineCopyOptions options;
        int noteRows, noteTexts;
        bool allData, references;
        int meRows;
    };
    // Note rows arrive with notes or measurements on, their texts only with notes; measurements
    // bring every row, referenceOnly only the BaseLine rows. Example: {false, true, false} gives 2
    // note rows without text and all 48 measurements.
    const QVector<Case> cases{
        {{true, true, true}, 2, 2, true, true, machine.meRows},
        {{false, true, false}, 2, 0, true, true, machine.meRows},
        {{true, false, true}, 2, 2, false, true, 0},
        {{false, false, true}, 0, 0, false, true, 0},
        {{true, false, false}, 2, 2, false, false, 0},
        {{false, false, false}, 0, 0, false, false, 0},
    };
    // All cases copy into the same destination; each count is filtered by the new machine's id, so
    // earlier copies don't interfere.
    for (const Case &c : cases) {
        const QString what = QStringLiteral("notes %1 measurements %2 reference %3")
                                 .arg(c.options.notes)
                                 .arg(c.options.measurements)
                                 .arg(c.options.referenceOnly);
        const auto result =
            CopyMachineToDatabase(*source, machine.machineId, *destination, plantId, nullptr, c.options);
        ASSERT_TRUE(result.copied) << qPrintable(what) << qPrintable(result.error);
        const int id = result.newMachineId;
        EXPECT_EQ(count(*destination, "SELECT COUNT(*) FROM NotePad WHERE MachineID = ?", {id}),
                  c.noteRows)
            << qPrintable(what);
        EXPECT_EQ(count(*destination,
                        "SELECT COUNT(*) FROM NotePad WHERE MachineID = ? AND Notes IS NOT NULL",
                        {id}),
                  c.noteTexts)
            << qPrintable(what);
        // The measurement tables carry no machine, so their rows are reached through direction and
        // point.
        const QString below = QStringLiteral(
            " WHERE DirectionID IN (SELECT DirectionID FROM Direction, Point WHERE "
            "Direction.PointID = Point.PointID AND Point.MachineID = ?)");
        int measurements = 0;
        int references = 0;
        for (const char *table : {"Data", "TimeSignalData", "EnvelopeData"}) {
            const QString from = QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(table);
            measurements += count(*destination, from + below, {id});
            references += count(*destination, from + below + " AND BaseLine <> 0", {id});
        }
        const int everything = machine.dataRows + machine.directions.size() * 6;
        // With 5 days, everything is 30 + 3 × 6 = 48 rows; reference-only copies give 9.
        EXPECT_EQ(measurements, c.allData ? everything : c.references ? machine.referenceRows : 0)
            << qPrintable(what);
        EXPECT_EQ(references, c.references ? machine.referenceRows : 0) << qPrintable(what);
        EXPECT_EQ(count(*destination,
                        "SELECT COUNT(*) FROM MEData, Point WHERE MEData.PointID = Point.PointID "
                        "AND Point.MachineID = ?",
                        {id}),
                  c.meRows)
            << qPrintable(what);
        // Points and the description are copied under every option.
        EXPECT_EQ(count(*destination, "SELECT COUNT(*) FROM Point WHERE MachineID = ?", {id}), 4);
        EXPECT_EQ(count(*destination, "SELECT COUNT(*) FROM MachDesc WHERE MachineID = ?", {id}), 1);
    }
}

TEST_F(MachineCopySmallTest, AFailureAnywhereLeavesTheDestinationAsItWas)
{
    struct Case {
        const char *what;
        std::function<void()> arrange;
        // Zero in plant or machineId stands for the fixture's own value, filled in at the call.
        std::int32_t plant;   // 0: the receiving plant
        std::int32_t machineId;   // 0: the source machine
    };
    const QVector<Case> cases{
        {"a direction refused half-way",
         [&] {
             // V is the second direction of the first point; H is already written when V is
             // refused, so the rollback must take back a partial copy.
             ASSERT_TRUE(destination->execDirect(
                 "CREATE TRIGGER RefuseV BEFORE INSERT ON Direction WHEN NEW.Name = 'V' "
                 "BEGIN SELECT RAISE(ABORT, 'refused direction'); END"));
         },
         0, 0},
        {"a measurement refused near the end",
         [&] {
             // FlagKey is the fixture's n. With 5 days, direction 2 starts at n = 32: Data takes
             // 32 to 41, then TimeSignalData 42, EnvelopeData 43, TimeSignalData 44, EnvelopeData
             // 45, its second envelope row.
             ASSERT_TRUE(destination->execDirect(
                 "CREATE TRIGGER RefuseLate BEFORE INSERT ON EnvelopeData WHEN NEW.FlagKey = '45' "
                 "BEGIN SELECT RAISE(ABORT, 'refused measurement'); END"));
         },
         0, 0},
        {"the machine's add refused (no such plant)", [] {}, 999999, 0},
        {"a source machine that is not there", [] {}, 0, 999999},
        {"a source read that fails (no Direction table to read)",
         [&] {
             // Renaming the table makes the copy's read of the source's directions fail.
             ASSERT_TRUE(source->execDirect("ALTER TABLE Direction RENAME TO DirectionGone"));
         },
         0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case on databases of its own.
        source.reset();
        destination.reset();
        source = MeasurementDatabase::create(copyTestPath("Source2.lv3"));
        destination = MeasurementDatabase::create(copyTestPath("Destination2.lv3"));
        ASSERT_TRUE(source && destination);
        machine = MachineCopyFixture::fillSource(*source, days);
        plantId = MachineCopyFixture::fillDestination(*destination);
        c.arrange();
        // Counts taken after the arrangement, so a trigger adds no rows to compare.
        const QVector<int> before = tableCounts(*destination);
        PictureBox progress;
        const auto result = CopyMachineToDatabase(
            *source, c.machineId ? c.machineId : machine.machineId, *destination,
            c.plant ? c.plant : plantId, &progress, MachineCopyOptions{true, true, true});
        EXPECT_FALSE(result.copied);
        EXPECT_FALSE(result.error.isEmpty());
        EXPECT_EQ(result.newMachineId, 0);
        EXPECT_EQ(tableCounts(*destination), before);
        // No transaction is left open after the failure.
        EXPECT_EQ(destination->transactionDepth(), 0);
        source.reset();
        destination.reset();
        // Files are removed after each case so the next starts from nothing.
        QFile::remove(copyTestPath("Source2.lv3"));
        QFile::remove(copyTestPath("Destination2.lv3"));
    }
}

// The copied machine takes the place a machine added by hand takes, after the ordered machines
// of its plant; no sibling moves. The source stands at place 7 of its own plant.
TEST_F(MachineCopySmallTest, TheCopyStandsAfterTheOrderedMachinesOfItsPlant)
{
    // Lists each machine as Name@TreeOrder, ties broken by MachineID, so the copy's place shows in
    // one list.
    const auto listed = [this](Connection &db, std::int32_t plant) {
        QStringList names;
        const ResultSet machines = rows(db, "SELECT Name, TreeOrder FROM Machine WHERE PlantID = ? "
                                            "ORDER BY TreeOrder, MachineID", {plant});
        for (int row = 0; row < machines.size(); ++row)
            names << machines.value(row, "Name").toString() + QLatin1Char('@')
                         + machines.value(row, "TreeOrder").toString();
        return names;
    };
    // Machines added by AddMachine take 2147480000, as the expected lists show.
    const auto plantOfTwo = [this] {
        std::int32_t plant = 0, id = 0;
        EXPECT_TRUE(modDatabase::AddPlant(*destination, "Never ordered", plant).done);
        EXPECT_TRUE(modDatabase::AddMachine(*destination, plant, "Pump", id).done);
        EXPECT_TRUE(modDatabase::AddMachine(*destination, plant, "Press", id).done);
        return plant;
    };
    // Spare goes to 6 and Already there to 8, around the source's 7; the copy still goes after
    // both, not at 7.
    EXPECT_TRUE(destination->exec("UPDATE Machine SET TreeOrder = CASE Name WHEN 'Spare' THEN 6 "
                                  "ELSE 8 END WHERE PlantID = ?",
                                  {plantId}));
    // A second connection to the source file, so the copy reads and writes the same database.
    auto sameFile = SqlConnection::openSqlite(copyTestPath("Source.lv3"), nullptr);
    ASSERT_TRUE(sameFile);
    // The copy keeps its name and takes the hand-added place.
    const QString added = QStringLiteral("Fan \"1\"@2147480000");
    const struct {
        const char *what;
        Connection *into;
        std::int32_t plant;
        QStringList after;
    } cases[] = {
        {"a plant ordered around the source's place", destination.get(), plantId,
         {"Spare@6", "Already there@8", added}},
        {"a plant never ordered", destination.get(), plantOfTwo(),
         {"Pump@2147480000", "Press@2147480000", added}},
        {"the source's own plant", sameFile.get(), machine.plantId,
         {"Fan \"1\"@7", "Other@2147480000", added}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // All options off, so only the machine, points, directions and description go over.
        const auto result = CopyMachineToDatabase(*source, machine.machineId, *c.into, c.plant,
                                                  nullptr, MachineCopyOptions{false, false, false});
        ASSERT_TRUE(result.copied) << qPrintable(result.error);
        EXPECT_EQ(listed(*c.into, c.plant), c.after);
    }
}

TEST_F(MachineCopySmallTest, ACopyInsideTheSameDatabaseLeavesTheSourceMachineAsItWas)
{
    // A second connection to the source file, as the copy's destination.
    auto again = SqlConnection::openSqlite(copyTestPath("Source.lv3"), nullptr);
    ASSERT_TRUE(again);
    const auto result = CopyMachineToDatabase(*source, machine.machineId, *again, machine.plantId,
                                              nullptr, MachineCopyOptions{true, true, true});
    ASSERT_TRUE(result.copied) << qPrintable(result.error);
    // The copy keeps the name, so the file now holds two machines named Fan "1".
    EXPECT_EQ(count(*source, "SELECT COUNT(*) FROM Machine WHERE Name = 'Fan \"1\"'"), 2);
    EXPECT_EQ(count(*source, "SELECT COUNT(*) FROM Point WHERE MachineID = ?", {machine.machineId}),
              4);
    EXPECT_EQ(count(*source, "SELECT COUNT(*) FROM Point WHERE MachineID = ?",
                    {result.newMachineId}),
              4);
    const QString dataOf = QStringLiteral(
        "SELECT COUNT(*) FROM Data, Direction, Point WHERE Data.DirectionID = "
        "Direction.DirectionID AND Direction.PointID = Point.PointID AND Point.MachineID = ?");
    // The new machine has its own Data rows, and the source's stay untouched.
    EXPECT_EQ(count(*source, dataOf, {result.newMachineId}), machine.dataRows);
    EXPECT_EQ(count(*source, dataOf, {machine.machineId}), machine.dataRows);
}

} // namespace MachineCopyTests
