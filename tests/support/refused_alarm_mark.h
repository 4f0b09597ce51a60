// A database that refuses every write of the shared alarm-status record, as one whose record
// another program holds locked would: triggers abort an update of the row and the insert of a
// first one, with a reason of their own.
#pragma once

#include "platform/sql/connection.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace RefusedAlarmMark {

// The reason the triggers give, and the whole reason a window tells: the program's sentence,
// then the engine's text (the trigger's reason and the driver's own words).
inline const QString Reason = QStringLiteral("the alarm status is locked");
inline const QString Told = QStringLiteral("The alarm status could not be marked: ") + Reason
                            + QStringLiteral(" Unable to fetch row");

// Makes the database refuse every write of the record from now on; false when a trigger could
// not be made (the connection's lastError() says why). Triggers reach every connection of the
// file.
inline bool install(Connection &db)
{
    for (const char *when : {"INSERT", "UPDATE"}) {
        const QString sql =
            QStringLiteral("CREATE TRIGGER RefuseAlarmStatus%1 BEFORE %1 ON AlarmStatus BEGIN "
                           "SELECT RAISE(ABORT, '%2'); END")
                .arg(QLatin1String(when), Reason);
        if (!db.execDirect(sql))
            return false;
    }
    return true;
}

// Takes the triggers away again; false when one could not be dropped.
inline bool remove(Connection &db)
{
    for (const char *when : {"INSERT", "UPDATE"}) {
        if (!db.execDirect(QStringLiteral("DROP TRIGGER IF EXISTS RefuseAlarmStatus")
                           + QLatin1String(when)))
            return false;
    }
    return true;
}

// Every row of the record as text, to compare the record before and after a change.
inline QString rowsOf(Connection &db)
{
    const std::optional<ResultSet> rows =
        db.query(QStringLiteral("SELECT * FROM AlarmStatus ORDER BY AlarmID"));
    if (!rows)
        return QStringLiteral("unreadable: ") + db.lastError();
    QStringList lines;
    for (const QVector<QVariant> &row : rows->rows) {
        QStringList values;
        for (const QVariant &value : row)
            values << value.toString();
        lines << values.join(QLatin1Char('|'));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace RefusedAlarmMark
