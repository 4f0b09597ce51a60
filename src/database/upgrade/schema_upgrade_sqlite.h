// The schema upgrade of an MS Access measurement database, which this version keeps in an SQLite
// file: what the file lacks of the added tables, columns and relations is laid, all in one
// transaction, deciding by the file's own schema.
#pragma once

#include <QString>

class Connection;

namespace SchemaUpgrade {

// Opens the file a second time by its path and upgrades it. False, with *error saying why, when
// the file cannot be opened or a change fails; the file is then left as it was.
[[nodiscard]] bool upgradeSqliteFile(const QString &path, QString *error = nullptr);

// Upgrades the database of an open SQLite connection in one transaction. Tables and columns that
// are there already are left alone, so a second run changes nothing. A relation that an existing
// added table lacks is made by laying the table anew with every row kept; when its rows break
// the relation, the table is left as it was and the relation is tried again at the next run.
[[nodiscard]] bool upgradeSqlite(Connection &connection, QString *error = nullptr);

} // namespace SchemaUpgrade
