/*
 * Tests how a trend window's caption is built from a measure word and a machine path, and how the
 * cursor picks and clamps a 1-based measurement position. Titles are measured with a fixed width
 * per character, so each case's room decides how many leading path parts give way to "...".
 */
#include "trends/trend_caption.h"

#include "fixed_text_metrics.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>

namespace {

const TrendCaption::Path fan{"Plant 1", "Fan 2", "Motor DE", "Horizontal"};

TEST(TrendTitle, DropsPathPartsUntilItFits)
{
    const FixedTextMetrics metrics(10, 100);
    auto width = [&](const QString &t) { return metrics.width(t); };
    const QString full = "Overall Plant 1\\Fan 2\\Motor DE\\Horizontal";
    // At 10 per character the full 41-character title needs room strictly above 410. At exactly
    // 410 the first part becomes "...", giving 370; at 320 a second part goes, leaving 310; the
    // last part stays even when it does not fit.
    const struct { double room; const char *title; } cases[] = {
        {10000, "Overall Plant 1\\Fan 2\\Motor DE\\Horizontal"},
        {full.size() * 10.0 + 1, "Overall Plant 1\\Fan 2\\Motor DE\\Horizontal"},
        {full.size() * 10.0, "Overall ...\\Fan 2\\Motor DE\\Horizontal"},
        {320, "Overall ...\\Motor DE\\Horizontal"},
        {10, "Overall ...\\Horizontal"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TrendCaption::Title(1, false, 7, fan, c.room, width), QString::fromLatin1(c.title)) << c.room;
}

TEST(TrendTitle, MeasureWordsAndSpecialWindows)
{
    auto width = [](const QString &) { return 0.0; };
    EXPECT_EQ(TrendCaption::Title(2, false, 7, fan, 1000, width), "Bearing condition Plant 1\\Fan 2\\Motor DE\\Horizontal");
    EXPECT_EQ(TrendCaption::Title(3, false, 7, fan, 1000, width), "Envelope Plant 1\\Fan 2\\Motor DE\\Horizontal");
    // A third argument of 0 gives the bare word "Overall" even for measure 2. With the second
    // argument true only the measure word is kept, or "Quick view" when the third argument is also
    // 0.
    EXPECT_EQ(TrendCaption::Title(2, false, 0, fan, 1000, width), "Overall");
    EXPECT_EQ(TrendCaption::Title(3, true, 7, fan, 1000, width), "Envelope");
    EXPECT_EQ(TrendCaption::Title(1, true, 0, fan, 1000, width), "Quick view");
    EXPECT_EQ(TrendCaption::MeasureWord(4), QString());
}

TEST(TrendCursorDate, NearestMeasurement)
{
    const std::vector<double> dates = {100, 110, 110, 120};
    const struct { double date; bool loaded; int position; } cases[] = {
        {110, true, 2},     // exact: the oldest of equal dates
        {115, true, 4},     // equally near 110 and 120: the newer
        {104, true, 1},
        {106, true, 3},     // nearer 110: the newer of the two equal dates
        {5000, true, 4},
        {-1e6, true, 4},    // farther than any distance looked at: the newest
        {100, false, 4},    // nothing loaded: the newest
    };
    for (const auto &c : cases)
        EXPECT_EQ(TrendCursor::NearestPosition(dates, c.date, c.loaded), c.position) << c.date;
    EXPECT_EQ(TrendCursor::NearestPosition({}, 100, true), 0);
}

TEST(TrendCursorDate, KeptWithinTheMeasurements)
{
    EXPECT_EQ(TrendCursor::KeepWithin(0, 5), 1);
    EXPECT_EQ(TrendCursor::KeepWithin(6, 5), 5);
    EXPECT_EQ(TrendCursor::KeepWithin(40000, 50000), 40000);   // positions are not 16-bit
}

} // namespace
