// A measurement database file made by our own schema builder, holding one plant with one
// machine, for the tests of the machine's note and picture.
#pragma once

#include "database/schema/database_file_builder.h"
#include "database/schema/schema_description.h"
#include "platform/sql_connection.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>
#include <memory>

class MachineDatabase : public testing::Test {
protected:
    std::unique_ptr<SqlConnection> db;
    int machineId = 0;

    void SetUp() override
    {
        const QString path = TestEnvironment::programFolder() + QStringLiteral("/Machines.lv3");
        QString error;
        ASSERT_TRUE(Schema::buildDatabaseFile(path, Schema::measurementTables(), &error))
            << error.toStdString();
        db = SqlConnection::openSqlite(path, &error);
        ASSERT_TRUE(db) << error.toStdString();
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO Plant (Name) VALUES (?)"), {"Mill"}));
        const int plantId = db->lastInsertId().toInt();
        ASSERT_TRUE(db->exec(
            QStringLiteral("INSERT INTO Machine (PlantID, Name, Note) VALUES (?, ?, ?)"),
            {plantId, "Fan 1", "Bearing replaced"}));
        machineId = db->lastInsertId().toInt();
    }

    QVariant column(const char *name)
    {
        return db->scalar(QStringLiteral("SELECT %1 FROM Machine WHERE MachineID = ?")
                              .arg(QString::fromLatin1(name)),
                          {machineId});
    }
};
