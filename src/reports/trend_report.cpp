#include "reports/trend_report.h"

#include "measurements/bearing_condition.h"
#include "platform/print/report_document.h"
#include "platform/vb/vb_color.h"
#include "platform/vb/vbformat.h"
#include "reports/report_header.h"
#include "shared/translation.h"
#include "shared/units.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <tuple>

namespace Reports {

using ModShare::TranslateMessage;

namespace {

constexpr int Numbers = 8, Dates = 6, States = 7;

QString none() { return TranslateMessage(QStringLiteral("(None)"), 168); }

const TrendRecord *at(const QVector<TrendRecord> *records, qint32 count, qint32 position)
{
    if (!records || position < 1 || position > count || position >= records->size())
        return nullptr;
    return &(*records)[position];
}

// The second of a measurement: the overall and the envelope row of one measuring visit carry the
// same date, which a server's date type may round below the second.
qint64 secondOf(double measDate) { return std::llround(measDate * 86400.0); }

// The envelope records by the second they were measured; of two in the same second the later
// position (the newer row) is kept.
QHash<qint64, const TrendRecord *> envelopesByDate(const TrendReportData &trend)
{
    QHash<qint64, const TrendRecord *> byDate;
    for (qint32 i = 1; i <= trend.envelopeCount; ++i)
        if (const TrendRecord *record = at(trend.envelope, trend.envelopeCount, i))
            byDate.insert(secondOf(record->MeasDate), record);
    return byDate;
}

void addPictures(ReportDocument &report, const TrendReportData &trend, double width,
                 const MeasurePicture &picture)
{
    if (!picture)
        return;
    const qint32 counts[] = {trend.overallCount, trend.bearingCount, trend.envelopeCount};
    for (quint8 measure = 1; measure <= 3; ++measure) {
        if (counts[measure - 1] <= 0)
            continue;
        double height = trend.aspect > 0 ? width / trend.aspect : LowestOverallPicture;
        if (measure == 1)
            height = std::max(height, LowestOverallPicture);
        report.addPicture(picture(measure, width, height), width, height);
    }
}

} // namespace

std::optional<QColor> MarkerColour(qint32 markerColour)
{
    if (markerColour == 0)
        return std::nullopt;
    // The warning colour 0x80FF is kept sign-extended from 16 bits; its colour is orange.
    if (markerColour < 0 && markerColour >= -0x8000)
        markerColour &= 0xFFFF;
    return VB::colorFromValue(quint32(markerColour));
}

void BuildTrendReport(ReportDocument &report, const QString &headerRtf,
                      const TrendReportData &trend, const MeasurePicture &picture)
{
    report.StartDoc();
    const double w = report.printableWidth();
    AddHeader(report, headerRtf, TranslateMessage(QStringLiteral("TREND REPORT"), 163));

    report.font() = ReportFont{};
    report.setTextAlign(States);
    report.addParagraph(trend.plant + '\\' + trend.machine + '\\' + trend.point + '\\'
                        + trend.direction);
    report.addParagraph(QString());
    addPictures(report, trend, w, picture);

    const QString status = TranslateMessage(QStringLiteral("Alarm status"), 166);
    ReportTable &table = report.addTable(
        {0.07 * w, 0.24 * w, 0.10 * w, 0.14 * w, 0.10 * w, 0.14 * w, 0.12 * w, 0.13 * w},
        {TranslateMessage(QStringLiteral("Nos"), 164),
         TranslateMessage(QStringLiteral("Measuring date"), 165),
         trend.unitText + ' ' + trend.detectorText, status,
         TranslateMessage(QStringLiteral("BC"), 0) + QStringLiteral(" (gBC)"), status,
         TranslateMessage(QStringLiteral("Envelope"), 160) + QStringLiteral(" (gEN)"), status},
        QColor(200, 200, 250));
    table.setRowCount(trend.overallCount);
    // The bearing-condition values come from the overall rows themselves; the envelope values
    // are rows of their own, which exist for some visits only, so they are paired by date.
    const QHash<qint64, const TrendRecord *> envelopes = envelopesByDate(trend);
    for (qint32 i = 1; i <= trend.overallCount; ++i) {
        const TrendRecord *overall = at(trend.overall, trend.overallCount, i);
        const TrendRecord *bearing = at(trend.bearing, trend.bearingCount, i);
        const TrendRecord *envelope = overall ? envelopes.value(secondOf(overall->MeasDate))
                                              : nullptr;
        QList<ReportCell> &row = table.rows[i - 1];
        const auto cell = [](const QString &text, int code, std::optional<QColor> colour = {}) {
            return ReportCell{text, reportAlignOfCode(code), colour};
        };
        row = {cell(QString::number(i), Numbers)};
        if (overall) {
            row.append(cell(VB::formatDate(overall->MeasDate, QStringLiteral("Medium Date")) + ' '
                                + VB::formatDate(overall->MeasDate, QStringLiteral("Medium Time")),
                            Dates));
            row.append(cell(ModShare::FormatValue(overall->Value, trend.overallMax), Numbers));
            row.append(cell(overall->AlarmText, States, MarkerColour(overall->Colour)));
        } else {
            row << cell({}, Dates) << cell({}, Numbers) << cell({}, States);
        }
        if (bearing && modDatabase::BearingConditionMeasured(bearing->Value))
            row << cell(VB::format(bearing->Value, QStringLiteral("0.000")), Numbers)
                << cell(bearing->AlarmText, States);
        else
            row << cell(none(), Numbers) << cell({}, States);
        if (envelope && envelope->Value >= 0)
            row << cell(VB::format(envelope->Value, QStringLiteral("0.00")), Numbers)
                << cell(envelope->AlarmText, States);
        else
            row << cell(none(), Numbers) << cell({}, States);
    }
    // No export file is set on a report built here, so ending it writes nothing that could fail.
    std::ignore = report.EndDoc();
}

} // namespace Reports
