/*
 * Maps bearing-condition values and shaft speeds to chart pixels on two log10 axes, and back.
 * Scale::of derives the bottom row and the pixels per decade from the surface size. row, column
 * and valueAt convert with those figures, and speedAt turns a column back into a whole RPM by
 * interpolating between speed ticks. The tick tables, zone lines and limit rules feed the drawing
 * and the drag handling.
 */
#include "hierarchy/bearing_chart.h"

#include <cmath>

namespace BearingChart {

namespace {

// The plot spans 4.4 tenfolds of value above its bottom and 2.6 tenfolds of speed.
constexpr double ValueDecades = 4.4;
constexpr double SpeedDecades = 2.6;

} // namespace

const std::array<Tick, 34> &valueTicks()
{
    static const std::array<Tick, 34> ticks = {{
        {0.02, true}, {0.03, false}, {0.04, false}, {0.05, true}, {0.06, false}, {0.07, false},
        {0.08, false}, {0.09, false}, {0.1, true},   {0.15, false}, {0.2, true},  {0.3, false},
        {0.4, false},  {0.5, true},  {0.6, false},  {0.7, false},  {0.8, false}, {0.9, false},
        {1, true},     {1.5, false}, {2, true},     {3, false},    {4, false},   {5, true},
        {6, false},    {7, false},   {8, false},    {9, false},    {10, true},   {15, false},
        {20, true},    {30, false},  {40, false},   {50, true},
    }};
    return ticks;
}

const std::array<Tick, 24> &speedTicks()
{
    static const std::array<Tick, 24> ticks = {{
        {100, true},   {200, true},   {500, true},   {600, false},  {700, false},
        {800, false},  {900, false},  {1000, true},  {1500, false}, {2000, true},
        {2500, false}, {3000, false}, {3500, false}, {4000, false}, {4500, false},
        {5000, true},  {6000, false}, {7000, false}, {8000, false}, {9000, false},
        {10000, true}, {15000, false}, {20000, true}, {40000, true},
    }};
    return ticks;
}

int roundHalfEven(double value)
{
    const double down = std::floor(value);
    const double rest = value - down;
    // Example: 2.5 gives 2, 3.5 gives 4 and 2.7 gives 3; fmod tests whether the lower neighbour is
    // odd.
    if (rest > 0.5 || (rest == 0.5 && std::fmod(down, 2.0) != 0))
        return int(down) + 1;
    return int(down);
}

Scale Scale::of(int width, int height)
{
    Scale scale;
    scale.width = width;
    scale.height = height;
    scale.plotBottom = height - 50;
    // The outer height of the surface is its inner height and the two frames of 2 pixels.
    scale.decadeHeight = roundHalfEven((height + 4 - 100) / ValueDecades);
    // Example: a width of 590 gives 520 / 2.6 = 200 pixels per decade of speed.
    scale.decadeWidth = roundHalfEven((width - 70) / SpeedDecades);
    return scale;
}

double Scale::row(double value) const
{
    // Example: with plotBottom 250 and 46 pixels per decade, 0.2 g is one decade up, at row 204.
    return plotBottom - std::log10(value / LowestValue) * decadeHeight;
}

double Scale::column(double speed) const
{
    return AxisLeft + std::log10(speed / LowestSpeed) * decadeWidth;
}

double Scale::valueAt(double y) const
{
    if (decadeHeight == 0)
        return LowestValue;
    return LowestValue * std::pow(10.0, (plotBottom - y) / decadeHeight);
}

std::optional<int> speedAt(const Scale &scale, double x, double lastSpeed, double snap)
{
    const auto &ticks = speedTicks();
    for (size_t i = 0; i + 1 < ticks.size(); ++i) {
        const double left = ticks[i].value;
        const double right = ticks[i + 1].value;
        if (left < DragSpeedFrom)
            continue;
        // The search stops at the first pair whose right tick exceeds lastSpeed; with 10000 the
        // last pair tried is 9000 to 10000.
        if (right > lastSpeed)
            break;
        const double xLeft = scale.column(left);
        const double xRight = scale.column(right);
        if (x < xLeft || x > xRight)
            continue;
        if (std::abs(x - xLeft) < snap)
            return int(left);
        if (std::abs(x - xRight) < snap)
            return int(right);
        // Both terms are whole numbers before the whole-number division.
        const int share = roundHalfEven((right - left) * (x - xLeft));
        const int span = roundHalfEven(xRight - xLeft);
        // A pair with no width, on a surface too narrow, returns its left tick instead of dividing
        // by zero.
        if (span <= 0)
            return int(left);
        return int(left) + share / span;
    }
    return std::nullopt;
}

bool onValueAxis(double value) { return value >= LowestValue && value <= HighestValue; }

double roundedLimit(double value)
{
    // Half a hundredth goes away from zero, as the two-decimal text of the value shows it.
    return std::round(value * 100.0) / 100.0;
}

Drag pickedLine(QPointF point, const Line &speed, const Line &danger, const Line &warning)
{
    if (speed.shown && std::abs(point.x() - speed.at) < HitDistance)
        return Drag::Speed;
    if (danger.shown && std::abs(point.y() - danger.at) < HitDistance)
        return Drag::Danger;
    if (warning.shown && std::abs(point.y() - warning.at) < HitDistance)
        return Drag::Warning;
    return Drag::None;
}

const std::array<ZoneLine, 4> &zoneLines()
{
    static const std::array<ZoneLine, 4> lines = {{
        {"Good", 172, QColor(0, 128, 0), 0.0002},
        {"Acceptable", 173, QColor(0, 128, 128), 0.0004},
        {"Fair", 174, QColor(128, 0, 0), 0.001},
        {"Replace", 175, QColor(255, 0, 0), 0.003},
    }};
    return lines;
}

GivenLimits limitsForChart(double warning, double danger)
{
    GivenLimits given;
    if (danger > 0) {
        given.danger = danger;
        given.dangerGiven = true;
        // A warning at or above the danger is not handed over, so the chart never gets a warning
        // line at or above the danger line.
        if (warning > 0 && warning < danger) {
            given.warning = warning;
            given.warningGiven = true;
        }
    } else if (warning > 0) {
        given.warning = warning;
        given.warningGiven = true;
    }
    return given;
}

} // namespace BearingChart
