#include "shared/nested_delete.h"

#include "platform/sql/connection.h"

namespace NestedDelete {

namespace {

QString latin(const char *text) { return QString::fromLatin1(text); }

// The condition on the key of `level` that selects its rows below the deleted row of level
// `top`: "= ?" at its own level, a subquery through the levels between further down.
QString keysUnder(std::span<const Level> levels, int level, int top)
{
    if (level == top)
        return QStringLiteral(" = ?");
    const Level &l = levels[level];
    return QStringLiteral(" IN (SELECT ") + latin(l.key) + QStringLiteral(" FROM ") + latin(l.table)
           + QStringLiteral(" WHERE ") + latin(l.parentColumn) + keysUnder(levels, level - 1, top)
           + QLatin1Char(')');
}

} // namespace

bool DeleteRowAndBelow(Connection &connection, std::span<const Level> levels, int top,
                       std::int32_t id, bool &deleted)
{
    const QVariantList bound{id};
    const auto remove = [&](const QString &table, const QString &condition) {
        return connection.exec(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ")
                                   + condition,
                               bound);
    };
    for (int level = int(levels.size()) - 1; level >= top; --level) {
        const Level &l = levels[level];
        const QString rows = latin(l.key) + keysUnder(levels, level, top);
        for (const QString &table : l.referring)
            if (!remove(table, rows))
                return false;
        if (level > top) {
            if (!remove(latin(l.table), latin(l.parentColumn) + keysUnder(levels, level - 1, top)))
                return false;
            continue;
        }
        const std::optional<ResultSet> count = connection.query(
            QStringLiteral("SELECT COUNT(*) FROM ") + latin(l.table) + QStringLiteral(" WHERE ")
                + rows,
            bound);
        if (!count || !remove(latin(l.table), rows))
            return false;
        // An answer without a row counts as no row found.
        deleted = !count->isEmpty() && count->value(0, 0).toInt() == 1;
    }
    return true;
}

} // namespace NestedDelete
