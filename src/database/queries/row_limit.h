// Asks the engine itself for at most n rows of a query, so that a long history costs only the
// rows that are wanted.
#pragma once

#include <QString>

class Connection;

namespace modDatabase {

// The query with a row limit in the spelling of the connection's engine: TOP on SQL Server,
// ROWNUM around the query on Oracle, LIMIT on SQLite files. A limit of 0 or less leaves the
// query unlimited.
QString LimitRows(const QString &select, int maxRows, const Connection &connection);

} // namespace modDatabase
