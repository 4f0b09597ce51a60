#include "trends/peak_lines_layout.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

using namespace TrendSpectrum;

namespace {

// The overall plot's margins for a text "0" 195 twips high: 1.5 and 3 text heights.
constexpr double Th = 195;
constexpr float Top = 292.5f;
constexpr float Bottom = 585;
constexpr double Width = 10380;

TableLayout layoutOf(double height, int scrollValue = 0)
{
    return ComputeLayout(Width, height, Top, Bottom, Th, scrollValue);
}

std::vector<std::optional<double>> topsOf(const TableLayout &layout)
{
    return {layout.partTop.begin(), layout.partTop.end()};
}

const std::optional<double> None;

TEST(PeakLinesLayout, PlacesThePartsOfTheTable)
{
    const struct {
        const char *what;
        double height;
        int scrollValue;
        std::vector<std::optional<double>> tops;   // title, heads, TOTAL, rows 1 to 5
        bool scrolls;
        int scrollMaximum;
    } cases[] = {
        {"room for all: the designed places", 4320, 0,
         {292.5, 877.5, 1462.5, 1922.5, 2202.5, 2482.5, 2762.5, 3042.5}, false, 0},
        {"a scroll position changes nothing while all show", 4320, 3,
         {292.5, 877.5, 1462.5, 1922.5, 2202.5, 2482.5, 2762.5, 3042.5}, false, 0},
        {"a little short: the rows close up under TOTAL, all still show", 3900, 0,
         {292.5, 877.5, 1462.5, 1852.5, 2137.5, 2422.5, 2707.5, 2992.5}, false, 0},
        {"short: the heads stay, one row shows, the rows scroll", 3000, 0,
         {292.5, 877.5, 1462.5, 1852.5, None, None, None, None}, true, 4},
        {"short, scrolled to the third row", 3000, 2,
         {292.5, 877.5, 1462.5, None, None, 1852.5, None, None}, true, 4},
        {"short, scrolled past the end: the last row", 3000, 9,
         {292.5, 877.5, 1462.5, None, None, None, None, 1852.5}, true, 4},
        {"short, a scroll position below 0: the first row", 3000, -2,
         {292.5, 877.5, 1462.5, 1852.5, None, None, None, None}, true, 4},
        // Everything scrolls from the frame's top line: the title band and the heads are boxes
        // on the frame's lines, TOTAL and the rows keep 30 twips clear of them.
        {"no room for a row under the heads: everything scrolls", 2400, 0,
         {292.5, 877.5, 1462.5, None, None, None, None, None}, true, 3},
        {"everything scrolls, the heads first", 2400, 1,
         {None, 292.5, 877.5, 1267.5, None, None, None, None}, true, 3},
        {"everything scrolls, TOTAL first, clear of the top line", 2400, 2,
         {None, None, 322.5, 712.5, 997.5, 1282.5, None, None}, true, 3},
        {"everything scrolls, to the end: the five rows", 2400, 3,
         {None, None, None, 322.5, 607.5, 892.5, 1177.5, 1462.5}, true, 3},
        // A frame 400 high: the title band and the heads, 585 high, never fit.
        {"a frame lower than the title: TOTAL first", 1277.5, 0,
         {None, None, 322.5, None, None, None, None, None}, true, 5},
        {"a frame lower than the title, scrolled to the first row", 1277.5, 1,
         {None, None, None, 322.5, None, None, None, None}, true, 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const TableLayout layout = layoutOf(c.height, c.scrollValue);
        EXPECT_EQ(topsOf(layout), c.tops);
        EXPECT_EQ(layout.scrolls, c.scrolls);
        EXPECT_EQ(layout.scrollMaximum, c.scrollMaximum);
        EXPECT_EQ(layout.left, Width - 3900);
        EXPECT_EQ(layout.right, Width - 480);
        EXPECT_DOUBLE_EQ(layout.frameBottom, c.height - Bottom);
        EXPECT_DOUBLE_EQ(layout.optionTop, c.height - 0.7 * Bottom);
    }
}

TEST(PeakLinesLayout, ATableWithoutLinesHasItsHeadsAndTotalOnly)
{
    const struct {
        const char *what;
        double height;
        int scrollValue;
        std::vector<std::optional<double>> tops;
        bool scrolls;
    } cases[] = {
        {"room for the heads: the designed places", 3000, 0,
         {292.5, 877.5, 1462.5, None, None, None, None, None}, false},
        {"too short for TOTAL: the parts scroll", 2100, 0,
         {292.5, 877.5, None, None, None, None, None, None}, true},
        {"scrolled: the heads and TOTAL", 2100, 5,
         {None, 292.5, 877.5, None, None, None, None, None}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const TableLayout layout = ComputeLayout(Width, c.height, Top, Bottom, Th, c.scrollValue, TableBody::Nothing);
        EXPECT_EQ(topsOf(layout), c.tops);
        EXPECT_EQ(layout.scrolls, c.scrolls);
    }
}

// The words that say the lines were not read stand in the first row's place where the table has
// room for them; in a shorter frame they stay under the title band, or alone at the top, and the
// heads and TOTAL scroll under them; only where not even that leaves room for another part do
// they scroll too, first.
TEST(PeakLinesLayout, WordsThatTheLinesWereNotReadStayInSight)
{
    const struct {
        const char *what;
        double height;
        int scrollValue;
        std::vector<std::optional<double>> tops;   // title, heads, TOTAL, the words, rows 2 to 5
        bool scrolls;
    } cases[] = {
        {"room for all: the first row's designed place", 3000, 0,
         {292.5, 877.5, 1462.5, 1922.5, None, None, None, None}, false},
        {"a little short: under TOTAL, closed up", 2760, 0,
         {292.5, 877.5, 1462.5, 1852.5, None, None, None, None}, false},
        {"short: under the title band, the heads scroll under them", 2550, 0,
         {292.5, 1162.5, None, 877.5, None, None, None, None}, true},
        {"short, scrolled: TOTAL under them", 2550, 1,
         {292.5, None, 1162.5, 877.5, None, None, None, None}, true},
        {"no room under the title band: alone at the top", 1800, 0,
         {607.5, None, None, 322.5, None, None, None, None}, true},
        {"alone at the top, scrolled to TOTAL", 1800, 2,
         {None, None, 607.5, 322.5, None, None, None, None}, true},
        {"no room for another part under them: they scroll, first", 1277.5, 0,
         {None, None, None, 322.5, None, None, None, None}, true},
        {"they scroll, scrolled to TOTAL", 1277.5, 1,
         {None, None, 322.5, None, None, None, None, None}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const TableLayout layout =
            ComputeLayout(Width, c.height, Top, Bottom, Th, c.scrollValue, TableBody::NotReadNote);
        EXPECT_EQ(topsOf(layout), c.tops);
        EXPECT_EQ(layout.scrolls, c.scrolls);
        EXPECT_FALSE(layout.hasRows);
    }

    // Whatever the height: what shows lies in the frame, one part under the other; the first
    // scroll position shows the words, and every position does where anything stays.
    const double rowRoom = RowBoxHeight;
    const auto roomOf = [rowRoom](int part) {
        return part >= FirstRowPart ? rowRoom : (part == TotalPart ? 1.5 * Th : 3 * Th);
    };
    for (double height = Top + Bottom + SmallestFrame(Th); height <= 4000; height += 7.5) {
        SCOPED_TRACE(height);
        const TableLayout first = ComputeLayout(Width, height, Top, Bottom, Th, 0, TableBody::NotReadNote);
        const bool anyStays = std::count(first.stays.begin(), first.stays.end(), true) > 0;
        for (int value = 0; value <= first.scrollMaximum; ++value) {
            SCOPED_TRACE(value);
            const TableLayout layout = ComputeLayout(Width, height, Top, Bottom, Th, value, TableBody::NotReadNote);
            if (value == 0 || anyStays) {
                EXPECT_TRUE(layout.rowTop(0).has_value()) << "the words out of sight";
            }
            std::vector<std::pair<double, double>> shown;
            for (int part = 0; part < TableParts; ++part)
                if (const auto top = layout.partTop[size_t(part)])
                    shown.emplace_back(*top, *top + roomOf(part));
            ASSERT_FALSE(shown.empty());
            std::sort(shown.begin(), shown.end());
            for (size_t i = 0; i < shown.size(); ++i) {
                EXPECT_GE(shown[i].first, layout.frameTop - 1e-9);
                EXPECT_LE(shown[i].second, layout.frameBottom + 1e-9);
                if (i > 0) {
                    EXPECT_GE(shown[i].first, shown[i - 1].second - 1e-9) << "parts overlap";
                }
            }
        }
    }
}

// Whatever the height and the scroll position, what shows lies whole inside the frame (TOTAL and
// the rows clear of its lines), one part under the other, the parts that stay are the first ones
// and the scrolled ones follow on from the scroll position, leaving out only parts higher than
// the room they scroll in; no scroll position shows an empty frame; every row can be scrolled
// into view, and a table that does not scroll shows every row.
TEST(PeakLinesLayout, WhatShowsLiesInsideTheFrameAndEveryRowCanBeReached)
{
    const double rowRoom = RowBoxHeight;
    const auto roomOf = [rowRoom](int part) {
        return part >= FirstRowPart ? rowRoom : (part == TotalPart ? 1.5 * Th : 3 * Th);
    };
    // Down to the lowest frame the table is shown in.
    for (double height = Top + Bottom + SmallestFrame(Th); height <= 5000; height += 7.5) {
        SCOPED_TRACE(height);
        std::vector<bool> rowSeen(TableRows, false);
        const TableLayout first = layoutOf(height);
        for (int value = -1; value <= first.scrollMaximum + 1; ++value) {
            SCOPED_TRACE(value);
            const TableLayout layout = layoutOf(height, value);
            ASSERT_EQ(layout.scrollValue, std::clamp(value, 0, layout.scrollMaximum));
            // The title band and the heads are boxes on the frame's lines; TOTAL and the rows
            // keep clear of them, of the top line too where everything scrolls.
            const auto boxed = [](int part) { return part == TitlePart || part == HeadsPart; };
            // The parts that stay are the first ones: the others scroll from the first that does not.
            const int firstScrolled = int(std::count(layout.stays.begin(), layout.stays.end(), true));
            const bool underTopLine = firstScrolled == TitlePart;
            // The scrolled parts that have room to show at all.
            const auto scrollable = [&](int part) {
                if (boxed(part))
                    return layout.scrollTop + roomOf(part) <= layout.frameBottom + 1e-9;
                return layout.scrollTop + (underTopLine ? FrameGap : 0) + roomOf(part)
                       <= layout.frameBottom - FrameGap + 1e-9;
            };
            double below = layout.frameTop;
            int shown = 0, lastShown = -1;
            for (int part = 0; part < TableParts; ++part) {
                const auto top = layout.partTop[size_t(part)];
                if (!top)
                    continue;
                const double room = roomOf(part);
                EXPECT_GE(*top, below - 1e-9) << part;
                EXPECT_LE(*top + room, layout.frameBottom + 1e-9) << part;
                if (!boxed(part)) {
                    EXPECT_GE(*top, layout.frameTop + FrameGap - 1e-9) << part << " clear of the top line";
                    EXPECT_LE(*top + room, layout.frameBottom - FrameGap + 1e-9) << part << " clear of the bottom line";
                }
                // The designed rows stand 280 twips apart: their boxes, 285 high, may touch.
                below = *top + (part >= FirstRowPart ? 280 : room);
                if (layout.stays[size_t(part)]) {
                    EXPECT_EQ(part, shown) << "the parts that stay are the first ones";
                } else {
                    // The parts passed over since the last one shown, or since the first that
                    // scrolls: none with room to show, or as many as the scroll position.
                    int passed = 0;
                    for (int before = std::max(lastShown + 1, firstScrolled); before < part; ++before)
                        passed += scrollable(before) ? 1 : 0;
                    EXPECT_EQ(passed, lastShown >= firstScrolled ? 0 : layout.scrollValue)
                        << "the scrolled parts follow on from the scroll position";
                }
                if (part >= FirstRowPart)
                    rowSeen[size_t(part - FirstRowPart)] = true;
                lastShown = part;
                ++shown;
            }
            EXPECT_GT(shown, 0) << "an empty frame";
            if (!layout.scrolls) {
                EXPECT_EQ(shown, TableParts);
            }
        }
        for (int k = 0; k < TableRows; ++k)
            EXPECT_TRUE(rowSeen[size_t(k)]) << "row " << k + 1;
    }
}

} // namespace
