/*
 * Supports editing the overall vibration values of a measurement by hand. It maps kind codes to
 * the Data or EnvelopeData table and converts stored RMS totals (millimetres, mm/s and g) to the
 * unit and detector the user sees, and back again. It formats and parses the date and time boxes,
 * and reads, updates, adds and deletes rows. Each write runs in one inTransaction. Unless alarm
 * limits are saved in the same step, it marks the alarm status before the transaction body
 * returns. A failing step makes the outcome false and carries its own message, or otherwise the
 * connection's last error.
 */
#include "manualentry/vibration_input.h"

#include "hierarchy/alarm_limits_save.h"
#include "measurements/alarm_status.h"
#include "platform/sql/connection.h"
#include "platform/vb/vbformat.h"
#include "shared/date_range.h"
#include "shared/typed_date.h"
#include "shared/units.h"
#include "trends/hidden_measurement_edit.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>
#include <limits>

namespace VibrationInput {

namespace {

// The factor between the RMS and peak columns of the rows AddRow inserts, and the detector scale
// in DetectorFactor.
const double InputRoot2 = std::sqrt(2.0);

// The medium date with four digits of year.
const QString MediumDatePattern = QStringLiteral("dd-MMM-yyyy");

// Envelope rows are only read for their acceleration total, so displacement, velocity and BC are
// selected for Data rows alone; ReadRow follows the same split when reading the columns back.
QString inputDataColumns(Kind kind)
{
    return kind == Kind::Envelope ? QStringLiteral("MeasDate, TotalRMSA")
                                  : QStringLiteral("MeasDate, TotalRMSD, TotalRMSV, TotalRMSA, BC");
}

// Marks the alarm status inside the caller's transaction; false with the reason when refused.
bool markAlarmStatus(Connection &connection, QString &error)
{
    if (modONLINE::SetAlarmStatusMustUpdate(connection))
        return true;
    error = modONLINE::AlarmStatusRefusal(connection);
    return false;
}

} // namespace

// Codes 1 to 3 are cast straight onto the enum; 0, negatives and anything above 3 give no kind.
std::optional<Kind> KindOf(int code)
{
    if (code >= 1 && code <= 3)
        return Kind(code);
    return std::nullopt;
}

// Overall and BearingCondition share the Data table; None gives an empty name, which ReadRow and
// writeRowEdit take as nothing to do.
QString TableOf(Kind kind)
{
    switch (kind) {
    case Kind::Overall:
    case Kind::BearingCondition: return QStringLiteral("Data");
    case Kind::Envelope: return QStringLiteral("EnvelopeData");
    case Kind::None: break;
    }
    return {};
}

std::optional<qint32> IdOf(const QVariant &value)
{
    double number = 0;
    bool ok = false;
    if (value.typeId() == QMetaType::QString) {
        number = value.toString().trimmed().toDouble(&ok);
    } else if (value.canConvert<double>() && value.isValid()) {
        // isValid keeps an invalid QVariant out; a value that takes neither branch leaves ok false
        // and is refused.
        number = value.toDouble(&ok);
    }
    if (!ok || !std::isfinite(number) || number != std::floor(number)
        || number < double(std::numeric_limits<qint32>::min())
        || number > double(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return qint32(number);
}

// Index 1 scales by sqrt 2 and index 2 by twice that; every other index leaves the RMS value
// unchanged.
double DetectorFactor(int detectorIndex)
{
    switch (detectorIndex) {
    case 1: return InputRoot2;
    case 2: return 2 * InputRoot2;
    default: return 1;
    }
}

// E.g. a stored TotalRMSD of 0.003 on unit index 0 shows 3 with detector 0 and about 4.243 with
// detector 1 in the metric unit; imperial divides by MillimetresPerInch; a unit index outside 0 to
// 2 gives nullopt.
std::optional<double> ShownOverall(const StoredRow &row, const ValueUnit &unit)
{
    const double factor = DetectorFactor(unit.detectorIndex);
    const double inch = unit.imperial ? ModShare::MillimetresPerInch : 1.0;
    switch (unit.unitIndex) {
    case 0: return row.totalRMSD * factor * 1000 / inch;   // mm to um, or mils
    case 1: return row.totalRMSV * factor / inch;          // mm/s, or inch/s
    case 2: return row.totalRMSA * factor;                 // g in either system
    default: return std::nullopt;
    }
}

// Reverses ShownOverall and names the single column that holds the result: 4.243 shown on index 0,
// detector 1, metric gives TotalRMSD of about 0.003.
std::optional<StoredTotal> TotalOfShown(double shown, const ValueUnit &unit)
{
    const double rms = shown / DetectorFactor(unit.detectorIndex);
    const double inch = unit.imperial ? ModShare::MillimetresPerInch : 1.0;
    switch (unit.unitIndex) {
    case 0: return StoredTotal{QStringLiteral("TotalRMSD"), rms * inch / 1000};
    case 1: return StoredTotal{QStringLiteral("TotalRMSV"), rms * inch};
    case 2: return StoredTotal{QStringLiteral("TotalRMSA"), rms};
    default: return std::nullopt;
    }
}

QString NumberText(double value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Six significant digits without grouping, e.g. 1234.5678 shows as "1234.57".
    return locale.toString(value, 'g', 6);
}

QString DateText(double measDate)
{
    const QDateTime when = VB::fromDayNumber(measDate);
    // A day number that converts to no valid date gives an empty text rather than a wrong date.
    return when.isValid() ? QLocale().toString(when.date(), MediumDatePattern) : QString();
}

QString TimeText(double measDate) { return VB::formatDate(measDate, QStringLiteral("Long Time")); }

std::optional<double> TypedDay(const QString &text)
{
    const QLocale locale;
    std::optional<double> day;
    // The four-digit medium pattern is tried first, then one that also takes a one-digit day; only
    // when neither matches does TypedDate's general parser try the text.
    for (const QString &pattern : {MediumDatePattern, QStringLiteral("d-MMM-yyyy")}) {
        const QDate date = locale.toDate(text.trimmed(), pattern);
        if (date.isValid()) {
            day = VB::toDayNumber(QDateTime(date, QTime(0, 0)));
            break;
        }
    }
    if (!day)
        day = TypedDate::DateFromText(text, locale);
    // A readable day outside DateRange is refused just like unreadable text.
    if (!day || !DateRange::contains(*day))
        return std::nullopt;
    return day;
}

std::optional<double> TypedTime(const QString &text)
{
    // The general parser goes first; the 12-hour patterns are tried only while it has found
    // nothing, and the loop stops at the first that gives a time.
    std::optional<double> time = TypedDate::TimeFromText(text);
    // The long time of a 12-hour locale, as the box shows it, without the zone it may name.
    const QLocale locale;
    for (const QString &pattern : {QStringLiteral("h:mm:ss AP"), QStringLiteral("h:mm AP")}) {
        if (time)
            break;
        const QTime typed = locale.toTime(text.trimmed(), pattern);
        // Milliseconds since midnight over a day's 86400000 give the day fraction, e.g. 6:00 PM
        // gives 0.75.
        if (typed.isValid())
            time = typed.msecsSinceStartOfDay() / 86400000.0;
    }
    if (!time)
        return std::nullopt;
    // Whole seconds.
    return std::round(*time * 86400.0) / 86400.0;
}

// nullopt covers three cases that the error tells apart: no table for the kind and no row with
// that DataID leave it empty, while a failed query sets it from the connection.
std::optional<StoredRow> ReadRow(Connection &connection, Kind kind, qint32 dataId, QString *error)
{
    if (error)
        error->clear();
    const QString table = TableOf(kind);
    if (table.isEmpty())
        return std::nullopt;
    const auto rows = connection.query(QStringLiteral("SELECT ") + inputDataColumns(kind)
                                           + QStringLiteral(" FROM ") + table
                                           + QStringLiteral(" WHERE DataID = ?"),
                                       {dataId});
    if (!rows) {
        if (error)
            *error = connection.lastError();
        return std::nullopt;
    }
    if (rows->isEmpty())
        return std::nullopt;
    StoredRow row;
    // Missing or NULL columns read as 0; for an envelope row the displacement, velocity and BC
    // fields are left untouched.
    row.measDate = rows->value(0, QStringLiteral("MeasDate")).toDouble();
    row.totalRMSA = rows->value(0, QStringLiteral("TotalRMSA")).toDouble();
    if (kind != Kind::Envelope) {
        row.totalRMSD = rows->value(0, QStringLiteral("TotalRMSD")).toDouble();
        row.totalRMSV = rows->value(0, QStringLiteral("TotalRMSV")).toDouble();
        row.bc = rows->value(0, QStringLiteral("BC")).toDouble();
    }
    return row;
}

namespace {

// Writes the changed fields of the shown row; false on a refused write. `gone` when the row is
// not there any more.
[[nodiscard]] bool writeRowEdit(Connection &connection, const RowEdit &edit, bool &gone)
{
    const QString table = TableOf(edit.kind);
    // No table, or an edit that changes nothing, succeeds without touching the database.
    if (table.isEmpty() || edit.empty())
        return true;
    const auto exists = connection.query(QStringLiteral("SELECT DataID FROM ") + table
                                             + QStringLiteral(" WHERE DataID = ?"),
                                         {edit.dataId});
    if (!exists)
        return false;
    // A row deleted meanwhile sets gone but still returns true, so the transaction carries on
    // rather than failing as a refused write.
    if (exists->isEmpty()) {
        gone = true;
        return true;
    }
    QStringList assignments;
    QVariantList values;
    if (edit.measDate) {
        assignments << QStringLiteral("MeasDate = ?");
        values << *edit.measDate;
    }
    if (edit.total) {
        // Only the three RMS columns are ever named here.
        assignments << edit.total->column + QStringLiteral(" = ?");
        values << edit.total->value;
    }
    // BC is skipped for envelope rows, which have no such column.
    if (edit.bc && edit.kind != Kind::Envelope) {
        assignments << QStringLiteral("BC = ?");
        values << *edit.bc;
    }
    if (assignments.isEmpty())
        return true;
    // The id goes last to match the WHERE placeholder after the SET list, e.g. a date and a total
    // give two assignments and three values.
    values << edit.dataId;
    return connection.exec(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ")
                               + assignments.join(QStringLiteral(", "))
                               + QStringLiteral(" WHERE DataID = ?"),
                           values);
}

} // namespace

SaveOutcome Save(Connection &connection, const SaveRequest &request)
{
    SaveOutcome outcome;
    QString error;
    // rowGone is set inside the transaction by writeRowEdit and stays in the outcome even when a
    // later step fails.
    outcome.saved = inTransaction(connection, [&] {
        if (!writeRowEdit(connection, request.row, outcome.rowGone)) {
            error = connection.lastError();
            return false;
        }
        // SaveAlarmPart marks the alarm status itself, so markAlarmStatus runs only when no limits
        // are written.
        if (request.writeLimits) {
            // Joins this transaction, marks the alarm status and tells the open windows.
            const AlarmLimits::SaveOutcome limits = AlarmLimits::SaveAlarmPart(
                connection, request.directionId, request.limits, request.wholeMachine);
            if (!limits.saved) {
                error = limits.error;
                return false;
            }
            return true;
        }
        return markAlarmStatus(connection, error);
    });
    // An empty error falls back to the connection's last error, for a failure whose step left no
    // text of its own.
    if (!outcome.saved)
        outcome.error = error.isEmpty() ? connection.lastError() : error;
    return outcome;
}

AddOutcome AddRow(Connection &connection, qint32 directionId, Kind kind, double now)
{
    AddOutcome outcome;
    QString error;
    // Kind::None returns the default outcome without opening a transaction.
    if (kind == Kind::None)
        return outcome;
    outcome.added = inTransaction(connection, [&] {
        bool inserted = false;
        if (kind == Kind::Envelope) {
            // Both dates are the current time; the envelope row starts at an RMS of 0.5 g with a
            // peak of 0.5 times sqrt 2.
            inserted = connection.exec(
                QStringLiteral("INSERT INTO EnvelopeData (DirectionID, TransDate, MeasDate, "
                               "TotalRMSA, TotalPeakA, BandWidth) VALUES (?, ?, ?, ?, ?, ?)"),
                {directionId, now, now, 0.5, 0.5 * InputRoot2, 0});
        } else {
            // The Data row starts at displacement 3/1000 (shown as 3 on unit index 0, detector 0,
            // metric), velocity 2, acceleration 1, each peak being its RMS times sqrt 2, and BC
            // 0.5.
            inserted = connection.exec(
                QStringLiteral("INSERT INTO Data (DirectionID, TransDate, MeasDate, DR_FreqRange, "
                               "DR_BCFreqFilter, BandWidth, TotalRMSD, TotalPeakD, TotalRMSV, "
                               "TotalPeakV, TotalRMSA, TotalPeakA, BC) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {directionId, now, now, 1, 1, 0, 3.0 / 1000, 3 * InputRoot2 / 1000, 2.0,
                 2 * InputRoot2, 1.0, InputRoot2, 0.5});
        }
        if (!inserted) {
            error = connection.lastError();
            return false;
        }
        // The machine gets a note for the day: a machine or day that could not be read, or a
        // note the database refused, adds no row either.
        if (!HiddenEdit::NoteOnDay(connection, directionId, now)) {
            error = connection.lastError();
            return false;
        }
        // Marking the alarm status is the last step; its refusal turns the whole add into a
        // failure.
        return markAlarmStatus(connection, error);
    });
    if (!outcome.added)
        outcome.error = error.isEmpty() ? connection.lastError() : error;
    return outcome;
}

DeleteOutcome DeleteRow(Connection &connection, Kind kind, qint32 dataId)
{
    DeleteOutcome outcome;
    // Kind::None returns the default outcome without calling the delete.
    if (kind == Kind::None)
        return outcome;
    const HiddenEdit::Outcome deleted = HiddenEdit::DeleteMeasurement(
        connection, kind == Kind::Envelope ? HiddenEdit::Table::Envelope : HiddenEdit::Table::Data,
        dataId);
    outcome.deleted = deleted.done;
    // A refusal with text counts as a failure; done false with no refusal text is reported as the
    // row already being gone, and that is not counted as deleted.
    outcome.rowGone = !deleted.done && deleted.refusal.isEmpty();
    outcome.error = deleted.refusal;
    return outcome;
}

} // namespace VibrationInput
