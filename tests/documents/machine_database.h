// A measurement database file made by our own schema builder, holding one plant with one
// machine, for the tests of the machine's note and picture.
#pragma once

#include "platform/sql/sql_connection.h"
#include "support/measurement_database.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>
#include <memory>

class MachineDatabase : public testing::Test {
protected:
    std::unique_ptr<SqlConnection> db;
    int machineId = 0;

    void SetUp() override
    {
        db = MeasurementDatabase::create(TestEnvironment::programFolder()
                                         + QStringLiteral("/Machines.lv3"));
        ASSERT_TRUE(db);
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
