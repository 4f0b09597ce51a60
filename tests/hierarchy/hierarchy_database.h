// A measurement database made by our own schema builder and upgraded as every open upgrades it,
// with short ways to lay out a hierarchy and routes and to read rows back.
#pragma once

#include "platform/sql/sql_connection.h"
#include "support/measurement_database.h"
#include "support/qstring_printer.h"
#include "support/test_environment.h"

#include <QFile>
#include <QPair>
#include <gtest/gtest.h>
#include <memory>

// Each test gets a new database created at hierarchy.lv3 in the program folder, plus helpers that
// insert rows naming only some columns, so the rest take the schema's defaults.
class HierarchyDatabase : public testing::Test {
protected:
    std::unique_ptr<SqlConnection> db;

    void SetUp() override
    {
        // The old connection is released before the database is created again at the same path.
        db.reset();   // a test may lay the database anew
        db = MeasurementDatabase::create(TestEnvironment::programFolder()
                                         + QStringLiteral("/hierarchy.lv3"));
        // A fatal failure in SetUp keeps the test body from running with no database.
        ASSERT_TRUE(db);
    }

    using Values = QVector<QPair<QString, QVariant>>;

    // Inserts one row and answers the id the engine gave it.
    std::int32_t insert(const QString &table, const Values &values)
    {
        // Three parallel lists in the order of values: column names, one "?" per value, and the
        // values to bind by position.
        QStringList names;
        QStringList marks;
        QVariantList params;
        for (const auto &[name, value] : values) {
            names << name;
            marks << QStringLiteral("?");
            params << value;
        }
        // With no values the row is all defaults. Otherwise, for {{"Name","P"},{"TreeOrder",0}} on
        // Plant, this gives "INSERT INTO Plant (Name,TreeOrder) VALUES (?,?)".
        const QString sql = values.isEmpty()
                                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(table, names.join(','), marks.join(','));
        // A failed insert is recorded with its SQL and engine error but does not stop the helper,
        // which still returns the lastInsertId conversion.
        EXPECT_TRUE(db->exec(sql, params)) << sql.toStdString() << ": "
                                           << db->lastError().toStdString();
        // QVariant::toInt gives 0 when the value cannot be converted.
        return db->lastInsertId().toInt();
    }

    std::int32_t plant(const QString &name, int treeOrder = 0, int flagAlarm = 0)
    {
        return insert("Plant", {{"Name", name}, {"TreeOrder", treeOrder}, {"FlagAlarm", flagAlarm}});
    }
    std::int32_t machine(std::int32_t plantId, const QString &name, int treeOrder = 0,
                         int flagAlarm = 0)
    {
        return insert("Machine", {{"PlantID", plantId}, {"Name", name}, {"TreeOrder", treeOrder},
                                  {"FlagAlarm", flagAlarm}});
    }
    // flagKey defaults to the text "0", matching the FlagKey values read as strings elsewhere.
    std::int32_t point(std::int32_t machineId, const QString &name, const QVariant &flagKey = "0",
                       int treeOrder = 0, int flagAlarm = 0)
    {
        return insert("Point", {{"MachineID", machineId}, {"Name", name}, {"FlagKey", flagKey},
                                {"TreeOrder", treeOrder}, {"FlagAlarm", flagAlarm}});
    }
    std::int32_t direction(std::int32_t pointId, const QString &name, int treeOrder = 0,
                           int flagAlarm = 0)
    {
        return insert("Direction", {{"PointID", pointId}, {"Name", name},
                                    {"TreeOrder", treeOrder}, {"FlagAlarm", flagAlarm}});
    }

    int count(const QString &table)
    {
        // The table name is concatenated into the SQL, so only fixed names belong here.
        return db->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }
    QVariant value(const QString &sql, const QVariantList &params = {})
    {
        return db->scalar(sql, params);
    }
};
