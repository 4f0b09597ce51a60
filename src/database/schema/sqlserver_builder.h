// Creates a new, empty measurement database on a SQL Server: the database with its files, the
// program login's access to it, the sixteen base tables and their constraints.
#pragma once

#include <QString>

class Connection;
class ResultLog;

namespace modCreateDatabaseSQL {

// Builds the database on an administrator connection whose current database is master; every
// statement runs on it and it stays open, with the new database as its current one. The name
// and folder are trimmed in place and the folder is made to end with a backslash. One line per
// step goes to the log, the first replacing its text.
//
// False when a step failed: failText names it. A log that starts with the "Connection failed"
// line means that this call created no database (the name or folder was refused before
// anything was sent, or the server refused the database); otherwise the database exists with
// what the steps before the failed one laid, and the caller drops it.
[[nodiscard]] bool CreateSqlServerSchema(Connection &admin, QString &databaseName, QString &path,
                           ResultLog &log, QString &failText);

} // namespace modCreateDatabaseSQL
