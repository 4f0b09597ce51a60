/*
 * Implements the lookups over the schema description and holds the two table lists. Each list is
 * built once, on the first call, from the Tables makers and kept for the rest of the program, so
 * the pointers that the lookups return into it stay valid. The other functions derive the MS
 * Access column order, the relations and the Oracle names from a table without changing it.
 */
#include "database/schema/schema_description.h"

#include "database/schema/schema_tables.h"

#include <algorithm>

namespace Schema {

const Column *Table::column(const QString &columnName) const
{
    // Returns the first column whose name matches without regard to case; a later column with the
    // same name is never found.
    for (const Column &c : columns)
        if (c.name.compare(columnName, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

const Column *Table::autoIncrementKey() const
{
    for (const Column &c : columns)
        if (c.autoIncrement)
            return &c;
    return nullptr;
}

bool Table::hasLongColumn() const
{
    return std::any_of(columns.begin(), columns.end(), [](const Column &c) {
        return c.kind == ColumnKind::Picture || c.kind == ColumnKind::RichText;
    });
}

QString Table::oracleName() const
{
    return oracleUpperCase ? name.toUpper() : name;
}

QString Table::oracleColumnName(const Column &c) const
{
    return oracleUpperCase ? c.name.toUpper() : c.name;
}

const QVector<Table> &measurementTables()
{
    using namespace Tables;
    // A function-local static, initialised once and thread-safely under C++11, then returned by
    // reference on every later call.
    static const QVector<Table> tables = {
        plant(),         machine(), machDesc(),  notePad(),    point(),     direction(),
        data(),          graphDatabase(), gPlant(), gMachine(), gDirection(), route(),
        rPlant(),        rMachine(), rPoint(),   rDirection(),
    };
    return tables;
}

const QVector<Table> &templateTables()
{
    using namespace Tables;
    static const QVector<Table> tables = {templateDirection(), templatePoint(), templateMachDesc(),
                                          templateMachine()};
    return tables;
}

const Table *findTable(const QVector<Table> &tables, const QString &name)
{
    for (const Table &t : tables)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

QVector<const Column *> accessColumnOrder(const Table &table)
{
    QVector<const Column *> order;
    // The key comes first, then the other columns in their listed order, so {A, K(key), B} gives
    // {K, A, B}; the pointers point into table.columns.
    if (const Column *key = table.autoIncrementKey())
        order << key;
    for (const Column &c : table.columns)
        if (!c.autoIncrement)
            order << &c;
    return order;
}

QVector<Relation> accessRelations(const QVector<Table> &tables)
{
    QVector<Relation> relations;
    for (const Table &t : tables)
        for (const Link &l : t.links)
            if (!l.accessName.isEmpty())
                relations << Relation{t.name, l};
    // The sort is stable, so relations with an equal accessOrder keep their table-then-link order;
    // orders 2, 1, 2 give 1, 2, 2, with the two 2s as they were.
    std::stable_sort(relations.begin(), relations.end(), [](const Relation &a, const Relation &b) {
        return a.link.accessOrder < b.link.accessOrder;
    });
    return relations;
}

QString oracleSequenceName(const Table &table)
{
    // Uses the table name in capitals whatever oracleUpperCase says.
    return QStringLiteral("SEQ_") + table.name.toUpper();
}

QString oracleTriggerName(const Table &table)
{
    return QStringLiteral("TRG_") + table.name.toUpper();
}

} // namespace Schema
