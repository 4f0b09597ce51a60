/*
 * Builds a measurement database file in the program folder, fills it with one plant, one machine,
 * one point and two directions, and checks what Trends::ReadDirectionPath returns for a direction
 * id. For a known id it must return all four names along the chain and the plant, machine and
 * point ids. A name stored with apostrophes must come back unchanged, and an id with no row gives
 * an empty result.
 */
#include "trends/direction_path.h"

#include "database/schema/database_file_builder.h"
#include "platform/sql_connection.h"
#include "support/qstring_printer.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>

namespace {

class DirectionPathFile : public testing::Test {
protected:
    std::unique_ptr<SqlConnection> db;

    void SetUp() override
    {
        const QString path = TestEnvironment::programFolder() + QStringLiteral("/trend.lv3");
        QString error;
        // The file must exist with the measurement tables before it is opened; a failed ASSERT
        // here ends SetUp, so the test body does not run.
        ASSERT_TRUE(Schema::buildDatabaseFile(path, Schema::measurementTables(), &error)) << error.toStdString();
        db = SqlConnection::openSqlite(path, &error, true);
        ASSERT_TRUE(db) << error.toStdString();
        // The rows link by id: directions 7 and 8 belong to point 3, which belongs to machine 2,
        // which belongs to plant 1. The doubled apostrophes are SQL escapes, so direction 8 is
        // stored as O'Brien's axis.
        for (const char *sql : {
                 "INSERT INTO Plant (PlantID, Name) VALUES (1, 'Plant 1')",
                 "INSERT INTO Machine (MachineID, PlantID, Name) VALUES (2, 1, 'Fan 2')",
                 "INSERT INTO Point (PointID, MachineID, Name) VALUES (3, 2, 'Motor DE')",
                 "INSERT INTO Direction (DirectionID, PointID, Name) VALUES (7, 3, 'Horizontal')",
                 "INSERT INTO Direction (DirectionID, PointID, Name) VALUES (8, 3, 'O''Brien''s axis')",
             })
            ASSERT_TRUE(db->execDirect(QString::fromLatin1(sql))) << sql << " " << db->lastError().toStdString();
    }
};

TEST_F(DirectionPathFile, NamesAndIdsAroundADirection)
{
    const auto path = Trends::ReadDirectionPath(*db, 7);
    ASSERT_TRUE(path);
    EXPECT_EQ(path->NamePlant, "Plant 1");
    EXPECT_EQ(path->NameMachine, "Fan 2");
    EXPECT_EQ(path->NamePoint, "Motor DE");
    EXPECT_EQ(path->NameDirection, "Horizontal");
    EXPECT_EQ(path->PlantID, 1);
    EXPECT_EQ(path->MachineID, 2);
    EXPECT_EQ(path->PointID, 3);
    EXPECT_EQ(Trends::ReadDirectionPath(*db, 8)->NameDirection, "O'Brien's axis");
}

TEST_F(DirectionPathFile, NoSuchDirection)
{
    // No Direction row has id 99, so the read finds no path and returns an empty result.
    EXPECT_FALSE(Trends::ReadDirectionPath(*db, 99));
}

} // namespace
