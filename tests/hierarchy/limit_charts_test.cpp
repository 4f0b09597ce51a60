// The arithmetic of the two limit reference charts: the severity columns and their bands, the
// bearing-condition chart's log axes, the speed read off a column, which line a press picks up,
// which limits the panel hands over, and where the charts' windows open.
#include "hierarchy/bearing_chart.h"
#include "hierarchy/chart_window_place.h"
#include "hierarchy/severity_chart.h"
#include "platform/system/settings.h"
#include "support/locale_guard.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>

namespace BearingChart {

// Ties go to the even neighbour on both sides of zero: 2.5 gives 2, 3.5 gives 4 and -1.5 gives -2.
// Anything off the tie, even by 0.0001, rounds to the nearer whole, so 2.5001 gives 3.
TEST(BearingChartScale, RoundsItsDecadesHalfToEven)
{
    const struct {
        double pixels;
        int whole;
    } cases[] = {{2.5, 2}, {3.5, 4}, {2.4999, 2}, {2.5001, 3}, {-0.5, 0}, {-1.5, -2}, {7.0, 7}};
    for (const auto &c : cases)
        EXPECT_EQ(roundHalfEven(c.pixels), c.whole) << c.pixels;
}

TEST(BearingChartScale, MapsValuesAndSpeedsOnTenfoldAxes)
{
    // Inner 600 x 400 pixels: the bottom 50 pixels above the lower edge, 69 pixels a tenfold
    // of value ((404 - 100) / 4.4 = 69.09), 204 a tenfold of speed (530 / 2.6 = 203.85).
    const Scale scale = Scale::of(600, 400);
    EXPECT_EQ(scale.plotBottom, 350);
    EXPECT_EQ(scale.decadeHeight, 69);
    EXPECT_EQ(scale.decadeWidth, 204);

    // Values map from 0.02 at the plot bottom, 69 pixels up per tenfold. 0.002 lands at 419, below
    // the plot bottom, so rows are not clamped. For 50, log10(50 / 0.02) = 3.398, and 350 - 69 x
    // 3.398 = 115.54.
    const struct {
        double value;
        double row;
    } rows[] = {{0.02, 350}, {0.2, 281}, {2, 212}, {20, 143}, {0.002, 419}, {50, 115.54}};
    for (const auto &c : rows) {
        SCOPED_TRACE(c.value);
        EXPECT_NEAR(scale.row(c.value), c.row, 0.01);
        EXPECT_NEAR(scale.valueAt(scale.row(c.value)), c.value, c.value * 1e-9);
    }
    // Speeds start with 100 at column 50 and go 204 pixels per tenfold. For 500, 50 + 204 x
    // log10(5) = 192.59. For 40000, 50 + 204 x 2.602 = 580.82.
    const struct {
        double speed;
        double column;
    } columns[] = {{100, 50}, {1000, 254}, {10000, 458}, {500, 192.59}, {40000, 580.82}};
    for (const auto &c : columns)
        EXPECT_NEAR(scale.column(c.speed), c.column, 0.01) << c.speed;
    // 40000 RPM ends the speed axis near the right margin.
    EXPECT_NEAR(scale.column(40000), 600 - RightMargin, 1);
}

TEST(BearingChartScale, ReadsTheSpeedOfAColumnBetweenTicks)
{
    const Scale scale = Scale::of(600, 400);
    const double at2000 = scale.column(2000);   // 315.41
    const double at1500 = scale.column(1500);   // 289.92
    // lastSpeed is the highest speed a case may get back: with DragSpeedTo nothing past 10000 is
    // returned, and with KeySpeedTo 15000 is but 16000 is not. snap is how near a tick, in pixels,
    // returns the tick's own speed: 0.9 off 2000 gives 2000 with a snap of 1, but 1991 with 0.5.
    const struct {
        const char *what;
        double x;
        double lastSpeed;
        double snap;
        std::optional<int> speed;
    } cases[] = {
        {"on a tick", at2000, DragSpeedTo, 1, 2000},
        {"within the snap of the right tick", at2000 - 0.9, DragSpeedTo, 1, 2000},
        {"within the snap of the left tick", at1500 + 0.9, DragSpeedTo, 1, 1500},
        {"past the key snap", at2000 - 0.9, KeySpeedTo, 0.5, 1991},
        // (500 x 10.08 = 5039 of speed) over 25 pixels: 201 past 1500.
        {"between two ticks", 300, DragSpeedTo, 1, 1701},
        {"on the first tick", scale.column(500), DragSpeedTo, 1, 500},
        {"left of 500", scale.column(490), DragSpeedTo, 1, std::nullopt},
        {"past 10000 for the mouse", scale.column(12000), DragSpeedTo, 1, std::nullopt},
        {"past 10000 for the keys", scale.column(15000), KeySpeedTo, 0.5, 15000},
        {"past 15000 for the keys", scale.column(16000), KeySpeedTo, 0.5, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(speedAt(scale, c.x, c.lastSpeed, c.snap), c.speed);
    }
}

// The speed line is matched on the press's x, and the danger and warning lines on its y. A line is
// picked when under 2 pixels off, so 1.5 picks it and 2 does not. Where the speed line crosses
// another it wins. Hidden lines are passed over, so a shown warning line at a hidden danger line's
// height is picked.
TEST(BearingChartLines, APressPicksUpOnlyAShownLineWithinTwoPixels)
{
    const Line speed{100, true}, danger{200, true}, warning{250, true};
    const Line hiddenSpeed{100, false}, hiddenDanger{200, false}, hiddenWarning{250, false};
    const struct {
        const char *what;
        QPointF at;
        Line speed, danger, warning;
        Drag picked;
    } cases[] = {
        {"the speed line first, where it crosses the danger line", {100.5, 200}, speed, danger, warning, Drag::Speed},
        {"the danger line", {300, 201.5}, speed, danger, warning, Drag::Danger},
        {"the warning line", {300, 248.5}, speed, danger, warning, Drag::Warning},
        {"two pixels off is off", {300, 202}, speed, danger, warning, Drag::None},
        {"nowhere near", {300, 225}, speed, danger, warning, Drag::None},
        {"a hidden danger line", {300, 200}, speed, hiddenDanger, warning, Drag::None},
        {"a hidden warning line", {300, 250}, speed, danger, hiddenWarning, Drag::None},
        {"the shown line under a hidden one", {300, 200}, speed, hiddenDanger, Line{200, true}, Drag::Warning},
        {"a hidden speed line", {100, 300}, hiddenSpeed, danger, warning, Drag::None},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(pickedLine(c.at, c.speed, c.danger, c.warning), c.picked);
    }
}

// Both ends of the 0.02 to 50 axis are on it, while zero, negatives and anything a hair past
// either end are off. Limits come back at two decimals: 2.344 gives 2.34, and 1.005001, just above
// the tie, gives 1.01.
TEST(BearingChartLines, LimitsAreDrawnOnTheAxisAndHandedBackToTwoDecimals)
{
    for (const double value : {0.02, 1.0, 50.0})
        EXPECT_TRUE(onValueAxis(value)) << value;
    for (const double value : {0.0, 0.0199, 50.01, -1.0})
        EXPECT_FALSE(onValueAxis(value)) << value;
    const struct {
        double value, rounded;
    } cases[] = {{4.996, 5.0}, {2.344, 2.34}, {0.0199, 0.02}, {50.004, 50.0}, {1.005001, 1.01}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(roundedLimit(c.value), c.rounded) << c.value;
}

// A danger limit is handed over only above zero, otherwise as 0. A warning is handed over only
// above zero and, when a danger is handed over, strictly below it: 2 under 5 passes, 5 under 5
// does not, and 2 with no danger passes. A warning not handed over comes back as 0.
TEST(BearingChartLines, ThePanelHandsOverADangerAboveZeroAndAWarningBelowIt)
{
    const struct {
        double warning, danger;
        GivenLimits given;
    } cases[] = {
        {2, 5, {2, 5, true, true}},
        {6, 5, {0, 5, false, true}},
        {5, 5, {0, 5, false, true}},
        {0, 5, {0, 5, false, true}},
        {2, 0, {2, 0, true, false}},
        {2, -1, {2, 0, true, false}},
        {0, 0, {0, 0, false, false}},
        {-2, 0, {0, 0, false, false}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.warning << " / " << c.danger);
        const GivenLimits given = limitsForChart(c.warning, c.danger);
        EXPECT_EQ(given.warning, c.given.warning);
        EXPECT_EQ(given.danger, c.given.danger);
        EXPECT_EQ(given.warningGiven, c.given.warningGiven);
        EXPECT_EQ(given.dangerGiven, c.given.dangerGiven);
    }
}

} // namespace BearingChart

// Columns start at 660 and each left edge is 420 past the one before. The four cells of a column
// run from 960 to 3855, each starting 15 above where the previous one ends (1680 against 1695), so
// neighbouring bands overlap. Column 0's cuts recur in columns 3 and 7, column 1's in 5, and
// column 2's in 6.
TEST(SeverityChart, EachColumnIsCutIntoFourBandsAtItsBoundaries)
{
    const auto columns = SeverityChart::columns();
    const struct {
        int column;
        int group;
        const char *foundation;
        int left;
        // Top and bottom of the green, yellow, orange and red cells.
        std::array<std::pair<int, int>, 4> cells;
    } cases[] = {
        {0, 1, "Rigid", 660, {{{960, 1695}, {1680, 2775}, {2760, 3135}, {3120, 3855}}}},
        {1, 1, "Flex.", 1080, {{{960, 2415}, {2400, 3135}, {3120, 3495}, {3480, 3855}}}},
        {2, 2, "Rigid", 1500, {{{960, 1335}, {1320, 2055}, {2040, 2775}, {2760, 3855}}}},
        {3, 2, "Flex", 1920, {{{960, 1695}, {1680, 2775}, {2760, 3135}, {3120, 3855}}}},
        {5, 3, "Flex.", 2760, {{{960, 2415}, {2400, 3135}, {3120, 3495}, {3480, 3855}}}},
        {6, 4, "Rigid", 3180, {{{960, 1335}, {1320, 2055}, {2040, 2775}, {2760, 3855}}}},
        {7, 4, "Flex", 3600, {{{960, 1695}, {1680, 2775}, {2760, 3135}, {3120, 3855}}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.column);
        const SeverityChart::Column &column = columns[size_t(c.column)];
        EXPECT_EQ(column.group, c.group);
        EXPECT_EQ(column.foundation, c.foundation);
        EXPECT_EQ(column.left, c.left);
        for (size_t band = 0; band < 4; ++band) {
            const QRect &cell = column.cells[band];
            EXPECT_EQ(cell.left(), c.left);
            EXPECT_EQ(cell.width(), 435);
            EXPECT_EQ(cell.top(), c.cells[band].first) << "band " << band;
            EXPECT_EQ(cell.top() + cell.height(), c.cells[band].second) << "band " << band;
        }
    }
    EXPECT_EQ(SeverityChart::bandColour(0), QColor(0, 192, 0));
    EXPECT_EQ(SeverityChart::bandColour(1), QColor(255, 255, 128));
    EXPECT_EQ(SeverityChart::bandColour(2), QColor(255, 128, 0));
    EXPECT_EQ(SeverityChart::bandColour(3), QColor(255, 0, 0));
}

class SeverityLabels : public EnglishLocaleTest {};

// Each inch label is the millimetre one divided by 25.4, shown to three decimals with trailing
// zeros kept: 2.8 / 25.4 = 0.1102 gives 0.110. Millimetre labels drop trailing zeros, so 11 shows
// bare.
TEST_F(SeverityLabels, ShowMillimetresPerSecondOrInchesPerSecond)
{
    EXPECT_EQ(SeverityChart::boundaryLabels(false),
              (QStringList{"1.4", "2.3", "2.8", "3.5", "4.5", "7.1", "11"}));
    EXPECT_EQ(SeverityChart::boundaryLabels(true),
              (QStringList{"0.055", "0.091", "0.110", "0.138", "0.177", "0.280", "0.433"}));
}

// On a 19200-wide screen no position past 18240 is kept, so 30000 and 18241 both come back as
// 18240, while 100 is left alone.
TEST(ChartWindowPlace, IsKeptOnTheScreenAndFallsBackToItsDefault)
{
    EXPECT_EQ(ChartPlace::keptOnScreen(30000, 19200), 18240);
    EXPECT_EQ(ChartPlace::keptOnScreen(18240, 19200), 18240);
    EXPECT_EQ(ChartPlace::keptOnScreen(18241, 19200), 18240);
    EXPECT_EQ(ChartPlace::keptOnScreen(100, 19200), 100);

    const QSizeF screen(19200, 14400);
    const ChartPlace::Place defaults{20, 20, 3648, 2436};
    const auto store = [](const char *key, const char *value) {
        Settings::SaveSetting("Tavrel", "Position", QString::fromLatin1(key), QString::fromLatin1(value));
    };
    const auto read = [&] { return ChartPlace::read("frmChart", defaults, screen, true); };

    // With nothing stored yet under these keys, every part of the place is its default. The stored
    // keys are frmChart followed by Left, Top, Width or Height.
    ChartPlace::Place place = read();
    EXPECT_EQ(place.left, 20);
    EXPECT_EQ(place.top, 20);
    EXPECT_EQ(place.width, 3648);
    EXPECT_EQ(place.height, 2436);

    store("frmChartLeft", "30000");
    store("frmChartTop", "abc");
    store("frmChartWidth", "9000");
    store("frmChartHeight", "");
    place = read();
    EXPECT_EQ(place.left, 18240);
    EXPECT_EQ(place.top, 20) << "a place that is no number";
    EXPECT_EQ(place.width, 9000) << "the size is taken as stored";
    EXPECT_EQ(place.height, 2436);

    // save rounds each part to the nearest whole number before storing it as text: 1234.4 becomes
    // 1234 and 567.6 becomes 568.
    ChartPlace::save("frmChart", {1234.4, 567.6, 7000, 5000}, true);
    place = read();
    EXPECT_EQ(place.left, 1234);
    EXPECT_EQ(place.top, 568);
    EXPECT_EQ(place.width, 7000);
    EXPECT_EQ(place.height, 5000);
    EXPECT_EQ(Settings::GetSetting("Tavrel", "Position", "frmChartLeft"), "1234");
}
