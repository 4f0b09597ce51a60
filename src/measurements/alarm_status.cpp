#include "measurements/alarm_status.h"

#include "platform/sql/connection.h"
#include "platform/vb/vb_numbers.h"
#include "platform/vb/vbformat.h"
#include "shared/translation.h"

#include <QUuid>

namespace modONLINE {

namespace {

const QString SelectRecord = QStringLiteral("SELECT * FROM AlarmStatus");

// The columns after FlagMustUpdate, as every update of the row writes them.
const QString Bookkeeping =
    QStringLiteral("FlagLogic = ?, FlagByte = ?, FlagLong = ?, FlagKey = ? WHERE AlarmID = ?");

// Every write puts the bookkeeping columns back to their written values ("0" in FlagKey but
// for the key of an update that starts); the flag is written unless the write leaves it to
// whoever set it last.
QVariantList flagValues(std::optional<bool> mustUpdate, const QString &key = QStringLiteral("0"))
{
    QVariantList values{0, 0, 0, key};
    if (mustUpdate)
        values.prepend(*mustUpdate ? 1 : 0);
    return values;
}

// Writes the first row of the record, `current` as just read, or adds the row to an empty
// table. `lastUpdate` is the program's day number as SQL text; empty leaves LastUpdate alone. A
// `mustUpdate` of nullopt leaves FlagMustUpdate alone in an existing row and writes false into
// a new one. Every failure leaves the record as it was.
[[nodiscard]] bool writeRecordOver(Connection &connection, const ResultSet &current,
                                   std::optional<bool> mustUpdate, const QString &lastUpdate)
{
    if (current.isEmpty()) {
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
    params << current.value(0, QStringLiteral("AlarmID"));
    const QString stamp = lastUpdate.isEmpty()
        ? QString()
        : QStringLiteral("LastUpdate = ") + lastUpdate + QStringLiteral(", ");
    const QString flag = mustUpdate ? QStringLiteral("FlagMustUpdate = ?, ") : QString();
    return connection.exec(QStringLiteral("UPDATE AlarmStatus SET ") + stamp + flag + Bookkeeping,
                           params);
}

// The same after reading the record.
bool writeRecord(Connection &connection, std::optional<bool> mustUpdate, const QString &lastUpdate)
{
    const std::optional<ResultSet> current = connection.query(SelectRecord);
    return current && writeRecordOver(connection, *current, mustUpdate, lastUpdate);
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

bool StampAlarmStatusDate(Connection &connection)
{
    return writeRecord(connection, std::nullopt, VB::sqlNumber(VB::now()));
}

std::optional<QString> MarkAlarmStatusUpdating(Connection &connection)
{
    const std::optional<ResultSet> current = connection.query(SelectRecord);
    if (!current)
        return std::nullopt;
    if (current->isEmpty())
        return QString();
    // Unique to this run of this copy, and never "0", which every other write leaves.
    const QString key =
        QStringLiteral("update ") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QVariantList params = flagValues(true, key);
    params << current->value(0, QStringLiteral("AlarmID"));
    const QString mark = QStringLiteral("UPDATE AlarmStatus SET FlagMustUpdate = ?, ") + Bookkeeping;
    if (!connection.exec(mark, params))
        return std::nullopt;
    return key;
}

bool StampAlarmStatusUpdated(Connection &connection, const QString &key)
{
    const QString now = VB::sqlNumber(VB::now());
    const std::optional<ResultSet> current = connection.query(SelectRecord);
    if (!current)
        return false;
    // A table still empty gets its first row, marked when the update's own row went away; a
    // row that the update did not find at its start was added by another write since, and
    // keeps its mark.
    if (current->isEmpty())
        return writeRecordOver(connection, *current, !key.isEmpty(), now);
    if (key.isEmpty())
        return writeRecordOver(connection, *current, std::nullopt, now);
    // One statement decides and writes, so no mark can fall between a look at the key and the
    // clearing.
    QVariantList params{key};
    params << flagValues(std::nullopt) << current->value(0, QStringLiteral("AlarmID"));
    return connection.exec(QStringLiteral("UPDATE AlarmStatus SET LastUpdate = ") + now
                               + QStringLiteral(", FlagMustUpdate = CASE WHEN FlagKey = ? THEN 0 "
                                                "ELSE FlagMustUpdate END, ")
                               + Bookkeeping,
                           params);
}

QString AlarmStatusRefusal(Connection &connection)
{
    QString text = ModShare::TranslateMessage(
        QStringLiteral("The alarm status could not be marked"), 10106);
    const QString reason = connection.lastError();
    if (!reason.isEmpty())
        text += QStringLiteral(": ") + reason;
    return text;
}

std::optional<AlarmStatusRecord> ReadAlarmStatus(Connection &connection, QString *failure)
{
    const std::optional<ResultSet> rows = connection.query(SelectRecord);
    if (failure) {
        failure->clear();
        if (!rows)
            *failure = connection.lastError().isEmpty()
                           ? QStringLiteral("The engine gave no reason.")
                           : connection.lastError();
    }
    if (!rows || rows->isEmpty())
        return std::nullopt;
    AlarmStatusRecord record;
    record.LastUpdate = numberOf(rows->value(0, QStringLiteral("LastUpdate"))).value_or(0);
    record.FlagMustUpdate =
        numberOf(rows->value(0, QStringLiteral("FlagMustUpdate"))).value_or(0) != 0;
    return record;
}

} // namespace modONLINE
