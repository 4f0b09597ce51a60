// The trend read of a direction: its window of newest rows, the baseline that takes the oldest
// place, the filters of complete measurements, and the alarm colour of every point.
#include "measurement_fixture.h"
#include "measurements/alarm_limits.h"
#include "measurements/trend_data.h"
#include "support/counting_connection.h"

using modDatabase::AlarmColourDanger;
using modDatabase::AlarmColourNone;
using modDatabase::AlarmColourOk;
using modDatabase::AlarmColourWarning;
using modDatabase::ReadTrendData;

namespace {

// The MeasDate base from which every test row is placed by a day offset; days() subtracts it again
// to give the offsets back.
constexpr double firstDay = 45000;

// Builds one row for a day. TransDate is half a day after MeasDate, BC is a tenth of the velocity
// and the envelope is half of it. For example, rowOn(2, 60) gives BC 6 and envelope 30.
MeasurementRow rowOn(int day, float velocity, bool baseline = false)
{
    MeasurementRow row;
    row.measDate = firstDay + day;
    row.transDate = firstDay + day + 0.5;
    row.velocity = velocity;
    row.bc = velocity / 10;
    row.envelope = velocity / 2;
    row.baseline = baseline;
    return row;
}

// The MeasDate of positions 1 to count, as day offsets.
QList<int> days(const QVector<TrendRecord> &trend, int count)
{
    // Position 0 of a trend array is skipped; the records start at 1, so 24 rows fill an array of
    // 25.
    QList<int> result;
    for (int i = 1; i <= count; ++i)
        result << int(trend[i].MeasDate - firstDay);
    return result;
}

} // namespace

// Reads the fixture's direction into a TrendData that is kept between calls to read, so a test can
// read the same direction again with other settings.
class TrendRead : public MeasurementFixture {
protected:
    TrendData trend;

    // The counts are set before the read as row limits (0 for no limit). After ReadTrendData they
    // hold the counts actually read. Any error text fails the test, because these cases expect a
    // read without errors.
    bool read(int dataLimit, int envelopeLimit = 0, bool metric = true)
    {
        trend.OverallCount = dataLimit;
        trend.EnvelopeCount = envelopeLimit;
        QString error;
        const bool found = ReadTrendData(*db, directionId, metric, trend, &error);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        return found;
    }
};

// With no rows, the read reports nothing found and zeroes the three counts. The caller's arrays,
// maxima and unit and detector names are left as they were.
TEST_F(TrendRead, ADirectionWithoutRowsLeavesTheCallersArraysAndMaxima)
{
    trend.OverallTrend = QVector<TrendRecord>(3);
    trend.OverallMax = 7;
    trend.BCMax = 8;
    trend.EnvelopeMax = 9;
    trend.UnitName = "unit";
    trend.DetectorName = "detector";
    EXPECT_FALSE(read(24, 24));
    EXPECT_EQ(trend.OverallCount, 0);
    EXPECT_EQ(trend.BCCount, 0);
    EXPECT_EQ(trend.EnvelopeCount, 0);
    EXPECT_EQ(trend.OverallTrend.size(), 3);
    EXPECT_EQ(trend.OverallMax, 7);
    EXPECT_EQ(trend.BCMax, 8);
    EXPECT_EQ(trend.EnvelopeMax, 9);
    EXPECT_EQ(trend.UnitName, "unit");
    EXPECT_EQ(trend.DetectorName, "detector");
}

// The newest 24 of 30 rows are days 7 to 30. The baseline of day 3 takes the oldest place, so
// position 1 holds day 3, positions 2 to 24 hold days 8 to 30, and day 7 drops out.
TEST_F(TrendRead, TheWindowHoldsTheNewestRowsOldestFirstWithTheBaselineInFront)
{
    // Thirty rows, the baseline among the oldest six.
    for (int day = 1; day <= 30; ++day)
        addData(directionId, rowOn(day, float(day), day == 3));
    ASSERT_TRUE(read(24));
    ASSERT_EQ(trend.OverallCount, 24);
    ASSERT_EQ(trend.BCCount, 24);
    ASSERT_EQ(trend.OverallTrend.size(), 25);
    QList<int> expected{3};
    for (int day = 8; day <= 30; ++day)
        expected << day;
    EXPECT_EQ(days(trend.OverallTrend, 24), expected);
    EXPECT_EQ(days(trend.BCTrend, 24), expected);
    EXPECT_TRUE(trend.OverallTrend[1].Baseline);
    EXPECT_EQ(trend.OverallTrend[24].Value, 30);
    // BC is a tenth of the velocity, so day 30's value 30 gives 3.
    EXPECT_EQ(trend.BCTrend[24].Value, 3);
    EXPECT_EQ(trend.OverallTrend[24].TransDate, firstDay + 30.5);
    // Position 0 is not a record: its DataID stays 0.
    EXPECT_EQ(trend.OverallTrend[0].DataID, 0);
    // The replaced row still counts for the maxima.
    EXPECT_EQ(trend.OverallMax, 30);
    EXPECT_EQ(trend.UnitName, "mm/s");
    EXPECT_EQ(trend.DetectorName, "RMS");
}

// With a limit of 1, the single newest row (day 5) gives its place to the older baseline of day 2,
// while the maximum still comes from day 5.
TEST_F(TrendRead, ARowLimitOfOneShowsAnOlderBaselineAndZeroReadsAll)
{
    for (int day = 1; day <= 5; ++day)
        addData(directionId, rowOn(day, float(day), day == 2));
    ASSERT_TRUE(read(1));
    ASSERT_EQ(trend.OverallCount, 1);
    EXPECT_EQ(days(trend.OverallTrend, 1), QList<int>{2});
    EXPECT_EQ(trend.OverallMax, 5);

    ASSERT_TRUE(read(0));
    EXPECT_EQ(days(trend.OverallTrend, trend.OverallCount), QList<int>({1, 2, 3, 4, 5}));
}

// A flagByte of 1 or a unitCode of 9 keeps a data row out of the overall trend. Yet the envelope
// row with flagByte 1 (day 2, envelope 3) is still trended and sets the envelope maximum.
TEST_F(TrendRead, OnlyCompleteMeasurementsBelowMillivoltsAreTrended)
{
    addData(directionId, rowOn(1, 1));
    MeasurementRow incomplete = rowOn(2, 2);
    incomplete.flagByte = 1;
    addData(directionId, incomplete);
    MeasurementRow millivolts = rowOn(3, 3);
    millivolts.unitCode = 9;
    addData(directionId, millivolts);
    addEnvelope(directionId, rowOn(1, 4));
    MeasurementRow incompleteEnvelope = rowOn(2, 6);
    incompleteEnvelope.flagByte = 1;
    addEnvelope(directionId, incompleteEnvelope);

    ASSERT_TRUE(read(0, 0));
    EXPECT_EQ(days(trend.OverallTrend, trend.OverallCount), QList<int>{1});
    EXPECT_EQ(days(trend.EnvelopeTrend, trend.EnvelopeCount), QList<int>({1, 2}));
    EXPECT_EQ(trend.EnvelopeTrend[2].Value, 3);
    EXPECT_EQ(trend.EnvelopeMax, 3);
}

// With an envelope limit of 2, the baseline of day 1 comes first and the newest row, day 4, is the
// only other one. No data rows were added, so the overall count stays 0.
TEST_F(TrendRead, TheEnvelopeWindowTakesItsBaselineToo)
{
    for (int day = 1; day <= 4; ++day)
        addEnvelope(directionId, rowOn(day, float(day), day == 1));
    ASSERT_TRUE(read(0, 2));
    EXPECT_EQ(days(trend.EnvelopeTrend, trend.EnvelopeCount), QList<int>({1, 4}));
    EXPECT_FALSE(trend.EnvelopeTrend[2].Baseline);
    EXPECT_TRUE(trend.EnvelopeTrend[1].Baseline);
    EXPECT_EQ(trend.OverallCount, 0);
}

// The stored limits of 50.8 and 101.6 mm/s are 2 and 4 inch/s. Read in inch/s, 2.5 reaches the
// warning limit and 4.5 the danger limit. OverallW and OverallD are reported as stored in both
// unit systems.
TEST_F(TrendRead, OverallLimitsFollowTheDisplayUnits)
{
    setLimits(directionId, 50.8f, 101.6f, 0, 0, 0, 0);
    // Imperial values of 2.5 and 4.5 inch/s, stored in mm/s.
    addData(directionId, rowOn(1, 2.5f * 25.4f));
    addData(directionId, rowOn(2, 4.5f * 25.4f));

    ASSERT_TRUE(read(0, 0, false));
    EXPECT_EQ(trend.OverallTrend[1].Colour, AlarmColourWarning);
    EXPECT_EQ(trend.OverallTrend[1].AlarmText, "Warning");
    EXPECT_EQ(trend.OverallTrend[2].Colour, AlarmColourDanger);
    EXPECT_EQ(trend.OverallTrend[2].AlarmText, "Danger");
    EXPECT_EQ(trend.UnitName, "inch/s");
    EXPECT_FLOAT_EQ(trend.OverallW, 50.8f);
    EXPECT_FLOAT_EQ(trend.OverallD, 101.6f);

    // Values of 2.5 and 4.5 mm/s against the same stored limits in metric units are OK.
    run("DELETE FROM Data");
    addData(directionId, rowOn(1, 2.5f));
    addData(directionId, rowOn(2, 4.5f));
    ASSERT_TRUE(read(0, 0, true));
    EXPECT_EQ(trend.OverallTrend[1].Colour, AlarmColourOk);
    EXPECT_EQ(trend.OverallTrend[1].AlarmText, "Ok");
    EXPECT_EQ(trend.OverallTrend[2].Colour, AlarmColourOk);
    EXPECT_FLOAT_EQ(trend.OverallW, 50.8f);
}

// Read in metric units, a stored 9999 means no limit, which gives no colour and no text. Read in
// inch/s, it becomes 393.66, which the value of 500 inch/s exceeds.
TEST_F(TrendRead, StoredLimitsOf9999AreNoLimitsOnlyInMetricUnits)
{
    setLimits(directionId, 9999, 9999, 0, 0, 0, 0);
    addData(directionId, rowOn(1, 500 * 25.4f));
    ASSERT_TRUE(read(0, 0, true));
    EXPECT_EQ(trend.OverallTrend[1].Colour, AlarmColourNone);
    EXPECT_EQ(trend.OverallTrend[1].AlarmText, "");
    // 9999 / 25.4 = 393.66 inch/s is a limit like any other.
    ASSERT_TRUE(read(0, 0, false));
    EXPECT_EQ(trend.OverallTrend[1].Colour, AlarmColourDanger);
}

// BC 1 is below the stored danger limit of 5, so its colour is OK, and BC 6 is danger. The unset
// warning does not turn every value into a warning. The envelope warning is reported as 9999, so
// envelope 1 is OK and envelope 3 reaches the danger limit of 3.
TEST_F(TrendRead, AnUnsetBearingConditionLimitDoesNotPutEveryPointInWarning)
{
    setLimits(directionId, 0, 0, 0, 5, 0, 3);
    addData(directionId, rowOn(1, 10));   // BC 1, envelope 5
    addData(directionId, rowOn(2, 60));   // BC 6
    addEnvelope(directionId, rowOn(1, 2));   // envelope 1
    addEnvelope(directionId, rowOn(2, 6));   // envelope 3
    ASSERT_TRUE(read(0, 0));
    EXPECT_EQ(trend.BCTrend[1].Colour, AlarmColourOk);
    EXPECT_EQ(trend.BCTrend[2].Colour, AlarmColourDanger);
    EXPECT_FLOAT_EQ(trend.OverallWg, 0);
    EXPECT_FLOAT_EQ(trend.OverallDg, 5);
    // Overall limits unset: no colour, no word.
    EXPECT_EQ(trend.OverallTrend[2].Colour, AlarmColourNone);
    // An unset envelope warning: below the danger limit OK, from it on danger.
    EXPECT_EQ(trend.EnvelopeWarning, 9999);
    EXPECT_EQ(trend.EnvelopeDanger, 3);
    EXPECT_EQ(trend.EnvelopeTrend[1].Colour, AlarmColourOk);
    EXPECT_EQ(trend.EnvelopeTrend[2].Colour, AlarmColourDanger);
}

TEST_F(TrendRead, AMissingDirectionReadsItsRowsWithoutLimits)
{
    // With foreign-key checks off, rows can be stored for direction 4242, which has no Direction
    // row.
    run("PRAGMA foreign_keys = OFF");
    addData(4242, rowOn(1, 10));
    trend.OverallCount = 0;
    ASSERT_TRUE(ReadTrendData(*db, 4242, true, trend));
    EXPECT_EQ(trend.OverallTrend[1].Colour, AlarmColourNone);
    EXPECT_EQ(trend.OverallTrend[1].Value, 10);
    EXPECT_EQ(trend.EnvelopeWarning, 9999);
    EXPECT_EQ(trend.AlarmUnit, 0);
}

// Zones as the cases fix them: a value equal to a limit is in that limit's zone, and danger wins
// even when it lies below the warning ({3, 4, 2} gives 3). Both limits 0, or both 9999, give zone
// 0. A warning of 0 next to a danger of 5 still counts, so {1, 0, 5} gives 2.
TEST(AlarmZones, ValuesAtALimitAreInItsZoneAndDangerWins)
{
    struct Case {
        float value, warning, danger;
        int zone;
    };
    const Case cases[] = {
        {1, 0, 0, 0},         {1, 9999, 9999, 0}, {1, 2, 4, 1},    {2, 2, 4, 2},
        {3.9f, 2, 4, 2},      {4, 2, 4, 3},       {5, 9999, 4, 3}, {3, 4, 2, 3},
        {1, 0, 5, 2},         {0, 9999, 3, 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(modDatabase::AlarmZone(c.value, c.warning, c.danger), c.zone)
            << c.value << " against " << c.warning << "/" << c.danger;
    EXPECT_EQ(modDatabase::AlarmColour(2), -32513);
}

// Limits that could not be read end the read before any row: no point is marked as if the
// direction had none, and the error says why: a stored setting out of its range while the rows
// could be read, or a refused statement (another program's lock).
TEST_F(TrendRead, LimitsThatCannotBeReadEndTheReadWithTheReason)
{
    addData(directionId, rowOn(1, 10));
    const struct {
        const char *what;
        int alarmUnit;
        QString refusal;
        QString reason;
    } cases[] = {
        {"a setting out of its range", 300, {}, "A setting of direction %1 is out of its range."},
        {"a refused statement", 1, "database is locked", "database is locked"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The last argument is the alarm unit setting: 300 makes the stored limits unreadable,
        // while 1 keeps them readable so that only the refusal can fail.
        setLimits(directionId, 2, 4, 0, 0, 0, 0, c.alarmUnit);
        // Wraps the database so every statement the read sends is recorded. In the refusal case,
        // cutAt makes the first statement fail with the given text.
        CountingConnection connection(*db);
        if (!c.refusal.isEmpty())
            connection.cutAt(1, c.refusal);
        TrendData read;
        read.OverallCount = 24;
        read.OverallTrend = QVector<TrendRecord>(1);
        QString error;
        EXPECT_FALSE(ReadTrendData(connection, directionId, true, read, &error));
        EXPECT_EQ(error, "The alarm limits of the direction could not be read: "
                             + QString(c.reason).arg(directionId));
        // A single statement means the read asked only for the limits and queried no rows once
        // they failed.
        EXPECT_EQ(connection.statements().size(), 1) << "no row read after the limits";
        // The caller's array and row limit come back unchanged.
        EXPECT_EQ(read.OverallTrend.size(), 1);
        EXPECT_EQ(read.OverallCount, 24);
    }
}
