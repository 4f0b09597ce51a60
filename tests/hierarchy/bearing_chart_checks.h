// Checks of texts on the bearing-condition chart, shared by the tests of the label places and
// of the chart window.
#pragma once

#include "hierarchy/bearing_chart_labels.h"

#include <QLineF>
#include <QRect>

namespace BearingChartChecks {

// Whether the box comes within half the width of a reference line (3 pixels) of any line: the
// lines are walked in steps of a quarter pixel.
inline bool onAReferenceLine(const BearingChart::Scale &scale, const QRect &box)
{
    const QRectF area = QRectF(box).adjusted(-1.5, -1.5, 1.5, 1.5);
    for (const BearingChart::ZoneLine &zone : BearingChart::zoneLines()) {
        const BearingChart::Segment line = BearingChart::zoneSegment(scale, zone);
        const double length = QLineF(line.from, line.to).length();
        for (double along = 0; along <= length; along += 0.25)
            if (area.contains(line.from + (line.to - line.from) * (along / length)))
                return true;
    }
    return false;
}

// Boxes that touch or overlap: no free pixel between them.
inline bool touch(const QRect &a, const QRect &b) { return a.adjusted(-1, -1, 1, 1).intersects(b); }

} // namespace BearingChartChecks
