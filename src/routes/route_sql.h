// What the route procedures share in talking to the engine: the sequence that numbers a route
// table's rows on Oracle, and updates that tell how many rows they changed.
#pragma once

#include <QString>
#include <QVariantList>
#include <cstdint>

class Connection;

namespace RouteSql {

// The Oracle sequence whose trigger numbers the rows of a route table.
QString oracleSequence(const QString &table);

// Runs "UPDATE <table> SET <assignments> WHERE <idColumn> = ?" for one row, with the values of
// the assignments followed by the id, as one transaction, and answers how many rows it
// changed: 1, or 0 for a row that is not there or a failed statement.
[[nodiscard]] int updateOneRow(Connection &connection, const QString &table, const QString &assignments,
                 const QString &idColumn, std::int32_t id, QVariantList values);

} // namespace RouteSql
