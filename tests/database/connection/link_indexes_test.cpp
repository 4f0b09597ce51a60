// Reads of the rows of one direction, point or machine use an index, in new files and in files
// laid before the link columns were indexed.
#include "database/connection/schema_upgrade_sqlite.h"
#include "platform/sql_connection.h"
#include "schema_upgrade_fixture.h"
#include "support/measurement_database.h"

namespace {

// How SQLite would read the rows of one parent from a table.
QString plan(Connection &db, const QString &table, const QString &column)
{
    const auto rows =
        db.query(QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM %1 WHERE %2 = 1").arg(table, column));
    QStringList steps;
    for (int r = 0; rows && r < rows->size(); ++r)
        steps << rows->value(r, QStringLiteral("detail")).toString();
    return steps.join(QLatin1Char(' '));
}

struct LinkColumn {
    const char *table;
    const char *column;
};

const LinkColumn ReadByParent[] = {
    {"Machine", "PlantID"},         {"Point", "MachineID"},      {"Direction", "PointID"},
    {"Data", "DirectionID"},        {"EnvelopeData", "DirectionID"}, {"NotePad", "MachineID"},
    {"RDirection", "DirectionID"},  {"MEData", "PointID"},
};

} // namespace

TEST(LinkIndexes, AnUpgradedNewFileReadsEveryParentsRowsThroughAnIndex)
{
    const auto db = MeasurementDatabase::create();
    ASSERT_TRUE(db);
    for (const LinkColumn &link : ReadByParent) {
        const QString how = plan(*db, QString::fromLatin1(link.table), QString::fromLatin1(link.column));
        EXPECT_TRUE(how.contains(QStringLiteral("USING INDEX"))) << link.table << ": " << how.toStdString();
    }
}

TEST(LinkIndexes, TheUpgradeLaysTheIndexesAnOlderFileLacks)
{
    const QString path = TestEnvironment::programFolder() + QStringLiteral("/Older.lv3");
    {
        const auto db = MeasurementDatabase::create(path);
        ASSERT_TRUE(db);
        // As a file laid by an earlier version: no index on the link columns.
        for (const QString &index : UpgradeTest::column(
                 *db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL")))
            UpgradeTest::run(*db, QStringLiteral("DROP INDEX \"%1\"").arg(index));
        ASSERT_TRUE(plan(*db, QStringLiteral("Data"), QStringLiteral("DirectionID")).contains("SCAN"));
    }
    QString error;
    ASSERT_TRUE(SchemaUpgrade::upgradeSqliteFile(path, &error)) << error.toStdString();
    const auto db = SqlConnection::openSqlite(path, &error);
    ASSERT_TRUE(db) << error.toStdString();
    for (const LinkColumn &link : ReadByParent) {
        const QString how = plan(*db, QString::fromLatin1(link.table), QString::fromLatin1(link.column));
        EXPECT_TRUE(how.contains(QStringLiteral("USING INDEX"))) << link.table << ": " << how.toStdString();
    }
    // A second run finds nothing to do.
    EXPECT_TRUE(SchemaUpgrade::upgradeSqliteFile(path, &error)) << error.toStdString();
}
