// The trend report of a direction: the header design (or the title), the direction's path, a
// picture of each measure that has data and a table of the overall measurements with the
// bearing-condition values of the same rows, the envelope values of the same dates and their
// alarm states.
#pragma once

#include "measurements/trend_data.h"

#include <QImage>
#include <QString>
#include <functional>

class ReportDocument;

namespace Reports {

// What the report shows of a trend window.
struct TrendReportData {
    QString plant, machine, point, direction;
    const QVector<TrendRecord> *overall = nullptr;   // positions 1 to the count, 1 the oldest
    qint32 overallCount = 0;
    const QVector<TrendRecord> *bearing = nullptr;
    qint32 bearingCount = 0;
    const QVector<TrendRecord> *envelope = nullptr;
    qint32 envelopeCount = 0;
    float overallMax = 0;
    QString unitText, detectorText;
    // The window's inner width divided by its height: the pictures keep its proportions.
    double aspect = 0;
};

// Draws measure 1 (overall), 2 (bearing condition) or 3 (envelope) in a picture of the size
// given in twips.
using MeasurePicture = std::function<QImage(quint8 measure, double widthTwips, double heightTwips)>;

// The lowest the overall picture may be, in twips.
constexpr double LowestOverallPicture = 3600;

// The table cell colour of an alarm marker colour; none for "no limit".
std::optional<QColor> MarkerColour(qint32 markerColour);

// Builds the report into `report` (started afresh and ended) under the filled header design.
void BuildTrendReport(ReportDocument &report, const QString &headerRtf,
                      const TrendReportData &trend, const MeasurePicture &picture);

} // namespace Reports
