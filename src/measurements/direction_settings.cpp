/*
 * Maps the Direction table's columns to and from the DirectionSettings record. Reading goes
 * through DirectionSettingsReader, which finds each column's place by name once per result and
 * then converts rows. Whole numbers are rounded half to even and range-checked, flags become
 * nonzero tests, and the other values go through singleValue. Any whole number out of range
 * rejects the row and leaves the record untouched. DirectionAlarmSettingsColumns names the subset
 * the batch alarm statement selects. Writing checks that the row exists, then builds one UPDATE
 * from the chosen parts with bound values.
 */
#include "measurements/direction_settings.h"
#include "measurements/direction_settings_reader.h"

#include "platform/sql/connection.h"
#include "platform/vb/vb_numbers.h"
#include "measurements/single_column.h"

#include <algorithm>
#include <optional>

namespace modDatabase {

namespace {

// Does nothing when the caller passed no error string.
void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// A whole-number column converted as the classic runtime did (halves to even), checked
// against the field's range; nullopt when the stored value does not fit.
template <typename Field>
std::optional<Field> wholeNumber(const QVariant &value, double low, double high)
{
    // The range check follows rounding: 2.5 becomes 2 and 3.5 becomes 4; for a byte, 255.4 rounds
    // to 255 and passes, while 255.6 rounds to 256 and fails.
    const double rounded = VB::roundHalfEven(value.isNull() ? 0.0 : value.toDouble());
    if (rounded < low || rounded > high)
        return std::nullopt;
    return static_cast<Field>(rounded);
}

// Null is false; any nonzero number, such as -1, is true.
bool flag(const QVariant &value)
{
    return !value.isNull() && value.toDouble() != 0;
}

// The columns the settings are read from, in the order of DirectionSettingsReader's table.
enum SettingsColumn {
    AlarmUnit, AlarmAverage, OverallW, OverallD, OverallWg, OverallDg, RCollectBC,
    RCollectEnvFRange, NarrowAL3, RCollectTime, RSampleNos, RTransdID, RFmax, RResolution,
    NarrowAL1, NarrowAL2, NarrowAL4, NarrowAL5, NarrowAL6, ColumnCount
};

// Indexed by SettingsColumn, so entries must stay in the enum's order; the envelope range column
// is spelled with an underscore here, unlike the enum name.
const char *const ColumnNames[ColumnCount] = {
    "AlarmUnit", "AlarmAverage", "OverallW", "OverallD", "OverallWg", "OverallDg", "RCollectBC",
    "RCollectEnv_FRange", "NarrowAL3", "RCollectTime", "RSampleNos", "RTransdID", "RFmax",
    "RResolution", "NarrowAL1", "NarrowAL2", "NarrowAL4", "NarrowAL5", "NarrowAL6",
};

// Selects every column because the reader finds its columns by name.
QString selectRow(qint32 directionId)
{
    return QStringLiteral(" SELECT * FROM Direction  WHERE DirectionID=")
           + VB::sqlNumber(directionId);
}

} // namespace

QString DirectionAlarmSettingsColumns()
{
    QStringList names;
    // The reader finds these columns by name, so the DirectionID the batch statement selects
    // before them shifts nothing.
    for (const SettingsColumn c : {AlarmUnit, AlarmAverage, OverallW, OverallD, OverallWg,
                                   OverallDg, NarrowAL1, NarrowAL2, RCollectEnvFRange, NarrowAL3,
                                   RSampleNos, RTransdID})
        names << QString::fromLatin1(ColumnNames[c]);
    return names.join(QStringLiteral(", "));
}

DirectionSettingsReader::DirectionSettingsReader(const ResultSet &rows) : m_rows(rows)
{
    // Places are looked up once here and reused for every row read.
    for (const char *name : ColumnNames)
        m_columns << rows.columnIndex(QString::fromLatin1(name));
}

bool DirectionSettingsReader::read(int row, DirectionSettings &settings) const
{
    const auto column = [&](SettingsColumn c) { return m_rows.value(row, m_columns[c]); };
    const auto byteOf = [&](SettingsColumn c) { return wholeNumber<quint8>(column(c), 0, 255); };
    const auto shortOf = [&](SettingsColumn c) {
        return wholeNumber<qint16>(column(c), -32768, 32767);
    };

    const auto alarmUnit = byteOf(AlarmUnit);
    const auto alarmAverage = byteOf(AlarmAverage);
    const auto transducer = byteOf(RTransdID);
    const auto envelopeRange = shortOf(RCollectEnvFRange);
    const auto envelopeOn = shortOf(NarrowAL3);
    const auto samples = shortOf(RSampleNos);
    // All six whole numbers are checked before anything is assigned, so a rejected row leaves
    // `settings` exactly as it was.
    if (!alarmUnit || !alarmAverage || !transducer || !envelopeRange || !envelopeOn || !samples)
        return false;

    // Starting from a copy keeps any fields of the record this reader does not set.
    DirectionSettings read = settings;
    read.AlarmUnit = *alarmUnit;
    read.AlarmAverage = *alarmAverage;
    read.OverallW = singleValue(column(OverallW));
    read.OverallD = singleValue(column(OverallD));
    read.OverallWg = singleValue(column(OverallWg));
    read.OverallDg = singleValue(column(OverallDg));
    read.RCollectBC = flag(column(RCollectBC));
    read.RCollectEnv_FRange = *envelopeRange;
    read.NarrowAL3 = *envelopeOn;
    read.RCollectTime = flag(column(RCollectTime));
    // A route measurement takes at least one sample; 0 stands for the usual eight.
    read.RSampleNos = *samples == 0 ? qint16(8) : std::max<qint16>(*samples, 1);
    read.RTransdID = *transducer;
    read.RFmax = singleValue(column(RFmax));
    read.RResolution = singleValue(column(RResolution));
    read.NarrowAL1 = singleValue(column(NarrowAL1));
    read.NarrowAL2 = singleValue(column(NarrowAL2));
    read.NarrowAL4 = singleValue(column(NarrowAL4));
    read.NarrowAL5 = singleValue(column(NarrowAL5));
    read.NarrowAL6 = singleValue(column(NarrowAL6));
    settings = read;
    return true;
}

bool ReadDirectionSettings(Connection &connection, qint32 directionId,
                           DirectionSettings &settings, QString *error)
{
    // Emptied first, so both success and a missing row leave the error empty.
    setError(error, {});
    const std::optional<ResultSet> rows = connection.query(selectRow(directionId));
    if (!rows) {
        setError(error, connection.lastError());
        return false;
    }
    // A missing row is a failure without an error text.
    if (rows->isEmpty())
        return false;
    // On an out-of-range value the reader has already left `settings` untouched.
    if (!DirectionSettingsReader(*rows).read(0, settings)) {
        setError(error, QStringLiteral("A setting of direction %1 is out of its range.")
                            .arg(directionId));
        return false;
    }
    return true;
}

bool WriteDirectionSettings(Connection &connection, qint32 directionId,
                            const DirectionSettings &settings, bool writeAlarmPart,
                            bool writeCollectionPart, QString *error)
{
    setError(error, {});
    // An invalid result means the count statement failed; a count of 0 means no row, reported as
    // false with an empty error.
    const QVariant found = connection.scalar(
        QStringLiteral("SELECT COUNT(*) FROM Direction WHERE DirectionID=")
        + VB::sqlNumber(directionId));
    if (!found.isValid()) {
        setError(error, connection.lastError());
        return false;
    }
    if (found.toInt() == 0)
        return false;

    QStringList assignments;
    QVariantList values;
    // Assignments and values grow together, because the placeholders are bound by position.
    const auto set = [&](const char *column, const QVariant &value) {
        assignments << QString::fromLatin1(column) + QStringLiteral(" = ?");
        values << value;
    };
    if (writeAlarmPart) {
        set("AlarmAverage", int(settings.AlarmAverage));
        set("AlarmUnit", int(settings.AlarmUnit));
        set("OverallD", double(settings.OverallD));
        set("OverallDg", double(settings.OverallDg));
        set("OverallW", double(settings.OverallW));
        set("OverallWg", double(settings.OverallWg));
        set("NarrowAL1", double(settings.NarrowAL1));
        set("NarrowAL2", double(settings.NarrowAL2));
    }
    // The collection part may be written alone or together with the alarm part; order within the
    // statement follows the calls below.
    if (writeCollectionPart) {
        set("RCollectBC", settings.RCollectBC);
        set("RCollectTime", settings.RCollectTime);
        set("RFmax", double(settings.RFmax));
        set("RResolution", double(settings.RResolution));
        // The column holds a byte: 256 samples are stored as the most it can take.
        set("RSampleNos", settings.RSampleNos == 256 ? 255 : int(settings.RSampleNos));
        set("RTransdID", int(settings.RTransdID));
        set("NarrowAL3", int(settings.NarrowAL3));
        set("NarrowAL4", double(settings.NarrowAL4));
        set("NarrowAL5", double(settings.NarrowAL5));
        set("NarrowAL6", double(settings.NarrowAL6));
        set("RCollectEnv_FRange", int(settings.RCollectEnv_FRange));
    }
    // With neither part chosen, no statement runs and the existing row counts as success.
    if (assignments.isEmpty())
        return true;

    // Only the SET values are bound; the id is written into the WHERE text.
    if (!connection.exec(QStringLiteral("UPDATE Direction SET ") + assignments.join(", ")
                             + QStringLiteral(" WHERE DirectionID=") + VB::sqlNumber(directionId),
                         values)) {
        setError(error, connection.lastError());
        return false;
    }
    return true;
}

} // namespace modDatabase
