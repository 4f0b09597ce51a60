// A measurement database file holding the AlarmStatus table as the schema upgrade lays it out
// on a file database: every column allows Null and has a default, the key is an auto-number.
#pragma once

#include "platform/sql/sql_connection.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>
#include <memory>

class AlarmStatusFile : public testing::Test {
protected:
    std::unique_ptr<SqlConnection> db;

    void SetUp() override
    {
        db = open(QStringLiteral("/alarm.lv3"));
        ASSERT_TRUE(db);
        ASSERT_TRUE(createTable(*db));
    }

    static std::unique_ptr<SqlConnection> open(const QString &name)
    {
        QString error;
        auto connection =
            SqlConnection::openSqlite(TestEnvironment::programFolder() + name, &error, true);
        EXPECT_TRUE(connection) << error.toStdString();
        return connection;
    }

    static bool createTable(Connection &connection)
    {
        return connection.execDirect(QStringLiteral(
            "CREATE TABLE AlarmStatus (AlarmID INTEGER PRIMARY KEY AUTOINCREMENT, "
            "LastUpDate DOUBLE DEFAULT 0, FlagMustUpdate TINYINT DEFAULT 0, "
            "FlagLogic TINYINT DEFAULT 0, FlagByte TINYINT DEFAULT 0, FlagLong INTEGER DEFAULT 0, "
            "FlagKey VARCHAR(255) DEFAULT '0')"));
    }

    // Every row, oldest first, with its columns in table order.
    ResultSet rows()
    {
        const auto result = db->query(QStringLiteral(
            "SELECT AlarmID, LastUpDate, FlagMustUpdate, FlagLogic, FlagByte, FlagLong, FlagKey "
            "FROM AlarmStatus ORDER BY AlarmID"));
        EXPECT_TRUE(result) << db->lastError().toStdString();
        return result.value_or(ResultSet{});
    }
};
