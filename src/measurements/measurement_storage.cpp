/*
 * Writes a measurement record as a row of Data and reads a stored spectrum back, and builds the
 * date-window conditions other statements use to find rows by date. SaveSpectrumRecord first calls
 * rowToOverwrite, then writeRow, then machineOf, and stops at the first failed statement. writeRow
 * updates the row found for the same direction, kind and date, or inserts a new one. The statement
 * texts for writing and for the machine look-up are built once and kept in function-local statics,
 * so every later record reuses the same text.
 */
#include "measurements/measurement_storage.h"

#include "database/queries/sql_dialect.h"
#include "documents/machine_notes.h"
#include "measurements/line_amplitude_image.h"
#include "platform/sql/connection.h"
#include "platform/vb/vb_numbers.h"
#include "shared/units.h"

#include <optional>

namespace modDatabase {

namespace {

// Wide enough to find a date written with 15 significant digits, narrow enough to keep two
// measurements a few milliseconds apart.
constexpr double DateWindow = 1e-10;

// The DataID of the row the record overwrites; 0 when there is none, nullopt when the look-up
// failed.
std::optional<qint32> rowToOverwrite(Connection &connection, qint32 directionId,
                                     const MeasurementRecord &record)
{
    // The date is bound as two bounds, so a date stored with rounding still matches: for MeasDate
    // 45000.5 the bounds are 45000.5 ± 1e-10. When several rows match, the first row returned is
    // the one overwritten.
    const std::optional<ResultSet> rows =
        connection
            .prepared(QStringLiteral("SELECT DataID FROM Data WHERE DirectionID = ? AND FlagByte = ? "
                                     "AND MeasDate >= ? AND MeasDate <= ?"))
            .query({directionId, int(record.FlagByte), record.MeasDate - DateWindow,
                    record.MeasDate + DateWindow});
    // A failed read is kept apart from an empty result: 0 would make the caller insert a new row,
    // while nullopt makes it stop.
    if (!rows)
        return std::nullopt;
    return rows->isEmpty() ? 0 : rows->value(0, 0).toInt();
}

// Updates row `overwrite` when it is non-zero, else inserts. The record is taken by reference
// because a BC of -1 is rewritten to 0 in it, and the caller sees that change afterwards.
[[nodiscard]] bool writeRow(Connection &connection, qint32 directionId, qint32 overwrite,
                            MeasurementRecord &record)
{
    if (record.BC == -1)
        record.BC = 0;
    // A unit text that is blank or only whitespace is replaced by the name of the unit code.
    const QString unit = record.Unit.trimmed().isEmpty() ? ModShare::GetUnitName(record.UnitCode)
                                                         : record.Unit;
    // An empty image is stored as an empty one, not as Null, which readers take for a failure.
    const QByteArray image = record.SpecData.isNull() ? QByteArray("", 0) : record.SpecData;

    // The order of these 21 columns must match the order of the values below, both for the SET
    // list and for the INSERT column list. A new column needs its value at the same position.
    static const QStringList columns = {
        "DirectionID", "MeasDate",   "TransDate",  "BC",         "MeasSpeed",     "UnitCode",
        "AverageCode", "BandWidth",  "NoLines",    "ValuePeakMaxV", "FreqPeakMaxV", "TotalRMSD",
        "TotalRMSV",   "TotalRMSA",  "TotalPeakD", "TotalPeakV", "TotalPeakA",    "SpecData",
        "Sensitivity", "Unit",       "FlagByte"};
    // FlagByte is written as 0 or 1. SaveSpectrumRecord only passes records whose flag already is
    // 0 or 1.
    const QVariantList values = {
        directionId,
        record.MeasDate,
        record.TransDate,
        double(record.BC),
        double(record.MeasSpeed),
        record.UnitCode,
        int(record.AverageCode),
        double(record.BandWidth),
        record.NoLines,
        double(record.ValuePeakMaxV),
        double(record.FreqPeakMaxV),
        double(record.TotalRMSD),
        double(record.TotalRMSV),
        double(record.TotalRMSA),
        double(record.TotalPeakD),
        double(record.TotalPeakV),
        double(record.TotalPeakA),
        image,
        double(record.Sensitivity),
        unit,
        record.FlagByte == 0 ? 0 : 1,
    };

    // Both texts are the same for every record, so an unload compiles each once.
    if (overwrite != 0) {
        static const QString update = [] {
            QStringList assignments;
            for (const QString &column : columns)
                assignments << column + QStringLiteral(" = ?");
            return QStringLiteral("UPDATE Data SET ") + assignments.join(", ")
                   + QStringLiteral(" WHERE DataID = ?");
        }();
        // The DataID is appended last so that it binds the WHERE placeholder after the 21 column
        // values.
        return connection.prepared(update).exec(QVariantList(values) << overwrite);
    }
    static const QString insert = [] {
        QStringList marks;
        // One placeholder for each column, 21 in all.
        for (qsizetype i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        return QStringLiteral("INSERT INTO Data (") + columns.join(", ")
               + QStringLiteral(") VALUES (") + marks.join(", ") + ')';
    }();
    return connection.prepared(insert).exec(values);
}

// The machine of a direction; 0 when it is not found, nullopt when the look-up failed.
std::optional<qint32> machineOf(Connection &connection, qint32 directionId)
{
    // Adapted once for each dialect: it runs for every record filed.
    static QString adapted[2];
    // Slot 1 holds the Oracle form and slot 0 the form for every other connection. An empty slot
    // means that dialect has not been adapted yet.
    QString &text = adapted[connection.isOracle() ? 1 : 0];
    if (text.isEmpty())
        text = AdaptSqlToDialect(
            QStringLiteral(" SELECT Point.MachineID, Direction.DirectionID  FROM (Machine INNER "
                           "JOIN Point ON Machine.MachineID = Point.MachineID) INNER JOIN "
                           "Direction ON Point.PointID = Direction.PointID  WHERE "
                           "Direction.DirectionID = ? "),
            connection);
    // Only column 0, the machine, is read from the result; the selected DirectionID is not used.
    const std::optional<ResultSet> rows = connection.prepared(text).query({directionId});
    if (!rows)
        return std::nullopt;
    return rows->isEmpty() ? 0 : rows->value(0, 0).toInt();
}

} // namespace

QString DateWindowCondition(const QString &column, double date)
{
    return QStringLiteral(" ") + column + QStringLiteral(" >= ")
           + VB::sqlNumber(date - DateWindow) + QStringLiteral(" AND ") + column
           + QStringLiteral(" <=") + VB::sqlNumber(date + DateWindow) + QStringLiteral(" ");
}

QString DateWindowBetween(const QString &column, const QString &other)
{
    // The window is written once and used on both sides of `other`, which may be a column of
    // another table.
    const QString window = VB::sqlNumber(DateWindow);
    return QStringLiteral(" ") + column + QStringLiteral(" >= ") + other + QStringLiteral(" - ")
           + window + QStringLiteral(" AND ") + column + QStringLiteral(" <= ") + other
           + QStringLiteral(" + ") + window + QStringLiteral(" ");
}

bool IsStoredAsRow(const MeasurementRecord &record)
{
    // Example: a kind-0 record with TotalRMSD 1.2, TotalRMSV 3.4 and TotalRMSA 0 is not written as
    // a row, because one of its totals is 0.
    return record.FlagByte == 1
        || (record.FlagByte == 0 && record.TotalRMSD != 0 && record.TotalRMSV != 0
            && record.TotalRMSA != 0);
}

bool SaveSpectrumRecord(Connection &connection, qint32 directionId, MeasurementRecord &record)
{
    // Records of any other kind write nothing, not even a note, and count as success.
    if (record.FlagByte != 0 && record.FlagByte != 1)
        return true;

    // A kind-0 record with a zero total skips the row but still reaches the note below.
    if (IsStoredAsRow(record)) {
        const std::optional<qint32> overwrite = rowToOverwrite(connection, directionId, record);
        if (!overwrite || !writeRow(connection, directionId, *overwrite, record))
            return false;
    }
    // When no machine is found, machineOf gives 0 and AppendNote is then called with machine 0.
    const std::optional<qint32> machine = machineOf(connection, directionId);
    return machine && AppendNote(connection, *machine, record.MeasDate, record.Note);
}

bool ReadSpectrum(Connection &connection, qint32 dataId, float &bandwidth, qint32 &lineCount,
                  QVector<float> &amplitudes, qint32 &peakLine)
{
    const std::optional<ResultSet> rows = connection.query(AdaptSqlToDialect(
        QStringLiteral("SELECT Data.BandWidth, Data.Nolines, Data.SpecData FROM Data WHERE DataID=")
            + VB::sqlNumber(dataId),
        connection));
    // A missing row and a failed read both return false before any output is written.
    if (!rows || rows->isEmpty())
        return false;
    const QVariant image = rows->value(0, QStringLiteral("SpecData"));
    const QVariant width = rows->value(0, QStringLiteral("BandWidth"));
    const QVariant lines = rows->value(0, QStringLiteral("NoLines"));
    if (image.isNull() || width.isNull() || lines.isNull())
        return false;
    bool linesOk = false;
    const qint64 count = lines.toLongLong(&linesOk);
    // The line count is checked before it sizes the array: a negative count, or one above 2^24
    // (16,777,216), is refused.
    if (!linesOk || count < 0 || count > (1 << 24))
        return false;

    const QByteArray bytes = image.toByteArray();
    bandwidth = static_cast<float>(width.toDouble());
    lineCount = qint32(count);
    // Every slot starts at 0. Line k goes to slot k + 1, which leaves slot 0 and the last five
    // slots at 0.
    amplitudes = QVector<float>(lineCount + 6, 0.0f);

    // The decision uses peakLine as it was passed in. With a bandwidth of 0.5 Hz and peakLine 3,
    // 1.5 ≤ 1.5, so the peak is searched for. With peakLine 4 it is not, and peakLine stays 4.
    const bool search = double(bandwidth) * double(peakLine) <= 1.5;
    float highest = 0;
    for (qint32 k = 0; k < lineCount; ++k) {
        const float amplitude = SpectrumLine(bytes, k);
        amplitudes[k + 1] = amplitude;
        // The peak is looked for above 1.5 Hz only.
        if (search && double(bandwidth) * k > 1.5 && amplitude >= highest) {
            peakLine = k;
            highest = amplitude;
        }
    }
    return true;
}

} // namespace modDatabase
