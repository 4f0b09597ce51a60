#include "measurements/trend_data.h"

#include "database/queries/sql_dialect.h"
#include "measurements/alarm_limits.h"
#include "measurements/direction_settings.h"
#include "database/queries/row_limit.h"
#include "platform/sql/connection.h"
#include "platform/vb/vb_numbers.h"
#include "shared/units.h"
#include "measurements/single_column.h"

#include <optional>

namespace modDatabase {

namespace {

// The fields that the overall, bearing-condition and envelope points of a row share.
TrendRecord pointOf(const ResultSet &rows, int row)
{
    TrendRecord point;
    point.MeasDate = rows.value(row, QStringLiteral("MeasDate")).toDouble();
    point.TransDate = rows.value(row, QStringLiteral("TransDate")).toDouble();
    point.DataID = rows.value(row, QStringLiteral("DataID")).toInt();
    point.Baseline = rows.value(row, QStringLiteral("Baseline")).toDouble() != 0;
    return point;
}

void mark(TrendRecord &point, float warning, float danger)
{
    const int zone = AlarmZone(point.Value, warning, danger);
    point.Colour = AlarmColour(zone);
    point.AlarmText = AlarmWord(zone);
}

void raise(float &maximum, float value)
{
    if (value >= maximum)
        maximum = value;
}

class Reader {
public:
    Reader(Connection &connection, qint32 directionId, bool metricUnits, TrendData &trend)
        : connection(connection), id(VB::sqlNumber(directionId)), metricUnits(metricUnits),
          trend(trend)
    {
    }

    QString error;

    std::optional<ResultSet> run(const QString &sql, int maxRows)
    {
        auto rows = connection.query(LimitRows(AdaptSqlToDialect(sql, connection), maxRows,
                                               connection));
        if (!rows)
            error = connection.lastError();
        return rows;
    }

    // The direction's limits, unit and detector; false (with `error` saying why) when the row
    // could not be read, so that no point is marked against limits that were not read. A missing
    // row is no failure: its rows are trended without limits.
    bool readLimits(qint32 directionId)
    {
        DirectionSettings settings;
        QString why;
        if (!ReadDirectionSettings(connection, directionId, settings, &why) && !why.isEmpty()) {
            error = QStringLiteral("The alarm limits of the direction could not be read: ") + why;
            return false;
        }
        trend.AlarmUnit = settings.AlarmUnit;
        trend.AlarmAverage = settings.AlarmAverage;
        trend.OverallW = settings.OverallW;
        trend.OverallD = settings.OverallD;
        trend.OverallWg = settings.OverallWg;
        trend.OverallDg = settings.OverallDg;
        overallWarning = EffectiveOverallLimit(settings.OverallW, metricUnits);
        overallDanger = EffectiveOverallLimit(settings.OverallD, metricUnits);
        // A bearing-condition limit of 0 is not set, as everywhere else: compared as held, a
        // single unset limit would put every point in warning.
        bcWarning = EffectiveLimit(settings.OverallWg);
        bcDanger = EffectiveLimit(settings.OverallDg);
        trend.EnvelopeWarning = EffectiveLimit(settings.NarrowAL1);
        trend.EnvelopeDanger = EffectiveLimit(settings.NarrowAL2);
        return true;
    }

    // The newest Data rows into the overall and bearing-condition arrays; false when a
    // statement failed.
    bool readData()
    {
        const QString eligible = QStringLiteral(" Where Data.DirectionId = ") + id
                                 + QStringLiteral(" And Data.FlagByte=0 AND Data.UnitCode <= 8 ");
        const bool read = readWindow(
            QStringLiteral("Data"), eligible, QStringLiteral("AND Data.Baseline<>0 "),
            trend.OverallCount, trend.OverallTrend,
            [this](int n) {
                trend.BCCount = n;
                trend.BCTrend = QVector<TrendRecord>(n + 1);
                trend.OverallMax = 0;
                trend.BCMax = 0;
            },
            [this](const ResultSet &rows, int row, int position) {
                fillData(rows, row, position);
            });
        if (read)
            trend.BCCount = trend.OverallCount;
        return read;
    }

    // The newest EnvelopeData rows, whatever their kind and unit.
    bool readEnvelope()
    {
        return readWindow(
            QStringLiteral("EnvelopeData"),
            QStringLiteral(" Where EnvelopeData.DirectionId = ") + id,
            QStringLiteral(" And EnvelopeData.Baseline<>0 "), trend.EnvelopeCount,
            trend.EnvelopeTrend, [this](int) { trend.EnvelopeMax = 0; },
            [this](const ResultSet &rows, int row, int position) {
                fillEnvelope(rows, row, position);
            });
    }

private:
    Connection &connection;
    const QString id;
    const bool metricUnits;
    TrendData &trend;
    float overallWarning = NoLimit;
    float overallDanger = NoLimit;
    float bcWarning = NoLimit;
    float bcDanger = NoLimit;
    // Kept from row to row: a detector without a formula leaves the value as it was.
    float overallValue = 0;

    // Reads the newest rows of a table into `trend` (count in: the row limit, out: the rows
    // read), newest last; when the window holds rows but not the baseline, the baseline row
    // takes position 1. `begin` prepares for n rows, `fill` stores one row at a position.
    template <typename Begin, typename Fill>
    bool readWindow(const QString &table, const QString &eligible, const QString &baselineOnly,
                    qint32 &count, QVector<TrendRecord> &points, Begin begin, Fill fill)
    {
        const auto rows = run(QStringLiteral("SELECT * FROM ") + table + eligible
                                  + QStringLiteral(" ORDER BY ") + table
                                  + QStringLiteral(".MeasDate DESC"),
                              count);
        if (!rows)
            return false;
        const int n = rows->size();
        count = n;
        // Without rows in the window there is no baseline row either.
        if (n == 0)
            return true;
        points = QVector<TrendRecord>(n + 1);
        begin(n);
        bool baselineInside = false;
        for (int i = 0; i < n; ++i) {
            fill(*rows, i, n - i);
            baselineInside = baselineInside || points[n - i].Baseline;
        }
        if (baselineInside)
            return true;

        const auto baseline = run(QStringLiteral(" SELECT *  FROM ") + table
                                      + QStringLiteral(" ") + eligible + baselineOnly,
                                  0);
        if (!baseline)
            return false;
        if (!baseline->isEmpty())
            fill(*baseline, 0, 1);
        return true;
    }

    void fillData(const ResultSet &rows, int row, int position)
    {
        quint8 detector = trend.AlarmAverage;
        int unitCode = 0;
        ModShare::SelectOverallValue(metricUnits, trend.AlarmUnit, detector,
                                     singleValue(rows, row, "TotalRMSD"),
                                     singleValue(rows, row, "TotalRMSV"),
                                     singleValue(rows, row, "TotalRMSA"),
                                     singleValue(rows, row, "TotalPeakD"),
                                     singleValue(rows, row, "TotalPeakV"),
                                     singleValue(rows, row, "TotalPeakA"), overallValue, unitCode,
                                     trend.UnitName, trend.DetectorName, 0, QString());

        TrendRecord overall = pointOf(rows, row);
        TrendRecord bearing = overall;
        overall.Value = overallValue;
        bearing.Value = singleValue(rows, row, "BC");
        mark(overall, overallWarning, overallDanger);
        mark(bearing, bcWarning, bcDanger);
        raise(trend.OverallMax, overall.Value);
        raise(trend.BCMax, bearing.Value);
        trend.OverallTrend[position] = overall;
        trend.BCTrend[position] = bearing;
    }

    void fillEnvelope(const ResultSet &rows, int row, int position)
    {
        TrendRecord point = pointOf(rows, row);
        point.Value = singleValue(rows, row, "TotalRMSA");
        mark(point, trend.EnvelopeWarning, trend.EnvelopeDanger);
        raise(trend.EnvelopeMax, point.Value);
        trend.EnvelopeTrend[position] = point;
    }
};

} // namespace

bool ReadTrendData(Connection &connection, qint32 directionId, bool metricUnits,
                   TrendData &trend, QString *error)
{
    Reader reader(connection, directionId, metricUnits, trend);
    const bool read = reader.readLimits(directionId) && reader.readData() && reader.readEnvelope();
    if (error)
        *error = reader.error;
    if (!read)
        return false;
    return trend.OverallCount != 0 || trend.BCCount != 0 || trend.EnvelopeCount != 0;
}

} // namespace modDatabase
