/*
 * Checks how FillMEListView fills a ListItems view with a point's manual entry values. Each row is
 * keyed "HP" plus the value's id, and rows are ordered newest date first. Each row carries a small
 * picture that depends on the value, plus the point's unit. A flat range borrows its decimals from
 * the trend's axis. Point 0 returns true and leaves the rows already in the list untouched.
 */
#include "manual_entry_fixture.h"
#include "manualentry/me_value_list.h"
#include "platform/views/list_items.h"

namespace {

using ManualValueList = ManualEntryFixture;

TEST_F(ManualValueList, ListsTheNewestValuesWithTheirPicturesNewestFirst)
{
    setSettings(speedPoint, QStringLiteral("RPM"), 50, 40, 0, 0, 100, 0);
    // The values are added out of date order: ok at 45000, danger at 45002, then warning at 45001.
    // The expected key order can only come from sorting by date, not by insertion order or id.
    const int ok = addValue(speedPoint, 45000, 10);
    const int danger = addValue(speedPoint, 45002, 60);
    const int warning = addValue(speedPoint, 45001, 45);
    ListItems list;
    ASSERT_TRUE(modManualEntry::FillMEListView(*db, list, speedPoint));
    ASSERT_EQ(list.rowCount(), 3);
    // Newest first: danger (45002), then warning (45001), then ok (45000), each key being "HP"
    // followed by the id that addValue returned.
    EXPECT_EQ(list.keys(), (QStringList{"HP" + QString::number(danger), "HP" + QString::number(warning),
                                       "HP" + QString::number(ok)}));
    const ListRow newest = list.rowAt(0);
    // With these settings, 60 gets the Danger picture, 45 gets Warning and 10 gets Ok.
    EXPECT_EQ(newest.smallIcon(), modManualEntry::ValuePicture::Danger);
    EXPECT_EQ(list.rowAt(1).smallIcon(), modManualEntry::ValuePicture::Warning);
    EXPECT_EQ(list.rowAt(2).smallIcon(), modManualEntry::ValuePicture::Ok);
    // Column 2 carries the unit text given to setSettings.
    EXPECT_EQ(newest.columnText(2), QStringLiteral("RPM"));
    EXPECT_EQ(newest.columnText(3), QStringLiteral("X"));
    EXPECT_TRUE(list.visible());
}

// A range not set yet (flat) would give no decimals at all and show every value as "0": the
// values take the decimals of the axis the trend draws them on.
TEST_F(ManualValueList, AFlatRangeShowsTheValuesOnTheAxisTheTrendDraws)
{
    setSettings(manualPoint, QStringLiteral("bar"), 0, 0, 0, 0, 5, 5);
    addValue(manualPoint, 45000, 3.25f);
    ListItems list;
    ASSERT_TRUE(modManualEntry::FillMEListView(*db, list, manualPoint));
    ASSERT_EQ(list.rowCount(), 1);
    // 3.25 comes out with four decimals, "3.2500", rather than "0".
    EXPECT_EQ(list.rowAt(0).columnText(1), QStringLiteral("3.2500"));
    // With the flat range, the value gets the NoCode picture rather than Ok, Warning or Danger.
    EXPECT_EQ(list.rowAt(0).smallIcon(), modManualEntry::ValuePicture::NoCode);
}

TEST_F(ManualValueList, PointZeroKeepsTheRows)
{
    ListItems list;
    list.add(QStringLiteral("HP1"), QStringLiteral("kept"));
    // The pre-filled "HP1" row survives the call, so passing point 0 neither clears the list nor
    // fails.
    ASSERT_TRUE(modManualEntry::FillMEListView(*db, list, 0));
    EXPECT_EQ(list.rowCount(), 1);
}

} // namespace
