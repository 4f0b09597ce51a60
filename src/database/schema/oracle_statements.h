// The Oracle statements and connection texts of a new measurement database: the shared
// tablespaces, the database's user, and from the schema description its tables, sequences and
// triggers.
#pragma once

#include <QString>
#include <QStringList>

namespace Schema {
struct Table;
}

namespace OracleStatements {

// The three tablespaces that every measurement database of a server shares, in creation order.
QStringList tablespaceNames();
QString createTablespace(const QString &name);

// The user that holds the database's schema, and its rights.
QString createUser(const QString &user, const QString &password);
QString grantRights(const QString &user);

// The statements of one table step: CREATE TABLE, and for a key that the engine names itself
// the ALTER TABLE that adds it.
QStringList createTable(const Schema::Table &table);

// The sequence and the trigger that fill and guard a table's key.
QString createSequence(const Schema::Table &table);
QString createTrigger(const Schema::Table &table);

// The ODBC connection text of a service, its values written by the ODBC rules. Never log or
// show it: it holds a password.
QString connectionText(const QString &service, const QString &user, const QString &password);

} // namespace OracleStatements
