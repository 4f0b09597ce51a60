#include "measurements/alarm_status.h"

#include "platform/connection.h"
#include "platform/vb_numbers.h"
#include "platform/vbformat.h"

namespace modONLINE {

namespace {

const QString SelectRecord = QStringLiteral("SELECT * FROM AlarmStatus");

// Every write puts the bookkeeping columns back to their written values; the flag is written
// unless the write leaves it to whoever set it last.
QVariantList flagValues(std::optional<bool> mustUpdate)
{
    QVariantList values{0, 0, 0, QStringLiteral("0")};
    if (mustUpdate)
        values.prepend(*mustUpdate ? 1 : 0);
    return values;
}

// Writes the first row of the record, or adds it to an empty table when `addMissingRow`.
// `lastUpdate` is the program's day number as SQL text; empty leaves LastUpdate alone. A
// `mustUpdate` of nullopt leaves FlagMustUpdate alone in an existing row and writes false into
// a new one. Every failure leaves the record as it was.
bool writeRecord(Connection &connection, std::optional<bool> mustUpdate, const QString &lastUpdate,
                 bool addMissingRow = true)
{
    const std::optional<ResultSet> current = connection.query(SelectRecord);
    if (!current)
        return false;

    if (current->isEmpty()) {
        // A clearing has nothing to clear in an empty table, which reads as marked anyway.
        if (!addMissingRow)
            return true;
        // A mark leaves LastUpdate to the column's default. SQL Server has none, so there a mark
        // cannot add the first row; the table stays empty, which reads as a required update all
        // the same.
        QString columns = QStringLiteral("FlagMustUpdate, FlagLogic, FlagByte, FlagLong, FlagKey");
        QString values = QStringLiteral("?, ?, ?, ?, ?");
        if (!lastUpdate.isEmpty()) {
            columns.prepend(QStringLiteral("LastUpdate, "));
            values.prepend(lastUpdate + QStringLiteral(", "));
        }
        return connection.exec(QStringLiteral("INSERT INTO AlarmStatus (") + columns
                                   + QStringLiteral(") VALUES (") + values + QLatin1Char(')'),
                               flagValues(mustUpdate.value_or(false)));
    }

    // Further rows, which two copies adding the first row at once may leave, are ignored.
    QVariantList params = flagValues(mustUpdate);
    params << current->value(0, QStringLiteral("AlarmID"));
    const QString stamp = lastUpdate.isEmpty()
        ? QString()
        : QStringLiteral("LastUpdate = ") + lastUpdate + QStringLiteral(", ");
    const QString flag = mustUpdate ? QStringLiteral("FlagMustUpdate = ?, ") : QString();
    return connection.exec(QStringLiteral("UPDATE AlarmStatus SET ") + stamp + flag
                               + QStringLiteral("FlagLogic = ?, FlagByte = ?, "
                                                "FlagLong = ?, FlagKey = ? WHERE AlarmID = ?"),
                           params);
}

// A column read as a number: engines give Decimal and bit values as numbers, texts or Booleans.
std::optional<double> numberOf(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? 1.0 : 0.0;
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? std::optional<double>(number) : std::nullopt;
}

} // namespace

bool SetAlarmStatusMustUpdate(Connection &connection)
{
    return writeRecord(connection, true, QString());
}

bool WriteAlarmStatusUpdated(Connection &connection, bool mustUpdate)
{
    return writeRecord(connection, mustUpdate, VB::sqlNumber(VB::now()));
}

bool ClearAlarmStatusMustUpdate(Connection &connection)
{
    return writeRecord(connection, false, QString(), false);
}

bool StampAlarmStatusDate(Connection &connection)
{
    return writeRecord(connection, std::nullopt, VB::sqlNumber(VB::now()));
}

std::optional<AlarmStatusRecord> ReadAlarmStatus(Connection &connection)
{
    const std::optional<ResultSet> rows = connection.query(SelectRecord);
    if (!rows || rows->isEmpty())
        return std::nullopt;
    AlarmStatusRecord record;
    record.LastUpdate = numberOf(rows->value(0, QStringLiteral("LastUpdate"))).value_or(0);
    record.FlagMustUpdate =
        numberOf(rows->value(0, QStringLiteral("FlagMustUpdate"))).value_or(0) != 0;
    return record;
}

} // namespace modONLINE
