// Helpers of the schema tests: a file made by a builder, opened as the programs open it, with
// short ways to add rows and read them back.
#pragma once

#include "platform/sql/sql_connection.h"

#include <QDir>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace SchemaTest {

inline std::unique_ptr<SqlConnection> open(const QString &path)
{
    QString error;
    auto connection = SqlConnection::openSqlite(path, &error);
    EXPECT_TRUE(connection) << error.toStdString();
    return connection;
}

// Runs an insert and gives the id the engine chose; fails the test when the insert is refused.
inline qint64 insert(Connection &db, const QString &sql, const QVariantList &params = {})
{
    EXPECT_TRUE(db.exec(sql, params)) << sql.toStdString() << ": " << db.lastError().toStdString();
    return db.lastInsertId().toLongLong();
}

// The one row a query gives, as a result set.
inline ResultSet row(Connection &db, const QString &sql, const QVariantList &params = {})
{
    const auto rs = db.query(sql, params);
    EXPECT_TRUE(rs && rs->size() == 1) << sql.toStdString() << ": " << db.lastError().toStdString();
    return rs.value_or(ResultSet{});
}

inline int count(Connection &db, const QString &table)
{
    return db.scalar("SELECT COUNT(*) FROM \"" + table + "\"").toInt();
}

// The user tables of a file in the order they were created.
inline QStringList tableNames(Connection &db)
{
    QStringList names;
    const auto rs = db.query("SELECT name FROM sqlite_master WHERE type = 'table' "
                             "AND name NOT LIKE 'sqlite%' ORDER BY rowid");
    if (rs)
        for (int i = 0; i < rs->size(); ++i)
            names << rs->value(i, 0).toString();
    return names;
}

inline QStringList columnNames(Connection &db, const QString &table)
{
    QStringList names;
    const auto rs = db.query("SELECT name FROM pragma_table_info(?) ORDER BY cid", {table});
    if (rs)
        for (int i = 0; i < rs->size(); ++i)
            names << rs->value(i, 0).toString();
    return names;
}

// Every entry of a folder, hidden ones included: what a build left there.
inline QStringList folderEntries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

} // namespace SchemaTest
