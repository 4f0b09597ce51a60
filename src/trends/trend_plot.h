// Draws one trend plot (overall, bearing condition or envelope) onto a picture box: alarm
// zones, the trend line with its markers, margins, header, value and time axes and the frame.
#pragma once

#include "trends/trend_plot_geometry.h"

#include <QFont>
#include <QString>
#include <vector>

class PictureBox;

namespace TrendPlot {

// What a plot takes of one measurement.
struct PlotPoint {
    double MeasDate = 0;
    float Value = 0;
    bool Baseline = false;
};

struct PlotColours {
    quint32 trendLine = 0x0000FF;    // ColorTrendRMS
    quint32 trendBack = 0xFFFFFF;    // ColorTrendBack
    quint32 axisBack = 0xFFFFFF;     // ColorAxisBack
    quint32 axisFont = 0x000000;     // ColorAxisFont
    quint32 grid = 0x808080;         // ColorGrid
};

struct PlotInput {
    Measure measure = Overall;
    std::vector<PlotPoint> points;   // oldest first; position i is points[i - 1]
    float range = 0;                 // the value at the top edge
    float largest = 0;               // the largest value, for the automatic range
    Limits limits;
    QString unitText;
    QString detectorText;
    bool showAlarm = true;
    bool showGrid = true;
    PlotColours colours;
    int firstDotWidth = 2;           // TrendDrawWidth
    int lineWidth = 2;               // TrendOverallLineWidth
};

// One measurement as drawn; the window lays its marker control over it.
struct PlotMarker {
    int position = 0;
    double x = 0, y = 0;
    quint32 colour = 0;
    bool inside = false;
    bool baseline = false;
};

struct PlotResult {
    Geometry geometry;
    bool alarmLimitsSet = false;
    bool rangeFixed = false;
    QString automaticRangeText;      // the automatic maximum with its unit, for the range drag
    std::vector<PlotMarker> markers; // the drawn points; negative values of BC and EN are left out
    std::vector<int> datedPositions;
};

// The font that the plot's texts and margins are measured in.
QFont PlotFont();

// Draws the plot of a measure with at least one point onto the box, which it clears first.
PlotResult Draw(PictureBox &box, const PlotInput &input, const TextMetrics &metrics);

// Text sizes in the box's current font.
class PictureTextMetrics : public TextMetrics {
public:
    explicit PictureTextMetrics(const PictureBox &box) : box_(box) {}
    double width(const QString &text) const override;
    double height(const QString &text) const override;

private:
    const PictureBox &box_;
};

} // namespace TrendPlot
