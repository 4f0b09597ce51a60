/*
 * Runs the alarm status functions against a real SQLite file table from AlarmStatusFile and checks
 * the rows stored. The record is the first row: a read of an empty table yields none, and a mark
 * or stamp adds the row when it is missing or rewrites the first row otherwise, putting the
 * bookkeeping columns back to their reset values. MarkAlarmStatusUpdating and
 * StampAlarmStatusUpdated bracket a whole-database update, and the key written at its start
 * decides at its end whether the mark is cleared.
 */
#include "alarm_status_table.h"
#include "measurements/alarm_status.h"
#include "platform/vb/vbformat.h"
#include "support/locale_guard.h"
#include "support/qstring_printer.h"

#include <functional>
#include <gtest/gtest.h>

using modONLINE::ReadAlarmStatus;
using modONLINE::SetAlarmStatusMustUpdate;
using modONLINE::WriteAlarmStatusUpdated;

namespace {

// The resolution of a day number written as SQL text (15 significant digits).
constexpr double dateTolerance = 1e-9;

} // namespace

TEST_F(AlarmStatusFile, AnEmptyTableReadsAsRequiredAndAMarkAddsTheRow)
{
    // An empty table gives no record rather than a default one.
    EXPECT_FALSE(ReadAlarmStatus(*db));

    EXPECT_TRUE(SetAlarmStatusMustUpdate(*db));
    const ResultSet table = rows();
    ASSERT_EQ(table.size(), 1);
    // mid(1) skips the auto-number; LastUpDate keeps its default 0 while the mark sets
    // FlagMustUpdate to 1.
    EXPECT_EQ(table.rows[0].mid(1), QVector<QVariant>({0.0, 1, 0, 0, 0, "0"}));

    const auto record = ReadAlarmStatus(*db);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->LastUpdate, 0);
    EXPECT_TRUE(record->FlagMustUpdate);
}

TEST_F(AlarmStatusFile, AStampWritesTheCurrentTimeAndTheFlag)
{
    // The second pass must rewrite the row the first pass added, not add another one.
    for (bool mustUpdate : {false, true}) {
        const double before = VB::now();
        EXPECT_TRUE(WriteAlarmStatusUpdated(*db, mustUpdate));
        const double after = VB::now();

        ASSERT_EQ(rows().size(), 1) << "one row, written again";
        const auto record = ReadAlarmStatus(*db);
        ASSERT_TRUE(record);
        EXPECT_GE(record->LastUpdate, before - dateTolerance);
        EXPECT_LE(record->LastUpdate, after + dateTolerance);
        EXPECT_EQ(record->FlagMustUpdate, mustUpdate);
    }
}

TEST_F(AlarmStatusFile, AStampIsWrittenWithAPointInEveryLocale)
{
    // Under a decimal comma the stamp must still be stored as a number with its time of day.
    LocaleGuard german(QLocale(QLocale::German, QLocale::Germany));
    const double before = VB::now();
    EXPECT_TRUE(WriteAlarmStatusUpdated(*db, false));
    const auto record = ReadAlarmStatus(*db);
    ASSERT_TRUE(record);
    EXPECT_GE(record->LastUpdate, before - dateTolerance);
    // A fraction above zero shows the time of day was kept, not only the day.
    EXPECT_GT(record->LastUpdate - double(qint64(record->LastUpdate)), 0) << "a time of day";
}

TEST_F(AlarmStatusFile, AMarkKeepsTheDateOfTheLastStamp)
{
    EXPECT_TRUE(WriteAlarmStatusUpdated(*db, false));
    const double stamped = ReadAlarmStatus(*db)->LastUpdate;

    EXPECT_TRUE(SetAlarmStatusMustUpdate(*db));
    const auto record = ReadAlarmStatus(*db);
    ASSERT_TRUE(record);
    // A mark writes only the flag and the reset columns, so the stamp stays exactly as read.
    EXPECT_EQ(record->LastUpdate, stamped);
    EXPECT_TRUE(record->FlagMustUpdate);
}

TEST_F(AlarmStatusFile, WritesPutTheBookkeepingColumnsBack)
{
    const std::pair<const char *, std::function<void()>> writes[] = {
        {"mark", [&] { EXPECT_TRUE(SetAlarmStatusMustUpdate(*db)); }},
        {"stamp", [&] { EXPECT_TRUE(WriteAlarmStatusUpdated(*db, true)); }},
    };
    for (const auto &[name, write] : writes) {
        ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM AlarmStatus")));
        // Bookkeeping values other than the reset ones, so the check after the write shows that
        // each write puts them back.
        ASSERT_TRUE(db->exec(QStringLiteral(
            "INSERT INTO AlarmStatus (LastUpDate, FlagMustUpdate, FlagLogic, FlagByte, FlagLong, "
            "FlagKey) VALUES (5, 0, 1, 7, 9, 'x')")));
        write();
        const ResultSet table = rows();
        ASSERT_EQ(table.size(), 1) << name;
        // mid(2) skips the id and the date; FlagMustUpdate is 1 after both writes, then 0, 0, 0
        // and "0".
        EXPECT_EQ(table.rows[0].mid(2), QVector<QVariant>({1, 0, 0, 0, "0"})) << name;
    }
}

TEST_F(AlarmStatusFile, OnlyTheFirstRowIsReadAndWritten)
{
    // Two rows, 100.5 inserted first; the mark and the read must touch only that one.
    ASSERT_TRUE(db->exec(QStringLiteral(
        "INSERT INTO AlarmStatus (LastUpDate, FlagMustUpdate) VALUES (100.5, 0), (200.5, 0)")));

    EXPECT_TRUE(SetAlarmStatusMustUpdate(*db));
    const ResultSet table = rows();
    ASSERT_EQ(table.size(), 2);
    EXPECT_EQ(table.value(0, "FlagMustUpdate"), QVariant(1));
    EXPECT_EQ(table.value(1, "FlagMustUpdate"), QVariant(0));

    const auto record = ReadAlarmStatus(*db);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->LastUpdate, 100.5);
    EXPECT_TRUE(record->FlagMustUpdate);
}

TEST_F(AlarmStatusFile, UnreadableValuesReadAsNoDateAndNoUpdate)
{
    struct Case {
        const char *values;
        double lastUpdate;
        bool mustUpdate;
    };
    const Case cases[] = {
        {"NULL, NULL", 0, false},
        {"'soon', 'yes'", 0, false},
        {"'42.25', '1'", 42.25, true},
        {"42.25, -1", 42.25, true},   // a Boolean written as the runtime's True
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM AlarmStatus")));
        ASSERT_TRUE(db->exec(QStringLiteral(
                                 "INSERT INTO AlarmStatus (LastUpDate, FlagMustUpdate) VALUES (")
                             + QString::fromUtf8(c.values) + QLatin1Char(')')));
        const auto record = ReadAlarmStatus(*db);
        ASSERT_TRUE(record) << c.values;
        EXPECT_EQ(record->LastUpdate, c.lastUpdate) << c.values;
        EXPECT_EQ(record->FlagMustUpdate, c.mustUpdate) << c.values;
    }
}

TEST_F(AlarmStatusFile, WithoutTheTableNothingIsWrittenAndTheReadFindsNoRow)
{
    ASSERT_TRUE(db->execDirect(QStringLiteral("DROP TABLE AlarmStatus")));
    EXPECT_FALSE(SetAlarmStatusMustUpdate(*db));
    EXPECT_FALSE(WriteAlarmStatusUpdated(*db, false));
    EXPECT_FALSE(ReadAlarmStatus(*db));
    // The failed writes did not create the table again.
    EXPECT_FALSE(db->query(QStringLiteral("SELECT * FROM AlarmStatus")));
}

// The whole-database update marks the record with a key of its own when it starts, and at its
// end clears the mark only when no other write of the record came in between; it stamps the
// date either way.
TEST_F(AlarmStatusFile, AnUpdateClearsTheMarkOnlyWhenNothingWasWrittenSinceItsStart)
{
    const auto mark = [&] { EXPECT_TRUE(SetAlarmStatusMustUpdate(*db)); };
    const struct {
        const char *name;
        bool rowAtStart;
        std::function<void()> between;
        bool markedAfter;
    } cases[] = {
        {"nothing in between", true, {}, false},
        {"a mark of another copy", true, mark, true},
        {"a stored transfer", true, [&] { EXPECT_TRUE(WriteAlarmStatusUpdated(*db, true)); }, true},
        {"another copy's finished update", true, [&] { EXPECT_TRUE(WriteAlarmStatusUpdated(*db, false)); },
         false},
        {"an empty table", false, {}, false},
        {"an empty table marked in between", false, mark, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM AlarmStatus")));
        if (c.rowAtStart) {
            ASSERT_TRUE(db->exec(QStringLiteral(
                "INSERT INTO AlarmStatus (LastUpDate, FlagMustUpdate) VALUES (5, 0)")));
        }
        const std::optional<QString> key = modONLINE::MarkAlarmStatusUpdating(*db);
        ASSERT_TRUE(key);
        // On an empty table there is no row to put a key in, so the key comes back empty.
        EXPECT_EQ(key->isEmpty(), !c.rowAtStart);
        // While the update runs, every copy sees that one is due.
        EXPECT_TRUE(!ReadAlarmStatus(*db) || ReadAlarmStatus(*db)->FlagMustUpdate);
        if (c.between)
            c.between();
        const double before = VB::now();
        ASSERT_TRUE(modONLINE::StampAlarmStatusUpdated(*db, *key));
        const ResultSet table = rows();
        ASSERT_EQ(table.size(), 1);
        // A write in between resets FlagKey to "0", so the key no longer matches and the stamp
        // leaves the flag as that write set it: marked after a mark or a stored transfer, clear
        // after another finished update.
        EXPECT_EQ(table.value(0, "FlagMustUpdate"), QVariant(c.markedAfter ? 1 : 0));
        // Whatever happened, the stamp puts FlagKey back to "0".
        EXPECT_EQ(table.value(0, "FlagKey"), QVariant("0"));
        // The stamp writes the date even when the mark stays.
        EXPECT_GE(table.value(0, "LastUpDate").toDouble(), before - dateTolerance);
    }
}
