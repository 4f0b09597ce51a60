// The writes of the trend window's data-editing mode, one transaction each with the alarm mark.
#include "trends/hidden_measurement_edit.h"

#include "database/queries/sql_dialect.h"
#include "documents/machine_notes.h"
#include "measurements/alarm_status.h"
#include "measurements/line_amplitude_image.h"
#include "measurements/measurement_storage.h"
#include "platform/sql/connection.h"
#include "shared/units.h"

#include <QVector>
#include <cmath>
#include <functional>

namespace HiddenEdit {

namespace {

// Peak columns are written as their RMS value times this factor; for example, 1.0 mm/s RMS gives a
// TotalPeakV of about 1.414.
const double Root2 = std::sqrt(2.0);
// Day numbers count whole days, so one second is 1/86400 of a day.
constexpr double SecondsPerDay = 86400.0;

// The values of an added measurement.
constexpr float AddedVelocity = 1.0f;
constexpr float AddedBearingCondition = 0.25f;
constexpr float AddedEnvelope = 0.15f;
constexpr int AddedFrequencyRange = 3200;
constexpr int AddedBearingFilter = 500;
// NoLines 20 together with BandWidth 1 marks a lines image; SaveOverall uses this pair to tell a
// lines image from a full spectrum.
constexpr int LinesImageNoLines = 20;
constexpr int LinesImageBandWidth = 1;

// Runs the writes and the alarm mark in one transaction; a refused write or mark takes all of
// it back and says why. `writes` answers false with `missing` set when the measurement is not
// there, which is no refusal.
Outcome markedWrite(Connection &connection, const std::function<bool(bool &missing)> &writes)
{
    Outcome outcome;
    bool missing = false;
    QString refusal;
    // `missing` and `refusal` are filled inside the transaction and read after it, so the outcome
    // can tell a vanished row from a database refusal.
    outcome.done = inTransaction(connection, [&] {
        if (!writes(missing)) {
            // Only a real failure reads lastError; a missing row leaves `refusal` empty.
            if (!missing)
                refusal = connection.lastError();
            return false;
        }
        // The alarm mark comes after the writes, so it is set only when they all succeeded, and
        // its refusal undoes them.
        if (!modONLINE::SetAlarmStatusMustUpdate(connection)) {
            refusal = modONLINE::AlarmStatusRefusal(connection);
            return false;
        }
        return true;
    });
    if (!outcome.done && !missing)
        outcome.refusal = refusal.isEmpty() ? connection.lastError() : refusal;
    return outcome;
}

// The DataID of the direction's row of a table dated `date`; 0 when there is none, nullopt
// when the look-up failed.
std::optional<qint32> rowAt(Connection &connection, const QString &table, qint32 directionId,
                            double date)
{
    // Only the first matching row's DataID is used when several rows fall within the date
    // condition.
    const auto rows = connection.query(QStringLiteral("SELECT DataID FROM ") + table
                                           + QStringLiteral(" WHERE DirectionID = ? AND")
                                           + modDatabase::DateWindowCondition(QStringLiteral("MeasDate"), date),
                                       {directionId});
    if (!rows)
        return std::nullopt;
    // A result of 0 tells writeRow to insert rather than update.
    return rows->isEmpty() ? 0 : rows->value(0, 0).toInt();
}

// Inserts a row of the direction or rewrites the row `dataId` (when not 0) with the columns.
[[nodiscard]] bool writeRow(Connection &connection, const QString &table, qint32 dataId,
                            const QStringList &columns, QVariantList values)
{
    // `values` must hold one value per column, in column order; the update appends dataId for the
    // WHERE placeholder.
    if (dataId != 0) {
        QStringList assignments;
        for (const QString &column : columns)
            assignments << column + QStringLiteral(" = ?");
        values << dataId;
        return connection.exec(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ")
                                   + assignments.join(QStringLiteral(", "))
                                   + QStringLiteral(" WHERE DataID = ?"),
                               values);
    }
    QStringList marks;
    // There is one placeholder per column; for example, three columns give VALUES (?, ?, ?).
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    return connection.exec(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (")
                               + columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
                               + marks.join(QStringLiteral(", ")) + QLatin1Char(')'),
                           values);
}

std::optional<qint32> machineOf(Connection &connection, qint32 directionId)
{
    // The query joins direction to point to machine; a direction whose point or machine row is
    // absent yields no row, and so machine 0.
    const auto rows = connection.query(
        modDatabase::AdaptSqlToDialect(
            QStringLiteral(" SELECT Point.MachineID, Direction.DirectionID  FROM (Machine INNER JOIN "
                           "Point ON Machine.MachineID = Point.MachineID) INNER JOIN Direction ON "
                           "Point.PointID = Direction.PointID  WHERE Direction.DirectionID = ? "),
            connection),
        {directionId});
    if (!rows)
        return std::nullopt;
    return rows->isEmpty() ? 0 : rows->value(0, 0).toInt();
}

// The row of a table by its DataID, with the named columns; nullopt when the read failed, an
// empty set when the row is gone.
std::optional<ResultSet> rowById(Connection &connection, const QString &table, const QString &columns,
                                 qint32 dataId)
{
    return connection.query(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + table
                                + QStringLiteral(" WHERE DataID = ?"),
                            {dataId});
}

// Reads a row that must exist before it is written: false with `missing` set when it is gone.
bool rowExists(Connection &connection, const QString &table, qint32 dataId, bool &missing,
               std::optional<ResultSet> *row = nullptr, const QString &columns = QStringLiteral("DataID"))
{
    std::optional<ResultSet> rows = rowById(connection, table, columns, dataId);
    if (!rows)
        return false;
    // An empty result marks the row as gone. A failed read returns false with `missing` unset,
    // which markedWrite reports as a refusal.
    if (rows->isEmpty()) {
        missing = true;
        return false;
    }
    // The row is handed out only when asked for, so plain existence checks pass nullptr and read
    // only DataID.
    if (row)
        *row = std::move(rows);
    return true;
}

// The note of the day of `date` for the machine of a direction (none for direction 0), which
// `machine` receives; false when the machine or the day's note could not be read or the note was
// refused.
bool noteOnDay(Connection &connection, qint32 directionId, double date, qint32 &machine)
{
    // Direction 0 asks for no note and counts as success, leaving `machine` unchanged.
    if (directionId == 0)
        return true;
    const std::optional<qint32> found = NoteOnDay(connection, directionId, date);
    if (!found)
        return false;
    machine = *found;
    return true;
}

// A save of one row, its new day's note (when asked for) in the same transaction.
Outcome savedWithNote(Connection &connection, qint32 noteDirectionId, double measDate,
                      const std::function<bool(bool &missing)> &save)
{
    qint32 machine = 0;
    Outcome outcome = markedWrite(connection, [&](bool &missing) {
        // The note is written only after the save succeeds, and a failed note makes the
        // transaction take the save back too.
        return save(missing) && noteOnDay(connection, noteDirectionId, measDate, machine);
    });
    // The machine stays 0 unless the note step found one.
    outcome.machineId = machine;
    return outcome;
}

float single(const ResultSet &rows, const char *column)
{
    // The first row's column is read as a double and narrowed to float.
    return float(rows.value(0, QString::fromLatin1(column)).toDouble());
}

} // namespace

Lines DefaultLines()
{
    Lines lines;
    // For i from 1 to 10 the amplitude is 1 - 0.1i and the frequency is 25i: entry 0 is (0.9, 25)
    // and entry 9 is (0, 250).
    for (int i = 1; i <= 10; ++i)
        lines[size_t(i - 1)] = {float(1.0 - 0.1 * i), float(25 * i)};
    return lines;
}

QByteArray LinesImage(const Lines &lines)
{
    QVector<float> values;
    // Each line adds its amplitude and then its frequency, 20 floats in all, matching the NoLines
    // of 20 stored with the image.
    for (const Line &line : lines)
        values << line.amplitude << line.frequency;
    return modDatabase::SpectrumImage(values);
}

float LineToVelocity(float shown, float frequency, const Display &display)
{
    // The display value of 1 mm/s at this frequency is the conversion factor; for example, a
    // factor of 2 turns a typed 3 into 1.5 mm/s.
    const float perVelocity =
        ModShare::ConvertForDisplay(1.0f, frequency, display.alarmUnit, display.detector, display.metric);
    // A factor of 0 or below means there is no conversion, so the typed number is kept.
    return perVelocity > 0 ? float(double(shown) / double(perVelocity)) : shown;
}

float OverallToVelocity(float shown, const Display &display, const Totals &stored)
{
    // The display of 1 mm/s RMS (with its peak) tells the factor of the velocity units; the
    // other units are not made from the velocity and give 0.
    const auto showOf = [&](const Totals &t) {
        // The detector is passed as a separate modifiable copy, so `display` itself is left
        // untouched.
        quint8 detector = quint8(display.detector);
        float value = 0;
        int unitCode = 0;
        QString unitName, detectorName;
        ModShare::SelectOverallValue(display.metric, display.alarmUnit, detector, t.rmsD, t.rmsV, t.rmsA,
                                     t.peakD, t.peakV, t.peakA, value, unitCode, unitName, detectorName,
                                     0, QString());
        return value;
    };
    Totals unit;
    unit.rmsV = 1;
    unit.peakV = float(Root2);
    const float perVelocity = showOf(unit);
    if (perVelocity > 0)
        return float(double(shown) / double(perVelocity));
    // Units not derived from velocity fall back to scaling; for example, a stored rmsV of 2 shown
    // as 4 and typed as 6 gives 2 * 6 / 4 = 3 mm/s.
    const float shownBefore = showOf(stored);
    // A row that showed 0, NaN or infinity gives no usable ratio, so the typed number is kept.
    if (shownBefore > 0 && std::isfinite(shownBefore))
        return float(double(stored.rmsV) * double(shown) / double(shownBefore));
    return shown;
}

double WholeSecond(double dayNumber)
{
    // The 1e-6 second margin stops a time that is a whole second less a rounding error from
    // dropping to the previous second; 0.5 days gives exactly 43200 s.
    return std::floor(dayNumber * SecondsPerDay + 1e-6) / SecondsPerDay;
}

Outcome AddMeasurement(Connection &connection, qint32 directionId, double now, double transDate)
{
    // Taking `now` to its whole second makes the written date match what rowAt looks for at that
    // instant.
    const double measDate = WholeSecond(now);
    qint32 machine = 0;
    // The `missing` flag is left unset: an add looks rows up but does not need them, so every
    // failure here is a refusal.
    Outcome outcome = markedWrite(connection, [&](bool &) {
        const std::optional<qint32> data = rowAt(connection, QStringLiteral("Data"), directionId, measDate);
        // A failed look-up or write returns before the envelope row is touched, and markedWrite
        // then takes the Data row back.
        if (!data
            || !writeRow(connection, QStringLiteral("Data"), *data,
                         {"DirectionID", "TransDate", "MeasDate", "DR_FreqRange", "DR_BCFreqFilter",
                          "BandWidth", "NoLines", "SpecData", "TotalRMSD", "TotalPeakD", "TotalRMSV",
                          "TotalPeakV", "TotalRMSA", "TotalPeakA", "BC"},
                         {directionId, transDate, measDate, AddedFrequencyRange, AddedBearingFilter,
                          LinesImageBandWidth, LinesImageNoLines, LinesImage(DefaultLines()), 0.0, 0.0,
                          double(AddedVelocity), Root2 * double(AddedVelocity), 0.0, 0.0,
                          double(AddedBearingCondition)}))
            return false;
        const std::optional<qint32> envelope =
            rowAt(connection, QStringLiteral("EnvelopeData"), directionId, measDate);
        // The EnvelopeData row carries no spectrum: its image column is bound as a null byte
        // array.
        if (!envelope
            || !writeRow(connection, QStringLiteral("EnvelopeData"), *envelope,
                         {"DirectionID", "TransDate", "MeasDate", "TotalRMSA", "TotalPeakA", "BandWidth",
                          "NoLines", "EnvelopeData"},
                         {directionId, transDate, measDate, double(AddedEnvelope),
                          Root2 * double(AddedEnvelope), LinesImageBandWidth, LinesImageNoLines,
                          QVariant(QMetaType(QMetaType::QByteArray))}))
            return false;
        // The day's note is part of the addition: a note the database refuses adds nothing.
        return noteOnDay(connection, directionId, measDate, machine);
    });
    outcome.machineId = machine;
    return outcome;
}

Outcome SaveOverall(Connection &connection, const OverallEdit &edit, qint32 noteDirectionId)
{
    return savedWithNote(connection, noteDirectionId, edit.measDate, [&](bool &missing) {
        std::optional<ResultSet> row;
        // The row is read with its totals and line markers before it is written, both to detect a
        // deleted row and to feed the velocity conversion.
        if (!rowExists(connection, QStringLiteral("Data"), edit.dataId, missing, &row,
                       QStringLiteral("NoLines, BandWidth, TotalRMSD, TotalRMSV, TotalRMSA, "
                                      "TotalPeakD, TotalPeakV, TotalPeakA")))
            return false;
        const Totals stored{single(*row, "TotalRMSD"), single(*row, "TotalRMSV"), single(*row, "TotalRMSA"),
                            single(*row, "TotalPeakD"), single(*row, "TotalPeakV"), single(*row, "TotalPeakA")};
        const float velocity = OverallToVelocity(edit.shownValue, edit.display, stored);
        QStringList columns = {"MeasDate", "TotalRMSV", "TotalPeakV", "BC"};
        QVariantList values = {edit.measDate, double(velocity), Root2 * double(velocity), double(edit.bc)};
        // A row holds a lines image when it carries the markers that AddMeasurement and this save
        // write, NoLines 20 and BandWidth 1.
        const bool holdsLines = row->value(0, QStringLiteral("NoLines")).toInt() == LinesImageNoLines
                                && single(*row, "BandWidth") == float(LinesImageBandWidth);
        // For example, a row with NoLines 400 and no edited line keeps its spectrum, while the
        // same row with one line edited gets the ten-line image.
        if (edit.linesRead && (edit.linesEdited || holdsLines)) {
            columns << "BandWidth" << "NoLines" << "SpecData";
            values << LinesImageBandWidth << LinesImageNoLines << LinesImage(edit.lines);
        }
        return writeRow(connection, QStringLiteral("Data"), edit.dataId, columns, values);
    });
}

Outcome SaveBearingCondition(Connection &connection, qint32 dataId, double measDate, float bc,
                             qint32 noteDirectionId)
{
    return savedWithNote(connection, noteDirectionId, measDate, [&](bool &missing) {
        // The existence check runs first, so a deleted row comes back as missing, which
        // markedWrite reports with no refusal.
        return rowExists(connection, QStringLiteral("Data"), dataId, missing)
               && writeRow(connection, QStringLiteral("Data"), dataId, {"MeasDate", "BC"}, {measDate, double(bc)});
    });
}

Outcome SaveEnvelope(Connection &connection, qint32 dataId, double measDate, float envelope,
                     qint32 noteDirectionId)
{
    return savedWithNote(connection, noteDirectionId, measDate, [&](bool &missing) {
        return rowExists(connection, QStringLiteral("EnvelopeData"), dataId, missing)
               && writeRow(connection, QStringLiteral("EnvelopeData"), dataId,
                           {"MeasDate", "TotalRMSA", "TotalPeakA"},
                           {measDate, double(envelope), Root2 * double(envelope)});
    });
}

Outcome DeleteMeasurement(Connection &connection, Table table, qint32 dataId)
{
    const QString name = table == Table::Data ? QStringLiteral("Data") : QStringLiteral("EnvelopeData");
    return markedWrite(connection, [&](bool &missing) {
        // Reading the row first makes an already-deleted row end with done false and no refusal.
        return rowExists(connection, name, dataId, missing)
               && connection.exec(QStringLiteral("DELETE FROM ") + name + QStringLiteral(" WHERE DataID = ?"),
                                  {dataId});
    });
}

std::optional<qint32> NoteOnDay(Connection &connection, qint32 directionId, double date)
{
    const std::optional<qint32> machine = machineOf(connection, directionId);
    // A failed machine look-up skips the note and returns nullopt; otherwise the note must be
    // appended before the machine is returned.
    if (machine && !modDatabase::AppendNote(connection, *machine, date))
        return std::nullopt;
    return machine;
}

} // namespace HiddenEdit
