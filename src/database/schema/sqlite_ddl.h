// The SQL that lays described tables in an SQLite file, the stand-in of an MS Access (Jet) file:
// MS Access field types, sizes, defaults, AutoIncrement keys, indexes and relations.
#pragma once

#include "database/schema/schema_description.h"

#include <QStringList>
#include <optional>

namespace Schema {

// The identifier in double quotes, after checking that it holds only letters, digits and
// underscores and starts with a letter; nullopt otherwise.
std::optional<QString> quoteIdentifier(const QString &name);

// The statements that create these tables, in order, each with its indexes:
// - an AutoIncrement key is the table's INTEGER PRIMARY KEY AUTOINCREMENT, named after its
//   primary index, so the engine gives ids that are never reused;
// - Text columns refuse a value longer than their size, Byte, Integer and Long columns a number
//   outside their range, as the MS Access field types do; Booleans are integers, read as
//   "not zero";
// - each relation is a named foreign key with its MS Access delete rule; key updates of a parent
//   with children are refused.
// Empty, with *error set, when the description holds something that cannot be laid.
QStringList sqliteStatements(const QVector<Table> &tables, QString *error);

// An index on the column of each link of a table that no index of its own leads with, named
// after the relation. The Access engine indexes the foreign key of every relation by itself;
// SQLite does not, and without them every read of one direction's rows scans the whole table.
// A link with an order column is indexed on both (a direction's measurements by date), so that
// the newest rows of a direction are found without reading the others.
// `storedName` is the table's name in the file when it differs in letter case (empty: as
// described). Written with IF NOT EXISTS, so an upgrade can lay what an older file lacks.
QStringList linkIndexStatements(const Table &t, const QString &storedName);

// The name and the columns of the index of one link.
QString linkIndexName(const Table &t, const Link &l);
QStringList linkIndexColumns(const Table &t, const Link &l);

} // namespace Schema
