/*
 * Builds the report of one transfer. TransferSelection picks the transfer's overall measurements
 * and manual-entry values in tree order. For each selected row, BuildTransferReport reads either a
 * vibration direction's trend (directionRow) or a temperature or speed point through the
 * PointTransferReader (pointRow). Each becomes eight column texts with three alarm colours, and
 * PassesAlarmFilter decides whether it enters the table. A row that fails to read throws through
 * notRead, so no partial report comes out. The global AbortFlag is cleared at the start and
 * checked after every row.
 */
#include "reports/transfer_report.h"

#include "measurements/alarm_limits.h"
#include "measurements/bearing_condition.h"
#include "measurements/direction_info.h"
#include "measurements/measurement_storage.h"
#include "measurements/trend_data.h"
#include "platform/sql/connection.h"
#include "platform/print/report_document.h"
#include "platform/vb/vbformat.h"
#include "reports/report_header.h"
#include "shared/globals.h"
#include "shared/translation.h"
#include "shared/units.h"

#include <QCoreApplication>
#include <cmath>
#include <stdexcept>
#include <tuple>

namespace modPrint {

using ModShare::TranslateMessage;

namespace {

// Dates are doubles, and this tolerance lets two dates that differ only by rounding count as the
// same date.
constexpr double DateWindow = 1e-10;

bool sameDate(double a, double b) { return std::abs(a - b) <= DateWindow; }

QString none() { return TranslateMessage(QStringLiteral("(none)"), 168); }

// The value columns (2, 4, 6) start as "(none)" and the alarm columns (3, 5, 7) start empty, so a
// value that is never found still shows something in the row.
QStringList startFields(int number, const QString &location)
{
    return {QString::number(number), location, none(), QString(), none(), QString(), none(),
            QString()};
}

// The record of the transfer that belongs to the selected row: the one measured at the row's
// own date, else the first of the transfer.
const TrendRecord *recordOf(const QVector<TrendRecord> &records, qint32 count, double transDate,
                            double measDate)
{
    // Records are read from position 1 up to the count, and never past the vector's end.
    const TrendRecord *first = nullptr;
    for (qint32 i = 1; i <= count && i < records.size(); ++i) {
        const TrendRecord &record = records[i];
        if (!sameDate(record.TransDate, transDate))
            continue;
        // Example: positions 1 and 2 both carry transDate and position 2 carries measDate, so
        // position 2 is returned. Had no position matched measDate, position 1 (the first of the
        // transfer) would be returned.
        if (sameDate(record.MeasDate, measDate))
            return &record;
        if (!first)
            first = &record;
    }
    return first;
}

// A row that could not be read ends the report, saying why: a report that left it out would be
// taken for the whole transfer.
[[noreturn]] void notRead(const QString &why)
{
    throw std::runtime_error(
        (why.isEmpty() ? QStringLiteral("A row of the transfer could not be read.") : why)
            .toStdString());
}

// The row of a direction; nullopt when the direction is gone or holds no measurement the trend
// reads (a unit it does not show).
std::optional<TransferReportRow> directionRow(Connection &connection, qint32 directionId,
                                              double transDate, double measDate, bool metric,
                                              int number)
{
    QString why;
    // A direction that is gone leaves `why` empty and is skipped. A filled `why` means a read
    // failure, which ends the whole report.
    const auto info = modDatabase::GetDirectionInfo(connection, directionId, &why);
    if (!info && !why.isEmpty())
        notRead(why);
    if (!info)
        return std::nullopt;
    TrendData trend;
    // The same rule holds here: a trend with nothing to show returns nullopt, and a failed read
    // throws.
    if (!modDatabase::ReadTrendData(connection, directionId, metric, trend, &why)) {
        if (!why.isEmpty())
            notRead(why);
        return std::nullopt;
    }
    TransferReportRow row;
    // The location is plant, machine, point and direction joined by backslashes.
    row.fields = startFields(number, info->plantName + '\\' + info->machineName + '\\'
                                         + info->pointName + '\\' + info->directionName);
    if (const TrendRecord *overall =
            recordOf(trend.OverallTrend, trend.OverallCount, transDate, measDate)) {
        row.fields[2] = ModShare::FormatValue(overall->Value, trend.OverallMax) + ' '
                        + trend.DetectorName + ' ' + trend.UnitName;
        row.fields[3] = overall->AlarmText;
        row.colours[0] = overall->Colour;
        // The bearing-condition trend runs parallel to the overall trend, so the overall record's
        // position selects its bearing record. That position must also lie within BCCount and the
        // BC vector.
        const qsizetype index = overall - trend.OverallTrend.constData();
        if (index < trend.BCTrend.size() && index <= trend.BCCount) {
            const TrendRecord &bearing = trend.BCTrend[index];
            // An unmeasured bearing condition leaves the "(none)" placeholder and colour 0 in
            // place.
            if (modDatabase::BearingConditionMeasured(bearing.Value)) {
                row.fields[4] = VB::format(bearing.Value, QStringLiteral("0.000")) + QStringLiteral(" g");
                row.fields[5] = bearing.AlarmText;
                row.colours[1] = bearing.Colour;
            }
        }
    }
    // A negative envelope value counts as no measurement, so columns 6 and 7 keep their
    // placeholders.
    if (const TrendRecord *envelope =
            recordOf(trend.EnvelopeTrend, trend.EnvelopeCount, transDate, measDate);
        envelope && envelope->Value >= 0) {
        row.fields[6] = VB::format(envelope->Value, QStringLiteral("0.000")) + QStringLiteral(" gE");
        row.fields[7] = envelope->AlarmText;
        row.colours[2] = envelope->Colour;
    }
    return row;
}

bool unitFits(const QString &kind, const QString &unit)
{
    // Kind "2" accepts a unit whose second character is C or F. Any other kind accepts only Hz or
    // RPM.
    if (kind == QLatin1String("2"))
        return unit.mid(1, 1) == QLatin1String("C") || unit.mid(1, 1) == QLatin1String("F");
    return unit == QLatin1String("Hz") || unit == QLatin1String("RPM");
}

// The row of a temperature or speed point; nullopt when the point is gone or has no value of the
// transfer.
std::optional<TransferReportRow> pointRow(Connection &connection, PointTransferReader &points,
                                          qint32 pointId, const QString &kind, double transDate,
                                          double measDate, int number)
{
    const std::optional<PointTransferValues> read = points.read(connection, pointId, transDate);
    // A reader that cannot read the point throws with the connection's reason. An empty value list
    // means the point has nothing in this transfer.
    if (!read)
        notRead(connection.lastError());
    if (read->values.isEmpty())
        return std::nullopt;
    // The value measured at the row's own date; the newest of the transfer when none is.
    qsizetype index = 0;
    // Index 0 is the fallback. The values come newest first, so it is the transfer's newest value.
    for (qsizetype i = 0; i < read->values.size(); ++i)
        if (sameDate(read->values[i].measDate, measDate)) {
            index = i;
            break;
        }
    TransferReportRow row;
    row.fields = startFields(number, read->path);
    // A unit that does not fit the kind leaves the level as "(none)", but the alarm state is still
    // filled in below.
    if (unitFits(kind, read->unit))
        row.fields[2] = ModShare::FormatValue(read->values[index].value, read->range) + ' '
                        + read->unit;
    switch (read->values[index].alarmLevel) {
    // Ok sets no colour, so such a row passes only the AllMeasurements filter.
    case LevelOk:
        row.fields[3] = TranslateMessage(QStringLiteral("Ok"), 91);
        break;
    case LevelWarning:
        row.fields[3] = TranslateMessage(QStringLiteral("Warning"), 132);
        row.colours[0] = modDatabase::AlarmColourWarning;
        break;
    case LevelDanger:
        row.fields[3] = TranslateMessage(QStringLiteral("Danger"), 133);
        row.colours[0] = modDatabase::AlarmColourDanger;
        break;
    default: row.fields[3] = none(); break;
    }
    // Points have no bearing or envelope values, so a blank replaces the "(none)" placeholders in
    // those columns.
    for (int column = 4; column < 8; ++column)
        row.fields[column] = QStringLiteral(" ");
    return row;
}

} // namespace

bool PassesAlarmFilter(int filter, const std::array<qint32, 3> &colours)
{
    // True when any of the three columns (overall, bearing, envelope) carries the colour.
    const auto any = [&colours](qint32 colour) {
        return std::find(colours.begin(), colours.end(), colour) != colours.end();
    };
    switch (filter) {
    case AllMeasurements: return true;
    case AboveWarning:
        return any(modDatabase::AlarmColourWarning) || any(modDatabase::AlarmColourDanger);
    case AboveDanger: return any(modDatabase::AlarmColourDanger);
    // A filter value outside the enum lists no row.
    default: return false;
    }
}

QString TransferSelection(double transDate)
{
    // The same date window is used in both halves of the union, as HideTransferInReport uses it,
    // so the report and the erase select the same rows.
    const QString window = modDatabase::DateWindowCondition(QStringLiteral("TransDate"), transDate);
    // Column 0 (FlagKey) is the kind the builder switches on. The manual-entry half repeats
    // PointID in the direction column and Point.TreeOrder in the last column, so the two halves
    // line up column by column.
    return QStringLiteral(
               " SELECT Point.FlagKey,  Point.PointID, Direction.DirectionID, Data.TransDate, "
               "Data.MeasDate , Data.FlagByte, Plant.TreeOrder, Plant.PlantID, Machine.TreeOrder, "
               "Machine.MachineID, Point.TreeOrder, Direction.TreeOrder"
               " FROM (Plant INNER JOIN (Machine INNER JOIN Point ON Machine.MachineID = "
               "Point.MachineID) ON Plant.PlantID = Machine.PlantID) INNER JOIN (Direction INNER "
               "JOIN Data ON Direction.DirectionID = Data.DirectionID) ON Point.PointID = "
               "Direction.PointID"
               " WHERE ")
           + window
           + QStringLiteral(
               " AND Data.Flagbyte=0 "
               " Union"
               " SELECT Point.FlagKey,  Point.PointID , Point.PointID, meData.TransDate, "
               "meData.MeasDate , meData.FlagByte, Plant.TreeOrder, Plant.PlantID, "
               "Machine.TreeOrder, Machine.MachineID, Point.TreeOrder,  Point.TreeOrder"
               " FROM (Plant INNER JOIN (Machine INNER JOIN Point ON Machine.MachineID = "
               "Point.MachineID) ON Plant.PlantID = Machine.PlantID) INNER JOIN MEData ON "
               "Point.PointID = MEData.PointID"
               " WHERE ")
           + window
           + QStringLiteral(" ORDER BY Plant.TreeOrder, Plant.PlantID, Machine.TreeOrder, "
                            "Machine.MachineID, Point.TreeOrder,  Direction.TreeOrder");
}

bool BuildTransferReport(ReportDocument &report, Connection &connection, int filter,
                         double transDate, PointTransferReader &points,
                         const TransferProgress &progress)
{
    // Clearing the flag first keeps an abort from an earlier report from ending this one at its
    // first row.
    globals().AbortFlag = false;
    const auto selection = connection.query(TransferSelection(transDate));
    if (!selection)
        throw std::runtime_error(connection.lastError().toStdString());
    // An empty transfer returns before StartDoc, so the document is left untouched.
    if (selection->isEmpty())
        return false;

    // A design the registry could not give, or whose data could not be read, makes no report.
    const QString header = Reports::MachineHeader(Reports::TransferDesign, 0);
    report.StartDoc();
    const double w = report.printableWidth();
    Reports::AddHeader(report, header, TranslateMessage(QStringLiteral("TRANSFER REPORT"), 61),
                       QStringLiteral("Arial"));
    // This resets the font after AddHeader may have left the title's blue 20-point font set.
    report.font() = ReportFont{};
    report.setTextAlign(7);
    report.addParagraph(TranslateMessage(QStringLiteral("Transferred measurements"), 371)
                        + QStringLiteral(" : ")
                        + VB::formatDate(transDate, QStringLiteral("Long Date")) + ' '
                        + VB::formatDate(transDate, QStringLiteral("Medium Time")));
    report.addParagraph(QString());

    const bool metric = ModShare::MetricUnits();
    ReportTable &table = report.addTable(
        {0.07 * w, 0.5 * w, 0.2 * w, 0.15 * w, 0.2 * w, 0.15 * w, 0.2 * w, 0.15 * w},
        {QStringLiteral("Nos."), QStringLiteral("Location"), QStringLiteral("Level"),
         QStringLiteral("Alarm status"), QStringLiteral("Bearing condition"),
         QStringLiteral("Bearing condition alarm"), QStringLiteral("Envelope"),
         QStringLiteral("Envelope alarm")});
    int number = 1;
    for (int r = 0; r < selection->size(); ++r) {
        const QString kind = selection->value(r, 0).toString().trimmed();
        const double measDate = selection->value(r, 4).toDouble();
        std::optional<TransferReportRow> row;
        // Kind "1" rows produce no row at all. Kinds "2" and "3" are read as points, and every
        // other kind is read as a direction.
        if (kind == QLatin1String("2") || kind == QLatin1String("3"))
            row = pointRow(connection, points, selection->value(r, 1).toInt(), kind, transDate,
                           measDate, number);
        else if (kind != QLatin1String("1"))
            row = directionRow(connection, selection->value(r, 2).toInt(), transDate, measDate,
                               metric, number);
        // A row that could not be read (a lock another program took meanwhile, which would
        // cost every later row a wait, or a failure of another kind) has ended the report.
        if (row && PassesAlarmFilter(filter, row->colours)) {
            QList<ReportCell> cells;
            for (const QString &field : std::as_const(row->fields))
                cells.append(ReportCell{field, ReportAlign::Left, {}});
            table.rows.append(cells);
            // Only listed rows advance the number, so the "Nos." column stays consecutive when the
            // filter drops rows.
            ++number;
        }
        if (progress) {
            // Processing events here lets a key press or window close set AbortFlag while rows are
            // being built. Example: after row index 49 of 200, progress receives 50/200 = 0.25.
            QCoreApplication::processEvents();
            progress(float(r + 1) / float(selection->size()));
        }
        // The flag is checked after the current row is added and reported, so the finished rows
        // are still ended into the document.
        if (globals().AbortFlag)
            break;
    }
    // No export file is set on a report built here, so ending it writes nothing that could fail.
    std::ignore = report.EndDoc();
    return true;
}

} // namespace modPrint
