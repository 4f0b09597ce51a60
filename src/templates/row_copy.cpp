/*
 * Builds the SQL that copies rows between tables whose columns may differ, on SQL Server, Oracle
 * and SQLite. Column lists come from each engine's catalog, and sharedColumns matches them against
 * a source result case-insensitively, skipping excluded and repeated names. overwriteRow uses the
 * matched columns to update one row by id. RowInserter builds one INSERT at construction, bound
 * columns first and copied columns after, and binds each row's values when inserting, returning
 * the engine's new id where asked. Table names go into SQL text only after passing isPlainName.
 */
#include "templates/row_copy.h"

#include "database/schema/schema_description.h"

#include <QRegularExpression>

namespace RowCopy {

namespace {

// A table name the program gives: letters, digits and underscores, starting with a letter.
bool isPlainName(const QString &name)
{
    // "Point" matches; "1Point" or "Point;" does not.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
    return plain.match(name).hasMatch();
}

QString catalogQuery(const Connection &db)
{
    // The filter is on TABLE_NAME alone, so a name present in two schemas lists its columns twice.
    if (db.isSqlServer())
        return QStringLiteral("SELECT COLUMN_NAME FROM INFORMATION_SCHEMA.COLUMNS "
                              "WHERE TABLE_NAME = ? ORDER BY ORDINAL_POSITION");
    if (db.isOracle())
        // Tables are made with unquoted names, which Oracle keeps in capitals.
        return QStringLiteral("SELECT COLUMN_NAME FROM USER_TAB_COLUMNS "
                              "WHERE TABLE_NAME = UPPER(?) ORDER BY COLUMN_ID");
    return QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid");
}

int indexOf(const QStringList &names, const QString &name)
{
    // A case-insensitive linear search: "pointid" finds "PointID", and an absent name gives -1.
    for (int i = 0; i < names.size(); ++i)
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

std::optional<QStringList> tableColumns(Connection &db, const QString &table, QString *error)
{
    const std::optional<ResultSet> rows = db.query(catalogQuery(db), {table});
    if (!rows) {
        if (error)
            *error = db.lastError();
        return std::nullopt;
    }
    QStringList names;
    for (int row = 0; row < rows->size(); ++row)
        names << rows->value(row, 0).toString();
    // A catalog with no rows for the name means the table does not exist.
    if (names.isEmpty()) {
        if (error)
            *error = QStringLiteral("The database has no table %1.").arg(table);
        return std::nullopt;
    }
    return names;
}

QString quotedName(const Connection &db, const QString &name)
{
    // A closing delimiter inside a name is doubled: "a]b" becomes "[a]]b]" on SQL Server, and a"b
    // becomes "a""b" elsewhere.
    if (db.isSqlServer()) {
        QString inner = name;
        inner.replace(QLatin1Char(']'), QStringLiteral("]]"));
        return QLatin1Char('[') + inner + QLatin1Char(']');
    }
    QString inner = name;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

const QStringList &machineOwnColumns()
{
    static const QStringList own{QStringLiteral("MachineID"), QStringLiteral("PlantID"),
                                 QStringLiteral("Name"), QStringLiteral("TreeOrder")};
    return own;
}

bool overwriteRow(Connection &db, const QString &table, const QString &idColumn, qint64 id,
                  const ResultSet &source, const QStringList &kept, QString *error)
{
    // table and idColumn are put into the SQL text unquoted, so only plain names pass.
    if (!isPlainName(table) || !isPlainName(idColumn)) {
        if (error)
            *error = QStringLiteral("The table %1 cannot be written.").arg(table);
        return false;
    }
    const std::optional<QStringList> target = tableColumns(db, table, error);
    if (!target)
        return false;
    QStringList assignments;
    QVariantList values;
    // Values come from row 0 of `source`, taken through each column's source index.
    for (const SharedColumn &column : sharedColumns(*target, source.columns, kept)) {
        assignments << quotedName(db, column.name) + QStringLiteral(" = ?");
        values << source.value(0, column.source);
    }
    // With nothing to assign, no statement runs and the call succeeds.
    if (assignments.isEmpty())
        return true;
    // The id is bound last to match the WHERE placeholder.
    values << id;
    if (db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                    .arg(table, assignments.join(QStringLiteral(", ")), idColumn),
                values))
        return true;
    if (error)
        *error = db.lastError();
    return false;
}

QVector<SharedColumn> sharedColumns(const QStringList &target, const QStringList &source,
                                    const QStringList &excluded)
{
    QVector<SharedColumn> shared;
    QStringList taken;
    // The result follows the target's column order and spelling. Example: target [ID, Name, Name],
    // source [name, ID] and excluded [ID] give one entry, Name from source index 0.
    for (const QString &name : target) {
        // A catalog can name a column twice (the same table in two schemas of a server); an
        // insert names each once.
        if (indexOf(excluded, name) >= 0 || indexOf(taken, name) >= 0)
            continue;
        taken << name;
        const int from = indexOf(source, name);
        if (from >= 0)
            shared.push_back({name, from});
    }
    return shared;
}

RowInserter::RowInserter(Connection &target, const QString &table,
                         const QStringList &sourceColumns, const QStringList &setColumns,
                         const QStringList &excluded)
    : m_target(target), m_table(table)
{
    // Any failure in the constructor stops with m_error set and m_sql left unbuilt.
    if (!isPlainName(table)) {
        m_error = QStringLiteral("\"%1\" is not a table name.").arg(table);
        return;
    }
    QString why;
    const std::optional<QStringList> columns = tableColumns(target, table, &why);
    if (!columns) {
        m_error = why;
        return;
    }
    Schema::Table described;
    described.name = table;
    // The sequence name is used only on the SQL Server and Oracle path of insertReturningId.
    m_sequence = Schema::oracleSequenceName(described);

    QStringList names;
    // Bound columns come first, in the target's spelling. Each one must exist, or the inserter
    // fails.
    for (const QString &set : setColumns) {
        const int at = indexOf(*columns, set);
        if (at < 0) {
            m_error = QStringLiteral("The table %1 has no column %2.").arg(table, set);
            return;
        }
        names << quotedName(target, columns->at(at));
    }
    m_setCount = int(setColumns.size());
    for (const SharedColumn &column :
         sharedColumns(*columns, sourceColumns, QStringList(excluded) << setColumns)) {
        names << quotedName(target, column.name);
        m_sources << column.source;
    }
    if (names.isEmpty()) {
        m_error = QStringLiteral("The table %1 shares no column with the copied rows.").arg(table);
        return;
    }
    QStringList marks;
    for (int i = 0; i < names.size(); ++i)
        marks << QStringLiteral("?");
    m_sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

QVariantList RowInserter::values(const ResultSet &source, int row,
                                 const QVariantList &setValues) const
{
    // Bound values come first, then the source values in m_sources order, which matches m_sql's
    // column list.
    QVariantList bound = setValues;
    for (int from : m_sources)
        bound << source.value(row, from);
    return bound;
}

std::optional<qint64> RowInserter::insertReturningId(const ResultSet &source, int row,
                                                     const QVariantList &setValues)
{
    // A wrong count of bound values or a row out of range returns nullopt before the database is
    // touched.
    if (!isReady() || setValues.size() != m_setCount || row < 0 || row >= source.size())
        return std::nullopt;
    const QVariantList bound = values(source, row, setValues);
    if (m_target.isSqlServer() || m_target.isOracle())
        return m_target.insertReturningId(m_sql, bound, m_sequence);
    // SQLite: the kept statement, then the row id it gave.
    if (!m_target.prepared(m_sql).exec(bound))
        return std::nullopt;
    bool ok = false;
    const qint64 id = m_target.lastInsertId().toLongLong(&ok);
    // An id that does not parse or is not positive counts as failed.
    if (!ok || id <= 0)
        return std::nullopt;
    return id;
}

bool RowInserter::insert(const ResultSet &source, int row, const QVariantList &setValues)
{
    // These are the same checks as insertReturningId, for rows whose new id is not needed.
    if (!isReady() || setValues.size() != m_setCount || row < 0 || row >= source.size())
        return false;
    return m_target.prepared(m_sql).exec(values(source, row, setValues));
}

} // namespace RowCopy
