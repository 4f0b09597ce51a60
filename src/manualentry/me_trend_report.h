// The trend report of a manual-entry point: the header design (or the title), the point's path,
// its range and limits, the graph and a table of the values, newest first, with their alarm
// states.
#pragma once

#include "manualentry/me_alarm.h"

#include <QImage>
#include <QString>
#include <functional>

class ReportDocument;

namespace Reports {

struct METrendReportData {
    QString plant, machine, point;
    modManualEntry::METrend trend;
    int count = 0;              // how many values of the trend are listed
    QString valueFormat;        // the number format of the values
    double aspect = 0;          // the window's inner width divided by its height
};

// Draws the graph in a picture of the size given in twips.
using GraphPicture = std::function<QImage(double widthTwips, double heightTwips)>;

// A single-precision number as the user's locale writes it, without grouping.
QString LocaleNumber(float value);

// Builds the report into `report` (started afresh and ended) under the filled header design.
void BuildMETrendReport(ReportDocument &report, const QString &headerRtf,
                        const METrendReportData &data, const GraphPicture &graph);

} // namespace Reports
