#include "database/connection/sql_dialect.h"

#include "platform/connection.h"

#include <stdexcept>

namespace modDatabase {

namespace {

const QString FromWord = QStringLiteral(" FROM ");
const QString WhereWord = QStringLiteral(" WHERE ");
const QString AndWord = QStringLiteral(" AND ");

// Rewrites " FROM <joins>" into " FROM <tables>" plus " WHERE <join conditions> AND ". The blanks
// that the removed words leave behind stay where they are; Oracle does not mind them.
QString rewriteJoins(QString fromClause)
{
    fromClause.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
    fromClause.replace(QStringLiteral(" INNER "), QStringLiteral(" "));
    fromClause.replace(QStringLiteral(" JOIN "), QStringLiteral(","));
    fromClause.replace(QStringLiteral(" ON "), QStringLiteral(", AND "));

    // Items are the comma-separated parts after the first table, each with its leading comma.
    // An item with " AND " in it was an ON clause: it loses its leading ", AND ".
    const qsizetype firstComma = fromClause.indexOf(QLatin1Char(','));
    QString tables = firstComma < 0 ? fromClause : fromClause.left(firstComma);
    QString conditions = WhereWord;
    if (firstComma >= 0) {
        const QStringList parts = fromClause.mid(firstComma + 1).split(QLatin1Char(','));
        for (const QString &part : parts) {
            const QString item = QLatin1Char(',') + part;
            if (item.contains(AndWord))
                conditions += item.mid(6) + AndWord;
            else
                tables += item + QLatin1Char(' ');
        }
    }
    return tables + conditions;
}

} // namespace

QString AdaptSqlToDialect(const QString &sql, const Connection &connection)
{
    const QString upper = sql.toUpper();
    if (!connection.isOracle() || !upper.contains(QStringLiteral(" INNER "))
        || !upper.contains(QStringLiteral(" JOIN ")) || !upper.contains(WhereWord))
        return upper;

    const qsizetype from = upper.indexOf(FromWord);
    if (from < 0)
        throw std::invalid_argument("The SQL text joins tables but has no FROM clause.");
    const qsizetype where = upper.indexOf(WhereWord);
    if (where < from)
        throw std::invalid_argument("The WHERE clause of the SQL text stands before its FROM clause.");

    // The head keeps the blank in front of FROM and gains one more; the tail starts with the
    // blank behind WHERE.
    return upper.left(from + 1) + QLatin1Char(' ') + rewriteJoins(upper.mid(from, where - from))
        + upper.mid(where + WhereWord.size() - 1);
}

} // namespace modDatabase
