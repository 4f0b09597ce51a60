/*
 * Helpers for the route writers: finding a table's Oracle sequence in the schema description, and
 * a single-row update that answers the number of rows it matched.
 */
#include "routes/route_sql.h"

#include "database/schema/schema_description.h"
#include "platform/sql/connection.h"

namespace RouteSql {

QString oracleSequence(const QString &table)
{
    // A table missing from the measurement tables gives an empty name.
    const Schema::Table *described = Schema::findTable(Schema::measurementTables(), table);
    return described ? Schema::oracleSequenceName(*described) : QString();
}

int updateOneRow(Connection &connection, const QString &table, const QString &assignments,
                 const QString &idColumn, std::int32_t id, QVariantList values)
{
    // The count and the update share this WHERE clause, so they address the same rows.
    const QString where = QStringLiteral(" WHERE ") + idColumn + QStringLiteral(" = ?");
    int changed = 0;
    const bool committed = inTransaction(connection, [&] {
        // The engines report changed rows each in their own way; the count before is the same
        // everywhere.
        const QVariant found = connection.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table
                                                     + where,
                                                 {id});
        if (!found.isValid())
            return false;
        // The answer is the count taken before the update, e.g. 1 for an id that exists.
        changed = found.toInt();
        // The id goes after the assignment values, matching the placeholder order SET … = ? WHERE
        // … = ?.
        values << id;
        // When no row matches, the UPDATE is skipped and the step succeeds with 0.
        return changed == 0
               || connection.exec(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ")
                                      + assignments + where,
                                  values);
    });
    // A failed transaction answers 0 even when the count found the row.
    return committed ? changed : 0;
}

} // namespace RouteSql
