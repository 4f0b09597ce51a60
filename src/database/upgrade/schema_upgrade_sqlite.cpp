#include "database/upgrade/schema_upgrade_sqlite.h"

#include "database/upgrade/schema_upgrade_tables.h"
#include "database/schema/sqlite_ddl.h"
#include "platform/sql/sql_connection.h"

#include <algorithm>

namespace SchemaUpgrade {

namespace {

using Schema::Column;
using Schema::Link;
using Schema::Table;

// Thrown inside this file: the change that failed, which undoes the whole run.
struct Failed {
    QString why;
};

bool containsName(const QStringList &names, const QString &name)
{
    return names.contains(name, Qt::CaseInsensitive);
}

QString quoted(const QString &name)
{
    const std::optional<QString> q = Schema::quoteIdentifier(name);
    if (!q)
        throw Failed{QStringLiteral("\"%1\" is not a valid name.").arg(name)};
    return *q;
}

// The statements that lay a table with these relations. The generator wants each parent's key
// described; a one-column stand-in of each parent does, and its own statement is dropped.
QStringList tableStatements(const Table &table, const QVector<Link> &links)
{
    QVector<Table> tables;
    for (const Link &link : links) {
        Column key;
        key.name = link.column;
        key.accessType = Schema::AccessType::Long;
        auto parent = std::find_if(tables.begin(), tables.end(),
                                   [&](const Table &t) { return t.name == link.parent; });
        if (parent == tables.end()) {
            tables << Table{};
            parent = tables.end() - 1;
            parent->name = link.parent;
        }
        parent->columns << key;
    }
    const qsizetype standIns = tables.size();
    Table laid = table;
    laid.links = links;
    tables << laid;
    QString error;
    const QStringList statements = Schema::sqliteStatements(tables, &error);
    if (statements.isEmpty())
        throw Failed{error};
    return statements.mid(standIns);
}

// A column as ALTER TABLE ADD COLUMN writes it: the body of the CREATE TABLE of a table that
// holds that column alone.
QString columnDefinition(const QString &table, const Column &column)
{
    Table alone;
    alone.name = table;
    alone.columns = {column};
    const QString create = tableStatements(alone, {}).front();
    const qsizetype open = create.indexOf(QLatin1Char('('), create.indexOf(quoted(table)));
    const qsizetype close = create.lastIndexOf(QLatin1Char(')'));
    return create.mid(open + 1, close - open - 1).trimmed();
}

class SqliteUpgrade {
public:
    explicit SqliteUpgrade(Connection &db) : m_db(db) {}

    void run()
    {
        for (const Table &table : addedTables())
            if (!nameTaken(table.name))
                exec(tableStatements(accessForm(table), makeableLinks(table)));
        for (const AddedColumn &added : addedColumns()) {
            const std::optional<QString> table = storedTable(added.table);
            if (table && !containsName(columnsOf(*table), added.column.name))
                exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                         .arg(quoted(*table), columnDefinition(*table, added.column)));
        }
        for (const Table &table : addedTables())
            completeRelations(table);
        for (const Table &table : Schema::measurementTables())
            layLinkIndexes(table);
        for (const Table &table : addedTables())
            layLinkIndexes(table);
    }

private:
    void exec(const QString &sql, const QVariantList &params = {})
    {
        if (!m_db.exec(sql, params))
            throw Failed{m_db.lastError()};
    }

    void exec(const QStringList &statements)
    {
        for (const QString &sql : statements)
            exec(sql);
    }

    ResultSet query(const QString &sql, const QVariantList &params = {})
    {
        std::optional<ResultSet> rows = m_db.query(sql, params);
        if (!rows)
            throw Failed{m_db.lastError()};
        return *rows;
    }

    QStringList firstColumn(const QString &sql, const QVariantList &params)
    {
        const ResultSet rows = query(sql, params);
        QStringList values;
        for (int i = 0; i < rows.size(); ++i)
            values << rows.value(i, 0).toString();
        return values;
    }

    // Tables, views and indexes share one name space: any of them takes the name.
    bool nameTaken(const QString &name)
    {
        return !firstColumn(QStringLiteral("SELECT name FROM sqlite_master WHERE name = ? "
                                           "COLLATE NOCASE"),
                            {name})
                    .isEmpty();
    }

    // The table's name as the file spells it; nullopt when there is no such table.
    std::optional<QString> storedTable(const QString &name)
    {
        const QStringList names = firstColumn(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? "
                           "COLLATE NOCASE"),
            {name});
        if (names.isEmpty())
            return std::nullopt;
        return names.front();
    }

    QStringList columnsOf(const QString &table)
    {
        return firstColumn(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"),
                           {table});
    }

    // A parent column that a foreign key can refer to: the table's whole primary key, or the
    // whole of a unique index. Any other column would make every write to the child fail.
    bool isUniqueKey(const QString &table, const QString &column)
    {
        const QStringList key = firstColumn(
            QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE pk > 0"), {table});
        if (key.size() == 1 && key.front().compare(column, Qt::CaseInsensitive) == 0)
            return true;
        const QStringList uniqueIndexes = firstColumn(
            QStringLiteral("SELECT name FROM pragma_index_list(?) WHERE \"unique\" = 1"), {table});
        for (const QString &index : uniqueIndexes) {
            const QStringList columns =
                firstColumn(QStringLiteral("SELECT name FROM pragma_index_info(?)"), {index});
            if (columns.size() == 1 && columns.front().compare(column, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    }

    // The table's relations whose parent is there with its key, naming the parent as the file
    // spells it. A relation to a missing parent is not made.
    QVector<Link> makeableLinks(const Table &table)
    {
        QVector<Link> links;
        for (Link link : table.links) {
            const std::optional<QString> parent = storedTable(link.parent);
            if (!parent || !isUniqueKey(*parent, link.column))
                continue;
            link.parent = *parent;
            links << link;
        }
        return links;
    }

    // The foreign keys of a table, each as "column>parent" in lower case.
    QStringList foreignKeysOf(const QString &table)
    {
        const ResultSet rows = query(
            QStringLiteral("SELECT \"from\", \"table\" FROM pragma_foreign_key_list(?)"), {table});
        QStringList keys;
        for (int i = 0; i < rows.size(); ++i)
            keys << (rows.value(i, 0).toString() + QLatin1Char('>') + rows.value(i, 1).toString())
                        .toLower();
        return keys;
    }

    static QString keyOf(const Link &link)
    {
        return (link.column + QLatin1Char('>') + link.parent).toLower();
    }

    // Files laid before the link columns were indexed get their indexes, so reads of one
    // direction's or machine's rows stop scanning whole tables; a link index laid before it
    // held its order column is laid anew with it.
    void layLinkIndexes(const Table &table)
    {
        const std::optional<QString> stored = storedTable(table.name);
        if (!stored)
            return;
        const QStringList columns = columnsOf(*stored);
        Table present = table;
        present.links.erase(std::remove_if(present.links.begin(), present.links.end(),
                                           [&](const Link &link) {
                                               return !containsName(columns, link.column);
                                           }),
                            present.links.end());
        for (Link &link : present.links) {
            if (!containsName(columns, link.indexOrder))
                link.indexOrder.clear();
            dropOutdatedIndex(*stored, Schema::linkIndexName(present, link),
                              Schema::linkIndexColumns(present, link));
        }
        exec(Schema::linkIndexStatements(present, *stored));
    }

    // Drops the table's index of that name when it holds other columns than these.
    void dropOutdatedIndex(const QString &table, const QString &name, const QStringList &wanted)
    {
        const QStringList stored = firstColumn(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND name = ? "
                           "COLLATE NOCASE AND tbl_name = ? COLLATE NOCASE"),
            {name, table});
        if (stored.isEmpty())
            return;
        const QStringList held = firstColumn(
            QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"), {stored.front()});
        if (held.join(QLatin1Char(',')).compare(wanted.join(QLatin1Char(',')), Qt::CaseInsensitive) != 0)
            exec(QStringLiteral("DROP INDEX %1").arg(quoted(stored.front())));
    }

    // An added table made without a relation that can be made now (its parent came later, or an
    // older version laid it) is laid anew with it. Only a table that holds nothing but the
    // columns and relations the upgrade gives it is laid anew, so nothing of it is lost.
    void completeRelations(const Table &table)
    {
        const std::optional<QString> stored = storedTable(table.name);
        if (!stored)
            return;
        const QVector<Link> wanted = makeableLinks(table);
        QStringList wantedKeys;
        for (const Link &link : wanted)
            wantedKeys << keyOf(link);
        const QStringList existingKeys = foreignKeysOf(*stored);
        const auto isWanted = [&](const QString &key) { return wantedKeys.contains(key); };
        const auto exists = [&](const QString &key) { return existingKeys.contains(key); };
        if (std::all_of(wantedKeys.begin(), wantedKeys.end(), exists)
            || !std::all_of(existingKeys.begin(), existingKeys.end(), isWanted))
            return;

        Table current = currentAccessForm(table);
        current.name = *stored;
        const QStringList columns = columnsOf(*stored);
        for (const QString &column : columns)
            if (!current.column(column))
                return;
        relay(current, wanted, columns);
    }

    // Lays the table anew with its relations, keeping every row and the numbering of its key,
    // inside a savepoint: rows that break a relation undo this table's change alone.
    void relay(const Table &table, const QVector<Link> &links, const QStringList &columns)
    {
        Table fresh = table;
        fresh.name = table.name + QStringLiteral("_relaid");
        if (nameTaken(fresh.name))
            return;
        const QString create = tableStatements(fresh, links).front();
        const QStringList indexes = tableStatements(table, links).mid(1);
        QStringList quotedColumns;
        for (const QString &column : columns)
            quotedColumns << quoted(column);
        const QString columnList = quotedColumns.join(QStringLiteral(", "));
        const QVariant numbered = m_db.scalar(
            QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"), {table.name});

        exec(QStringLiteral("SAVEPOINT relay_table"));
        try {
            exec(create);
            exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3")
                     .arg(quoted(fresh.name), columnList, quoted(table.name)));
            exec(QStringLiteral("DROP TABLE %1").arg(quoted(table.name)));
            exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2")
                     .arg(quoted(fresh.name), quoted(table.name)));
            exec(indexes);
            if (numbered.isValid()) {
                exec(QStringLiteral("DELETE FROM sqlite_sequence WHERE name = ?"), {table.name});
                exec(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"),
                     {table.name, numbered});
            }
            exec(QStringLiteral("RELEASE relay_table"));
        } catch (const Failed &) {
            exec(QStringLiteral("ROLLBACK TO relay_table"));
            exec(QStringLiteral("RELEASE relay_table"));
        }
    }

    Connection &m_db;
};

} // namespace

bool upgradeSqlite(Connection &connection, QString *error)
{
    QString why;
    const bool done = inTransaction(connection, [&] {
        try {
            SqliteUpgrade(connection).run();
            return true;
        } catch (const Failed &failure) {
            why = failure.why;
            return false;
        }
    });
    if (!done && why.isEmpty())
        why = connection.lastError();
    if (error && !done)
        *error = why;
    return done;
}

bool upgradeSqliteFile(const QString &path, QString *error)
{
    const std::unique_ptr<SqlConnection> connection = SqlConnection::openSqlite(path, error);
    return connection && upgradeSqlite(*connection, error);
}

} // namespace SchemaUpgrade
