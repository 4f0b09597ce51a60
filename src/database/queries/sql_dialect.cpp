#include "database/queries/sql_dialect.h"

#include "platform/sql/connection.h"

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

// A text whose string constants stand aside while the rules run: each constant is replaced by
// a numbered stand-in, '0', '1', ..., which holds no blank, word, comma or parenthesis, so no
// rule can change it, and is put back afterwards wherever the rules moved it.
struct MaskedText {
    QString text;
    QStringList constants;   // each with its quotes
};

MaskedText maskConstants(const QString &sql)
{
    MaskedText masked;
    qsizetype i = 0;
    while (i < sql.size()) {
        if (sql.at(i) != QLatin1Char('\'')) {
            masked.text += sql.at(i++);
            continue;
        }
        // A constant runs to the next quote that is not doubled; an unclosed one to the end.
        qsizetype end = i + 1;
        while (end < sql.size()) {
            if (sql.at(end) == QLatin1Char('\'')) {
                if (end + 1 < sql.size() && sql.at(end + 1) == QLatin1Char('\'')) {
                    end += 2;
                    continue;
                }
                break;
            }
            ++end;
        }
        const qsizetype length = (end < sql.size() ? end + 1 : end) - i;
        masked.text += QLatin1Char('\'') + QString::number(masked.constants.size())
                       + QLatin1Char('\'');
        masked.constants << sql.mid(i, length);
        i += length;
    }
    return masked;
}

QString unmaskConstants(const QString &text, const QStringList &constants)
{
    QString result;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype close = text.at(i) == QLatin1Char('\'')
                                    ? text.indexOf(QLatin1Char('\''), i + 1)
                                    : -1;
        if (close < 0) {
            result += text.at(i++);
            continue;
        }
        result += constants.value(text.mid(i + 1, close - i - 1).toInt());
        i = close + 1;
    }
    return result;
}

} // namespace

QString AdaptSqlToDialect(const QString &sql, const Connection &connection)
{
    const MaskedText masked = maskConstants(sql);
    const QString upper = masked.text.toUpper();
    if (!connection.isOracle() || !upper.contains(QStringLiteral(" INNER "))
        || !upper.contains(QStringLiteral(" JOIN ")) || !upper.contains(WhereWord))
        return unmaskConstants(upper, masked.constants);

    const qsizetype from = upper.indexOf(FromWord);
    if (from < 0)
        throw std::invalid_argument("The SQL text joins tables but has no FROM clause.");
    const qsizetype where = upper.indexOf(WhereWord);
    if (where < from)
        throw std::invalid_argument("The WHERE clause of the SQL text stands before its FROM clause.");

    // The head keeps the blank in front of FROM and gains one more; the tail starts with the
    // blank behind WHERE.
    return unmaskConstants(upper.left(from + 1) + QLatin1Char(' ')
                               + rewriteJoins(upper.mid(from, where - from))
                               + upper.mid(where + WhereWord.size() - 1),
                           masked.constants);
}

} // namespace modDatabase
