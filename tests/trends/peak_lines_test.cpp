/*
 * Tests turning a stored spectrum into the table's strongest five lines and formatting those lines
 * as text. TableEntries reads two layouts: a scanned spectrum of 101, 200 or 400 lines, where
 * peaks between lines are interpolated, and ten amplitude and frequency pairs, which are sorted.
 * Amplitudes are scaled by alarm unit, detector and the saved Unit setting. FormatRow chooses its
 * decimals from a range and the share from a total.
 */
#include "trends/peak_lines.h"

#include "platform/system/settings.h"
#include "support/locale_guard.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>

using TrendSpectrum::LineEntry;
using TrendSpectrum::StoredSpectrum;

namespace {

// A scanned spectrum as the reader gives it: elements 0 to noLines + 5, the given elements set.
StoredSpectrum longSpectrum(int noLines, float bandWidth, std::initializer_list<std::pair<int, float>> set)
{
    StoredSpectrum s{bandWidth, noLines, std::vector<float>(size_t(noLines) + 6, 0.0f)};
    for (const auto &[index, value] : set)
        s.amplitudes[size_t(index)] = value;
    return s;
}

StoredSpectrum pairSpectrum(std::initializer_list<std::pair<float, float>> pairs)
{
    // Twenty values behind element 0: pair i puts its amplitude at 2i − 1 and its frequency at 2i,
    // so the second pair lands at 3 and 4.
    StoredSpectrum s{1, 20, std::vector<float>(26, 0.0f)};
    int i = 1;
    for (const auto &[a, f] : pairs) {
        s.amplitudes[size_t(2 * i - 1)] = a;
        s.amplitudes[size_t(2 * i)] = f;
        ++i;
    }
    return s;
}

// With alarm unit 1 and detector 50, amplitudes come back unscaled, as the first display case (10
// stays 10) shows.
constexpr int Velocity = 1, Rms = 50;

TEST(SpectrumLines, ScannedSpectrumPeaks)
{
    const struct {
        const char *name;
        StoredSpectrum spectrum;
        float amplitude, frequency;
    } cases[] = {
        // A tone centred on one line: its neighbours stand at half its height.
        {"centred on an odd line", longSpectrum(101, 1, {{6, 0.5f}, {7, 1}, {8, 0.5f}}), 1, 7},
        // Half-way between two lines: the amplitude is restored by the window's gain.
        {"half-way", longSpectrum(101, 1, {{6, 0.5f}, {7, 1}, {8, 1}}), 1.1781f, 7.5f},
        // A tone on an even line is found there too.
        {"centred on an even line", longSpectrum(101, 1, {{9, 50}, {10, 100}, {11, 50}}), 100, 10},
        // Line k stands at k times the line spacing.
        {"line spacing", longSpectrum(400, 2.5f, {{39, 1}, {40, 4}, {41, 2}}), 4, 100},
    };
    for (const auto &c : cases) {
        const auto entries = TrendSpectrum::TableEntries(c.spectrum, Velocity, Rms, true);
        EXPECT_NEAR(entries[0].amplitude, c.amplitude, 1e-4) << c.name;
        EXPECT_NEAR(entries[0].frequency, c.frequency, 1e-4) << c.name;
    }
}

TEST(SpectrumLines, PeakBetweenLinesLeansTowardsTheLargerNeighbour)
{
    // The left neighbour is the larger one: the true frequency lies left of the peak line.
    auto entries = TrendSpectrum::TableEntries(longSpectrum(101, 2, {{19, 1}, {20, 1}, {21, 0.5f}}),
                                               Velocity, Rms, true);
    EXPECT_NEAR(entries[0].frequency, 2 * 19.5f, 1e-4);
    EXPECT_NEAR(entries[0].amplitude, 1.1781f, 1e-4);
}

TEST(SpectrumLines, StrongestFiveInFallingOrder)
{
    auto spectrum = longSpectrum(200, 1, {{10, 0.5f}, {11, 1}, {12, 0.5f},
                                          {30, 1.5f}, {31, 3}, {32, 1.5f},
                                          {50, 1}, {51, 2}, {52, 1},
                                          {70, 2}, {71, 4}, {72, 2}});
    const auto entries = TrendSpectrum::TableEntries(spectrum, Velocity, Rms, true);
    const float expected[][2] = {{4, 71}, {3, 31}, {2, 51}, {1, 11}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(entries[size_t(i)].amplitude, expected[i][0], 1e-4) << i;
        EXPECT_NEAR(entries[size_t(i)].frequency, expected[i][1], 1e-4) << i;
    }
    // Only four tones exist, so the fifth row holds a near-zero value; zero lines become 1e-18
    // rather than 0, as the next test shows.
    EXPECT_LT(entries[4].amplitude, 1e-12);
}

TEST(SpectrumLines, ZeroLinesComeBackAsTinyValues)
{
    std::vector<float> lines(106, 0.0f), frequencies, values;
    TrendSpectrum::SpectrumGetOrderValori(5, lines, 1, 2, 0, frequencies, values);
    // Element 3, a zero line, comes back as 1e-18, while element 0 is left at 0; the outputs are
    // sized like the input.
    EXPECT_EQ(lines[3], 1e-18f);
    EXPECT_EQ(lines[0], 0.0f);
    EXPECT_EQ(values.size(), lines.size());
    EXPECT_EQ(frequencies.size(), lines.size());
}

TEST(SpectrumLines, LongSpectrumUnitsAndDetectors)
{
    const auto spectrum = longSpectrum(101, 1, {{6, 0.5f}, {7, 1}, {8, 0.5f}});
    // Detector 51 scales by √2, as detector 1 does in the display cases.
    EXPECT_NEAR(TrendSpectrum::TableEntries(spectrum, Velocity, 51, true)[0].amplitude, 1.41421f, 1e-4);
    // Detector 0 with false gives the unscaled amplitude divided by 25.4, the same factor the Unit
    // setting "1" applies below.
    EXPECT_NEAR(TrendSpectrum::TableEntries(spectrum, Velocity, 0, false)[0].amplitude, 1 / 25.4f, 1e-5);
    // An alarm unit without a display unit: every line is 0, the first row keeps index 1.
    const auto none = TrendSpectrum::TableEntries(spectrum, 7, Rms, true);
    EXPECT_EQ(none[0].amplitude, 0.0f);
    EXPECT_EQ(none[0].frequency, 1.0f);
}

TEST(SpectrumLines, OtherLengthsGiveNoLines)
{
    // Element 3 is set to 5, so these lengths give zero rows even when the data is not empty.
    for (int noLines : {0, 19, 50, 100}) {
        const auto entries = TrendSpectrum::TableEntries(longSpectrum(noLines, 1, {{3, 5}}), Velocity, Rms, true);
        for (const LineEntry &e : entries) {
            EXPECT_EQ(e.amplitude, 0.0f) << noLines;
            EXPECT_EQ(e.frequency, 0.0f) << noLines;
        }
    }
}

TEST(SpectrumLines, TenPairsSortedStrongestFirst)
{
    // The pair with amplitude 0 drops out; the other two are sorted by amplitude, and the rows
    // left over are 0.
    auto entries = TrendSpectrum::TableEntries(pairSpectrum({{2, 25}, {0, 50}, {3, 100}}), Velocity, Rms, true);
    EXPECT_FLOAT_EQ(entries[0].amplitude, 3);
    EXPECT_FLOAT_EQ(entries[0].frequency, 100);
    EXPECT_FLOAT_EQ(entries[1].amplitude, 2);
    EXPECT_FLOAT_EQ(entries[1].frequency, 25);
    for (size_t i = 2; i < entries.size(); ++i)
        EXPECT_EQ(entries[i].amplitude, 0.0f) << i;

    entries = TrendSpectrum::TableEntries(
        pairSpectrum({{1, 10}, {1, 20}, {1, 30}, {1, 40}, {1, 50}, {1, 60}, {9, 70}}), Velocity, Rms, true);
    EXPECT_FLOAT_EQ(entries[0].amplitude, 9);
    EXPECT_FLOAT_EQ(entries[0].frequency, 70);
}

TEST(SpectrumLines, TenPairsConvertedForDisplay)
{
    const auto pairs = pairSpectrum({{10, 100}});
    const struct { int alarmUnit, detector; const char *unit; float amplitude; } cases[] = {
        {1, 50, "0", 10}, {0, 1, "0", 14.1421356f}, {1, 2, "0", 28.2842712f},
        {1, 0, "1", 10 / 25.4f}, {3, 0, "0", 10 * 100 / 1560.71f},
        {2, 0, "0", 10 * 159.155f / 100}, {2, 0, "1", 10 * 159.155f / 100 / 25.4f},
        {9, 0, "0", 0},
    };
    for (const auto &c : cases) {
        // TableEntries reads the Unit setting, so it is saved before each call; with "1",
        // amplitudes are divided by 25.4.
        Settings::SaveSetting("Tavrel", "Settings", "Unit", c.unit);
        EXPECT_NEAR(TrendSpectrum::TableEntries(pairs, c.alarmUnit, c.detector, true)[0].amplitude,
                    c.amplitude, 1e-4) << c.alarmUnit << " " << c.detector << " " << c.unit;
    }
}

// The English locale gives a comma as the thousands separator, as in "6,000.0".
class SpectrumRowText : public EnglishLocaleTest {};

TEST_F(SpectrumRowText, RowsOfTheTable)
{
    const struct {
        LineEntry entry;
        float total, range;
        bool hz;
        const char *amplitude, *frequency, *share;
    } cases[] = {
        {{3, 100}, 5, 5, true, "3.000", "100.00", "36.0"},
        {{2, 25}, 5, 5, true, "2.000", "25.00", "16.0"},
        {{3, 100}, 5, 5, false, "3.000", "6,000.0", "36.0"},
        {{2, 25}, 5, 5, false, "2.000", "1,500.0", "16.0"},
        {{0, 0}, 5, 10, true, "0.00", "0.00", "0.0"},
        // The share of a measurement without a total is undefined: shown empty.
        {{1, 7}, 0, 1, true, "1.0000", "7.00", ""},
        // Over-long texts are shown empty, the rest of the row stays.
        {{1e12f, 7}, 1e-6f, 0.001f, true, "", "7.00", ""},
    };
    for (const auto &c : cases) {
        // The share is the squared ratio to the total: 3 over 5 gives 9/25, which is 36.0. With hz
        // false, the frequency is multiplied by 60, so 100 becomes 6,000.0. The range sets the
        // amplitude's decimals: 5 gives three, 10 gives two and 1 gives four.
        const auto row = TrendSpectrum::FormatRow(c.entry, c.total, c.range, c.hz);
        EXPECT_EQ(row.amplitude, QString::fromLatin1(c.amplitude)) << c.entry.amplitude;
        EXPECT_EQ(row.frequency, QString::fromLatin1(c.frequency)) << c.entry.frequency;
        EXPECT_EQ(row.share, QString::fromLatin1(c.share)) << c.entry.amplitude;
    }
}

} // namespace
