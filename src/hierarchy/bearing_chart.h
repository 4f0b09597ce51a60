// The bearing-condition chart's arithmetic: the logarithmic value (g) and shaft-speed (RPM)
// axes in pixels of the chart surface, their ticks, the speed read off a column, the reference
// lines, which line a click picks up, and which limits the alarm panel hands to the chart.
#pragma once

#include <QColor>
#include <QPointF>
#include <QString>
#include <array>
#include <optional>

namespace BearingChart {

// The value axis runs from 0.02 g on its bottom line up to 50 g on its top tick.
constexpr double LowestValue = 0.02;
constexpr double HighestValue = 50;
// The speed axis starts at 100 RPM on the value axis; the speed line moves with the mouse
// between 500 and 10000 RPM, with the arrow keys read up to 15000 RPM.
constexpr double LowestSpeed = 100;
constexpr double DragSpeedFrom = 500;
constexpr double DragSpeedTo = 10000;
constexpr double KeySpeedTo = 15000;

// Left edge of the plot (the value axis) and the margins around it, in pixels.
constexpr int AxisLeft = 50;
constexpr int RightMargin = 20;
constexpr int TopLine = 50;
// Where the limit and current-value lines start, right of the value axis.
constexpr int LimitLineLeft = 57;
// The name labels of the limit lines stand here; the value labels are centred this far from
// the right edge.
constexpr int NameLeft = 65;
constexpr int ValueRightOffset = 25;
// A line is under the pointer when it is less than this many pixels away.
constexpr double HitDistance = 2;

struct Tick {
    double value;   // g, or RPM
    bool major;
};

// The 34 ticks of the value axis, 0.02 g to 50 g.
const std::array<Tick, 34> &valueTicks();
// The 24 ticks of the speed axis, 100 to 40000 RPM (no 300 or 400).
const std::array<Tick, 24> &speedTicks();

// An integer of pixels as the chart rounds them: to the nearest, a half to the even neighbour.
int roundHalfEven(double value);

// The axes of a surface whose inner width and height are `width` and `height` pixels.
struct Scale {
    int width = 0;
    int height = 0;
    int plotBottom = 0;      // row of 0.02 g
    int decadeHeight = 0;    // pixels of a tenfold of value
    int decadeWidth = 0;     // pixels of a tenfold of speed

    static Scale of(int width, int height);

    // Row of a value in g, column of a speed in RPM, value in g of a row.
    double row(double value) const;
    double column(double speed) const;
    double valueAt(double row) const;
};

// The speed the speed caption shows for the line at column x: among the neighbouring tick
// pairs from 500 RPM up to the pair that ends at `lastSpeed`, the first whose columns enclose x
// gives the speed of its left tick when x is less than `snap` pixels from it, else of its right
// tick when that is as near, else a whole speed between them in proportion; nullopt when no
// pair encloses x.
std::optional<int> speedAt(const Scale &scale, double x, double lastSpeed, double snap);

// A limit or current value is drawn only between the axis ends, both included.
bool onValueAxis(double value);

// A value as the chart hands it back: to two decimals.
double roundedLimit(double value);

// What a press on the chart picks up.
enum class Drag { None = 0, Warning = 22, Danger = 55, Speed = 99 };

// A line of the chart: its column (speed) or row (limits), and whether it is shown.
struct Line {
    double at = 0;
    bool shown = false;
};

// The line that a press at `point` picks up: the speed line by its column, else the danger
// line, else the warning line by their rows, each only while it is shown (a hidden line stands
// at a place that means nothing and is never picked up).
Drag pickedLine(QPointF point, const Line &speed, const Line &danger, const Line &warning);

// The four reference lines, each drawn from 500 to 10000 RPM at `factor` g per RPM.
struct ZoneLine {
    const char *name;
    int message;
    QColor colour;
    double factor;
};
const std::array<ZoneLine, 4> &zoneLines();

// The limits of the panel's warning and danger boxes that go to the chart, and so come back
// from it: a danger above 0 goes, with the warning when that is above 0 and below the danger;
// with no danger, a warning above 0 goes alone. A limit that does not go stays 0 in the chart.
struct GivenLimits {
    double warning = 0;
    double danger = 0;
    bool warningGiven = false;
    bool dangerGiven = false;
};
GivenLimits limitsForChart(double warning, double danger);

} // namespace BearingChart
