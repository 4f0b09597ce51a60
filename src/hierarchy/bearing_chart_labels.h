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

// Pixels kept free between a reference-line name and any other text (the boxes of the texts
// hold the faces' own spacing besides).
constexpr int NameGap = 1;

// The segment a reference line is drawn along, from 500 to 10000 RPM.
struct Segment {
    QPointF from, to;
};
Segment zoneSegment(const Scale &scale, const ZoneLine &zone);

// The last column the names of the reference lines, of `sizes` in the order of zoneLines(), take
// where they stand at their lines' ends.
int zoneNamesRight(const Scale &scale, const std::array<QSize, 4> &sizes);

// The home of a limit's value label of `size`: centred on the row of its line and on the column
// ValueRightOffset left of the right edge (half its width rounded down). Where that would reach
// into the column of the names (a narrow chart), it stands right of the names as far as the
// chart has room, so that the names seldom have to make room for it.
QRect valueLabelHome(const Scale &scale, double row, QSize size, int namesRight);

// The rows a limit line (drawn 2 pixels wide across the chart) takes at `row`.
QRect limitLineBand(const Scale &scale, double row);

// The places of the names of the reference lines, in the order of zoneLines(), for names of
// `sizes`. Each wants its top-left corner 5 pixels right of and 5 pixels above its line's end,
// right of every line; it keeps that column, and the names move up or down, as little as they
// can in all, to keep NameGap pixels from one another and from the `taken` rectangles (the
// limit values that show), above the speed axis and in their order from the top. Where the
// chart has room they keep off the `crossing` rectangles (the limit lines) as well. Where there
// is no room at all they stay where they want to be.
std::array<QRect, 4> zoneNamePlaces(const Scale &scale, const std::array<QSize, 4> &sizes,
                                    const QVector<QRect> &taken,
                                    const QVector<QRect> &crossing = {});

} // namespace BearingChart
