// Adapts the SQL texts of the data procedures, written for SQL Server and MS Access, to the
// engine of a connection.
#pragma once

#include <QString>

class Connection;

namespace modDatabase {

// Upper-cases the whole text but its string constants ('...', a doubled quote inside), which
// pass through unchanged wherever they stand, on every engine. On an Oracle
// connection a text with INNER JOIN and a WHERE clause also has its FROM clause rewritten into a
// comma-separated table list, and the join conditions open the WHERE clause in the order their
// ON clauses stood:
//   ... FROM A INNER JOIN B ON A.ID = B.ID WHERE B.X = 3
//   ...   FROM A,B  WHERE A.ID = B.ID AND  B.X = 3
// Only the FROM clause is rewritten (its parentheses go with the joins); the select list and the
// WHERE clause keep their parentheses and words. The rules are textual: the key words must stand
// with single blanks on both sides.
// Throws std::invalid_argument when such an Oracle text has no " FROM ", or its first " WHERE "
// stands before its first " FROM ".
QString AdaptSqlToDialect(const QString &sql, const Connection &connection);

} // namespace modDatabase
