// The SQL Server statements of a new measurement database, made from the schema description.
#pragma once

#include <QString>

namespace Schema {
struct Table;
}

namespace SqlServerStatements {

// CREATE DATABASE with its data, index, image and log files, all in folder (which ends with a
// backslash) and named after the database.
QString createDatabase(const QString &databaseName, const QString &folder);

// CREATE TABLE [dbo].[<Table>] with every column's type and null clause.
QString createTable(const Schema::Table &table);

// ALTER TABLE adding the table's default constraints and, where it has one, its primary key.
QString addDefaultsAndKey(const Schema::Table &table);

// ALTER TABLE adding the table's foreign keys; empty for a table without one.
QString addForeignKeys(const Schema::Table &table);

} // namespace SqlServerStatements
