// Where the bearing-condition chart writes the names of its reference lines and the values of
// its limit lines, so that no text covers another text or the end of a reference line.
#pragma once

#include "hierarchy/bearing_chart.h"

#include <QFont>
#include <QRect>
#include <QSize>
#include <QVector>
#include <array>

namespace BearingChart {

// The faces the chart writes the reference-line names and the limit labels in.
QFont zoneNameFont();
QFont limitLabelFont();

// Pixels kept free between a reference-line name and any other text.
constexpr int NameGap = 2;

// The home of a limit's value label of `size`: centred on the column ValueRightOffset left of
// the right edge (half its width rounded down) and on the row of its line.
QRect valueLabelHome(const Scale &scale, double row, QSize size);

// The segment a reference line is drawn along, from 500 to 10000 RPM.
struct Segment {
    QPointF from, to;
};
Segment zoneSegment(const Scale &scale, const ZoneLine &zone);

// The places of the names of the reference lines, in the order of zoneLines(), for names of
// `sizes`. Each wants its top-left corner 5 pixels right of and 5 pixels above its line's end,
// right of every line; it keeps that column, and the names move up or down, as little as they
// can in all, to keep NameGap pixels from one another and from the `taken` rectangles (the
// limit labels that show), above the speed axis and in their order from the top. Where there is
// no such room they stay where they want to be.
std::array<QRect, 4> zoneNamePlaces(const Scale &scale, const std::array<QSize, 4> &sizes,
                                    const QVector<QRect> &taken);

} // namespace BearingChart
