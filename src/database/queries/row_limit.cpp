/*
 * Adds a row cap to a SELECT text, in the form chosen by the connection's engine.
 */
#include "database/queries/row_limit.h"

#include "platform/sql/connection.h"

#include <QRegularExpression>

namespace modDatabase {

QString LimitRows(const QString &select, int maxRows, const Connection &connection)
{
    if (maxRows <= 0)
        return select;
    const QString count = QString::number(maxRows);
    if (connection.isSqlServer()) {
        static const QRegularExpression firstSelect(
            QStringLiteral("^(\\s*SELECT)\\b"), QRegularExpression::CaseInsensitiveOption);
        QString limited = select;
        // Only the leading SELECT is matched, so "select x" with 10 becomes "select TOP 10 x", and
        // later SELECTs of subqueries stay as they are.
        limited.replace(firstSelect, QStringLiteral("\\1 TOP ") + count);
        return limited;
    }
    if (connection.isOracle())
        return QStringLiteral("SELECT * FROM (") + select + QStringLiteral(") WHERE ROWNUM <= ")
               + count;
    // Any other engine gets LIMIT appended at the end.
    return select + QStringLiteral(" LIMIT ") + count;
}

} // namespace modDatabase
