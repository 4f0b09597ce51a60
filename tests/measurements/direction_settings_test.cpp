// Moving a direction's alarm and collection settings between its row and the record.
#include "measurement_fixture.h"
#include "measurements/direction_settings.h"
#include "shared/globals.h"

using modDatabase::ReadDirectionSettings;
using modDatabase::WriteDirectionSettings;

namespace {

// Every field gets a non-zero value that differs from the default, so a round trip shows any field
// that is lost or swapped.
DirectionSettings everyFieldSet()
{
    DirectionSettings s;
    s.AlarmUnit = 2;
    s.AlarmAverage = 51;
    s.OverallW = 4.5f;
    s.OverallD = 7.25f;
    s.OverallWg = 1.5f;
    s.OverallDg = 3.0f;
    s.RCollectBC = true;
    s.RCollectEnv_FRange = 120;
    s.NarrowAL3 = 1;
    s.RCollectTime = true;
    s.RSampleNos = 16;
    s.RTransdID = 3;
    s.RFmax = 1000;
    s.RResolution = 0.5f;
    s.NarrowAL1 = 2.5f;
    s.NarrowAL2 = 5.0f;
    s.NarrowAL4 = 500;
    s.NarrowAL5 = 6;
    s.NarrowAL6 = 7;
    return s;
}

// The alarm part of a record, the rest cleared.
DirectionSettings alarmPart(const DirectionSettings &s)
{
    // The fields a write with only the alarm part set stores, as EachPartLeavesTheOtherAlone
    // relies on.
    DirectionSettings part;
    part.AlarmUnit = s.AlarmUnit;
    part.AlarmAverage = s.AlarmAverage;
    part.OverallW = s.OverallW;
    part.OverallD = s.OverallD;
    part.OverallWg = s.OverallWg;
    part.OverallDg = s.OverallDg;
    part.NarrowAL1 = s.NarrowAL1;
    part.NarrowAL2 = s.NarrowAL2;
    return part;
}

} // namespace

using DirectionSettingsRow = MeasurementFixture;

TEST_F(DirectionSettingsRow, EveryWrittenFieldComesBackButSpare)
{
    DirectionSettings written = everyFieldSet();
    // Spare is not stored: it reads back as 0, so the test sets it again before comparing whole
    // records.
    written.Spare = 77;
    ASSERT_TRUE(WriteDirectionSettings(*db, directionId, written, true, true));

    DirectionSettings read;
    ASSERT_TRUE(ReadDirectionSettings(*db, directionId, read));
    EXPECT_EQ(read.Spare, 0u);
    read.Spare = 77;
    EXPECT_EQ(read, written);
}

TEST_F(DirectionSettingsRow, EachPartLeavesTheOtherAlone)
{
    const DirectionSettings full = everyFieldSet();
    ASSERT_TRUE(WriteDirectionSettings(*db, directionId, full, true, true));

    // The alarm part only: the collection columns keep their values.
    DirectionSettings cleared;
    // RSampleNos 1 reads back as written; 0 would read as 8, see
    // SampleCountsAreCorrectedOnTheWayInAndOut.
    cleared.RSampleNos = 1;
    ASSERT_TRUE(WriteDirectionSettings(*db, directionId, cleared, true, false));
    DirectionSettings read;
    ASSERT_TRUE(ReadDirectionSettings(*db, directionId, read));
    // The alarm fields now hold the defaults of `cleared`, while the collection fields still hold
    // the values of `full`.
    EXPECT_EQ(alarmPart(read), alarmPart(cleared));
    EXPECT_EQ(read.RSampleNos, 16);
    EXPECT_EQ(read.NarrowAL4, 500);
    EXPECT_TRUE(read.RCollectBC);

    // The collection part only: the alarm columns keep their values.
    ASSERT_TRUE(WriteDirectionSettings(*db, directionId, full, true, false));
    // The alarm part of `full` is restored first; then only the collection part of `cleared` is
    // written.
    ASSERT_TRUE(WriteDirectionSettings(*db, directionId, cleared, false, true));
    ASSERT_TRUE(ReadDirectionSettings(*db, directionId, read));
    EXPECT_EQ(alarmPart(read), alarmPart(full));
    EXPECT_EQ(read.RSampleNos, 1);
    EXPECT_EQ(read.NarrowAL4, 0);
    EXPECT_FALSE(read.RCollectBC);

    // Neither part: the row exists, so the write is a success that changes nothing.
    EXPECT_TRUE(WriteDirectionSettings(*db, directionId, everyFieldSet(), false, false));
    DirectionSettings again;
    ASSERT_TRUE(ReadDirectionSettings(*db, directionId, again));
    EXPECT_EQ(again, read);
}

TEST_F(DirectionSettingsRow, SampleCountsAreCorrectedOnTheWayInAndOut)
{
    struct Case {
        int stored;
        int read;
    };
    // A stored 0 reads as 8; other counts read as stored. When writing, 256 is stored as 255.
    for (const Case c : {Case{0, 8}, Case{5, 5}, Case{1, 1}}) {
        run("UPDATE Direction SET RSampleNos = ? WHERE DirectionID = ?", {c.stored, directionId});
        DirectionSettings s;
        ASSERT_TRUE(ReadDirectionSettings(*db, directionId, s));
        EXPECT_EQ(s.RSampleNos, c.read) << "stored " << c.stored;
    }
    for (const Case c : {Case{256, 255}, Case{255, 255}, Case{8, 8}}) {
        DirectionSettings s;
        s.RSampleNos = qint16(c.stored);
        ASSERT_TRUE(WriteDirectionSettings(*db, directionId, s, false, true));
        EXPECT_EQ(value("SELECT RSampleNos FROM Direction WHERE DirectionID = ?", {directionId})
                      .toInt(),
                  c.read)
            << "written " << c.stored;
    }
}

TEST_F(DirectionSettingsRow, TheEnvelopeSwitchIsRoundedHalfToEvenAndNullIsOff)
{
    struct Case {
        QVariant stored;
        int read;
    };
    // 0.5 reads as 0, and 1.5 and 2.5 both read as 2. A null value reads as 0. The preset of 9
    // shows the read overwrites the field.
    for (const Case &c : {Case{0.5, 0}, Case{1.5, 2}, Case{2.5, 2}, Case{QVariant(), 0}}) {
        run("UPDATE Direction SET NarrowAL3 = ? WHERE DirectionID = ?", {c.stored, directionId});
        DirectionSettings s;
        s.NarrowAL3 = 9;
        ASSERT_TRUE(ReadDirectionSettings(*db, directionId, s));
        EXPECT_EQ(s.NarrowAL3, c.read) << c.stored.toString().toStdString();
    }
}

TEST_F(DirectionSettingsRow, AMissingDirectionIsNoFailureAndChangesNothing)
{
    DirectionSettings s = everyFieldSet();
    QString error = "x";
    // A missing row returns false, leaves the record untouched and clears the preset error text.
    EXPECT_FALSE(ReadDirectionSettings(*db, directionId + 100, s, &error));
    EXPECT_EQ(s, everyFieldSet());
    EXPECT_TRUE(error.isEmpty());

    DirectionSettings zeros;
    EXPECT_FALSE(ReadDirectionSettings(*db, directionId + 100, zeros));
    EXPECT_EQ(zeros, DirectionSettings{});

    // A write to a missing row returns false with no error and inserts no row: the count stays 1.
    EXPECT_FALSE(WriteDirectionSettings(*db, directionId + 100, s, true, true, &error));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(value("SELECT COUNT(*) FROM Direction").toInt(), 1);
}

TEST_F(DirectionSettingsRow, AValueThatDoesNotFitItsFieldFailsTheReadAndKeepsTheRecord)
{
    // 300 does not fit the AlarmAverage field, so the read fails with an error and does not fill
    // the record in part.
    run("UPDATE Direction SET AlarmAverage = 300 WHERE DirectionID = ?", {directionId});
    DirectionSettings s = everyFieldSet();
    QString error;
    EXPECT_FALSE(ReadDirectionSettings(*db, directionId, s, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(s, everyFieldSet());
}

TEST(AlarmClipboard, StartsWithNothingCopied)
{
    // The clipboard is changed first so the reset is seen to write 9999 for both overall limits
    // and 0 for RFmax.
    globals().AlarmClipboard.OverallW = 3;
    globals().AlarmClipboard.RFmax = 100;
    resetGlobals();
    EXPECT_EQ(globals().AlarmClipboard.OverallW, 9999);
    EXPECT_EQ(globals().AlarmClipboard.OverallD, 9999);
    EXPECT_EQ(globals().AlarmClipboard.RFmax, 0);
}
