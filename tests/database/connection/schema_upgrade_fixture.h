// A measurement database file as the builder makes it, with rows in its base tables, and ways to
// look at the whole of a file before and after an upgrade.
#pragma once

#include "database/schema/create_database_dao.h"
#include "database/schema/schema_test_support.h"
#include "support/qstring_printer.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>
#include <memory>

namespace UpgradeTest {

using SchemaTest::columnNames;

inline void run(Connection &db, const QString &sql, const QVariantList &params = {})
{
    EXPECT_TRUE(db.exec(sql, params)) << sql.toStdString() << ": " << db.lastError().toStdString();
}

inline QVariant value(Connection &db, const QString &sql, const QVariantList &params = {})
{
    return db.scalar(sql, params);
}

inline QStringList column(Connection &db, const QString &sql, const QVariantList &params = {})
{
    QStringList values;
    if (const auto rows = db.query(sql, params))
        for (int i = 0; i < rows->size(); ++i)
            values << rows->value(i, 0).toString();
    return values;
}

// Each foreign key of a table as "column>parent".
inline QStringList foreignKeys(Connection &db, const QString &table)
{
    return column(db,
                  "SELECT \"from\" || '>' || \"table\" FROM pragma_foreign_key_list(?) "
                  "ORDER BY \"from\"",
                  {table});
}

// The whole file as text: every schema entry, then every row of every table.
inline QStringList snapshot(Connection &db)
{
    QStringList lines = column(db, "SELECT type || ' ' || name || ' ' || tbl_name || ' ' || "
                                   "ifnull(sql, '') FROM sqlite_master ORDER BY type, name");
    for (const QString &table :
         column(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")) {
        const auto rows = db.query("SELECT * FROM \"" + table + "\" ORDER BY rowid");
        EXPECT_TRUE(rows) << table.toStdString();
        for (int r = 0; rows && r < rows->size(); ++r) {
            QStringList cells;
            for (const QVariant &cell : rows->rows[r])
                cells << (cell.isNull() ? QStringLiteral("<null>") : cell.toString());
            lines << table + ": " + cells.join(QLatin1Char('|'));
        }
    }
    return lines;
}

// A measurement database from before the upgrade: the builder's sixteen base tables holding one
// plant, machine, vibration point with one direction and one measurement, a point without kind,
// and a graphic machine page.
class OldDatabase : public testing::Test {
protected:
    void SetUp() override
    {
        path = TestEnvironment::programFolder() + QStringLiteral("/Old.lv3");
        ASSERT_TRUE(modCreateDatabaseDAO::CreateMsAccessSchema(path));
        db = SchemaTest::open(path);
        ASSERT_TRUE(db);
        run(*db, "INSERT INTO Plant (Name) VALUES ('Plant')");
        run(*db, "INSERT INTO Machine (PlantID, Name) VALUES (1, 'Fan')");
        run(*db, "INSERT INTO Point (MachineID, Name, FlagKey) VALUES (1, 'Bearing', '0')");
        run(*db, "INSERT INTO Point (MachineID, Name, FlagKey) VALUES (1, 'Old', NULL)");
        run(*db, "INSERT INTO Point (MachineID, Name, FlagKey) VALUES (1, 'Heat', '2')");
        run(*db, "INSERT INTO Direction (PointID, Name) VALUES (1, 'H')");
        run(*db, "INSERT INTO Data (DirectionID, PointID, TotalRMSV) VALUES (1, 1, 2.5)");
        run(*db, "INSERT INTO GraphDatabase (GGSpLong) VALUES (0)");
        run(*db, "INSERT INTO GPlant (GGID, PlantID) VALUES (1, 1)");
        run(*db, "INSERT INTO GMachine (GPID, MachineID) VALUES (1, 1)");
    }

    QString path;
    std::unique_ptr<SqlConnection> db;
};

} // namespace UpgradeTest
