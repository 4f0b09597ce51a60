/*
 * Builds the printed trend report of a manual-entry point into a ReportDocument. It restarts the
 * document and adds the header and title, the point's path, its range and the limits that are set,
 * the graph the caller's callback draws at the printable width, and a four-column table of the
 * listed values with their dates, values and alarm texts, then ends the document. Each row's alarm
 * text and colour come from the trend plot's GetAlarmTXT and CheckAlarm, the same helpers that
 * give the graph's markers their colour.
 */
#include "manualentry/me_trend_report.h"

#include "manualentry/me_trend_plot.h"
#include "platform/print/report_document.h"
#include "platform/vb/vbformat.h"
#include "reports/report_header.h"
#include "reports/trend_report.h"
#include "shared/translation.h"

#include <QLocale>
#include <tuple>

namespace Reports {

using ModShare::TranslateMessage;

namespace {

// Alignment codes handed to setTextAlign and reportAlignOfCode: the limit lines use the date
// alignment, the path line the state alignment, and the table uses all three.
constexpr int Numbers = 8, Dates = 6, States = 7;

} // namespace

QString LocaleNumber(float value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Seven significant digits in 'g' form with the locale's decimal separator, e.g. 12.5 gives
    // "12.5" and 1234567 gives "1234567" with no group separator.
    return locale.toString(double(value), 'g', 7);
}

void BuildMETrendReport(ReportDocument &report, const QString &headerRtf,
                        const METrendReportData &data, const GraphPicture &graph)
{
    const modManualEntry::METrend &trend = data.trend;
    report.StartDoc();
    const double w = report.printableWidth();
    AddHeader(report, headerRtf, TranslateMessage(QStringLiteral("TREND REPORT"), 163));

    report.font() = ReportFont{};
    report.setTextAlign(States);
    report.addParagraph(data.plant + '\\' + data.machine + '\\' + data.point);
    const auto limitLine = [&](const char *english, int number, float value) {
        report.setTextAlign(Dates);
        report.addParagraph(TranslateMessage(QString::fromLatin1(english), number)
                            + QStringLiteral(": ") + LocaleNumber(value) + ' ' + trend.UnitStr);
    };
    limitLine("RangeHI", 300, trend.RangeHI);
    limitLine("RangeLO", 301, trend.RangeLO);
    // A limit stored as 0 is taken as unset and prints no line, while the two range lines are
    // printed unconditionally.
    if (trend.limits.DangerHI != 0)
        limitLine("DangerHI", 302, trend.limits.DangerHI);
    if (trend.limits.AlertHI != 0)
        limitLine("AlertHI", 303, trend.limits.AlertHI);
    if (trend.limits.AlertLO != 0)
        limitLine("AlertLO", 304, trend.limits.AlertLO);
    if (trend.limits.DangerLO != 0)
        limitLine("DangerLO", 305, trend.limits.DangerLO);
    report.addParagraph(QString());

    // The picture keeps the window's proportions: an aspect of 1.5 on a printable width of 9000
    // gives a height of 6000; without a known aspect the height is LowestOverallPicture.
    const double h = data.aspect > 0 ? w / data.aspect : LowestOverallPicture;
    // Without a callback no picture is added, and the table follows the blank paragraph directly.
    if (graph)
        report.addPicture(graph(w, h), w, h);

    report.addParagraph(QString());
    report.font().size = 9;
    ReportTable &table = report.addTable(
        {w * 0.1, w * 0.3, w * 0.3, w * 0.3},
        {TranslateMessage(QStringLiteral("Nos"), 164),
         TranslateMessage(QStringLiteral("Measuring date"), 165),
         TranslateMessage(QStringLiteral("Value"), 359),
         TranslateMessage(QStringLiteral("Alarm status"), 166)},
        QColor(200, 200, 250));
    // data.count may ask for more rows than the trend holds, so only existing values are listed,
    // in the trend's order, numbered from 1.
    const int count = std::min<int>(data.count, int(trend.values.size()));
    table.setRowCount(count);
    for (int i = 0; i < count; ++i) {
        const modManualEntry::MEValueRecord &value = trend.values[i];
        // A value beyond the codes list is given code 0, so its text and colour are whatever
        // GetAlarmTXT and CheckAlarm return for 0.
        const quint8 code = i < trend.codes.size() ? trend.codes[i] : 0;
        table.rows[i] = {
            ReportCell{QString::number(i + 1), reportAlignOfCode(Numbers), {}},
            ReportCell{VB::formatDate(value.MeasDate, QStringLiteral("Medium Date")) + ' '
                           + VB::formatDate(value.MeasDate, QStringLiteral("Medium Time")),
                       reportAlignOfCode(Dates), {}},
            ReportCell{VB::format(value.Value, data.valueFormat) + ' ' + trend.UnitStr,
                       reportAlignOfCode(Numbers), {}},
            ReportCell{METrendPlot::GetAlarmTXT(code), reportAlignOfCode(States),
                       MarkerColour(qint32(METrendPlot::CheckAlarm(code)))}};
    }
    // No export file is set on a report built here, so ending it writes nothing that could fail.
    std::ignore = report.EndDoc();
}

} // namespace Reports
