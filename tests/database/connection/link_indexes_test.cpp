// Reads of the rows of one direction, point or machine use an index, in new files and in files
// laid before the link columns were indexed; a direction's measurements come by date from it.
#include "database/upgrade/schema_upgrade_sqlite.h"
#include "platform/sql/sql_connection.h"
#include "schema_upgrade_fixture.h"
#include "support/measurement_database.h"

namespace {

// How SQLite would read the rows of one parent from a table.
QString plan(Connection &db, const QString &table, const QString &column)
{
    // Table and column are spliced into the SQL text because names cannot be bound. EXPLAIN QUERY
    // PLAN gives one row per step, and only the detail column is kept, for text such as SCAN or
    // USING INDEX.
    const auto rows =
        db.query(QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM %1 WHERE %2 = 1").arg(table, column));
    QStringList steps;
    // A failed query gives a null result and an empty string here, which fails every USING INDEX
    // check below.
    for (int r = 0; rows && r < rows->size(); ++r)
        steps << rows->value(r, QStringLiteral("detail")).toString();
    return steps.join(QLatin1Char(' '));
}

// A child table and the column that names its parent row; ReadByParent lists each pair that must
// be read through an index.
struct LinkColumn {
    const char *table;
    const char *column;
};

const LinkColumn ReadByParent[] = {
    {"Machine", "PlantID"},         {"Point", "MachineID"},      {"Direction", "PointID"},
    {"Data", "DirectionID"},        {"EnvelopeData", "DirectionID"}, {"NotePad", "MachineID"},
    {"RDirection", "DirectionID"},  {"MEData", "PointID"},
};

// The three measurement tables, each with the name of its relation, which names its index.
struct RelationIndex {
    const char *table;
    const char *index;
};

// Each relation index must hold DirectionID then MeasDate. One direction's rows are then stored in
// date order inside the index, and the newest is reached without a sort step.
const RelationIndex ByDate[] = {
    {"Data", "DirectionData"},
    {"EnvelopeData", "GDirection2Envelope"},
    {"TimeSignalData", "GDirection2TimeSignalData"},
};

// How SQLite would find the newest row of one direction.
QString newestPlan(Connection &db, const QString &table)
{
    // LIMIT 1 with ORDER BY MeasDate DESC asks for the single newest row. With an index on
    // DirectionID alone, SQLite adds a temporary B-TREE to sort, which the checks look for.
    const auto rows = db.query(QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM %1 WHERE "
                                              "DirectionID = 1 ORDER BY MeasDate DESC LIMIT 1")
                                   .arg(table));
    QStringList steps;
    for (int r = 0; rows && r < rows->size(); ++r)
        steps << rows->value(r, QStringLiteral("detail")).toString();
    return steps.join(QLatin1Char(' '));
}

void expectDateOrderedIndexes(Connection &db)
{
    for (const RelationIndex &table : ByDate) {
        const QString name = QString::fromLatin1(table.table);
        EXPECT_EQ(UpgradeTest::column(db, QStringLiteral("SELECT name FROM pragma_index_info(?) "
                                                         "ORDER BY seqno"),
                                      {QString::fromLatin1(table.index)}),
                  QStringList({"DirectionID", "MeasDate"}))
            << table.table;
        const QString how = newestPlan(db, name);
        // USING INDEX shows the rows are found through an index, and the absence of B-TREE shows
        // no sort was added for the ORDER BY.
        EXPECT_TRUE(how.contains(QStringLiteral("USING INDEX"))) << table.table << ": " << how.toStdString();
        EXPECT_FALSE(how.contains(QStringLiteral("B-TREE"))) << table.table << ": " << how.toStdString();
    }
}

} // namespace

TEST(LinkIndexes, ANewFileFindsTheNewestMeasurementOfADirectionWithoutSorting)
{
    const auto db = MeasurementDatabase::create();
    ASSERT_TRUE(db);
    expectDateOrderedIndexes(*db);
}

TEST(LinkIndexes, TheUpgradeWidensARelationIndexLaidWithoutTheDate)
{
    // The inner scope ends the creating connection before the upgrade opens the same file.
    const QString path = TestEnvironment::programFolder() + QStringLiteral("/Older.lv3");
    {
        const auto db = MeasurementDatabase::create(path);
        ASSERT_TRUE(db);
        // As a file laid when the relation indexes held the direction alone.
        for (const RelationIndex &table : ByDate) {
            UpgradeTest::run(*db, QStringLiteral("DROP INDEX \"%1\"").arg(table.index));
            UpgradeTest::run(*db, QStringLiteral("CREATE INDEX \"%1\" ON %2 (DirectionID)")
                                      .arg(table.index, table.table));
        }
        // This guards the setup: the narrowed index must really make the newest-row query sort, or
        // the test would pass without the upgrade doing anything.
        ASSERT_TRUE(newestPlan(*db, QStringLiteral("Data")).contains(QStringLiteral("B-TREE")));
    }
    QString error;
    ASSERT_TRUE(SchemaUpgrade::upgradeSqliteFile(path, &error)) << error.toStdString();
    const auto db = SqlConnection::openSqlite(path, &error);
    ASSERT_TRUE(db) << error.toStdString();
    expectDateOrderedIndexes(*db);
    // The sql IS NOT NULL filter leaves out SQLite's automatic key indexes. The names after one
    // upgrade are kept, and a second upgrade must leave the same list.
    const QStringList indexes = UpgradeTest::column(
        *db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"));
    EXPECT_TRUE(SchemaUpgrade::upgradeSqliteFile(path, &error)) << error.toStdString();
    EXPECT_EQ(UpgradeTest::column(*db, QStringLiteral("SELECT name FROM sqlite_master WHERE "
                                                      "type = 'index' AND sql IS NOT NULL")),
              indexes);
}

TEST(LinkIndexes, AnUpgradedNewFileReadsEveryParentsRowsThroughAnIndex)
{
    const auto db = MeasurementDatabase::create();
    ASSERT_TRUE(db);
    // In a fresh file, every pair of ReadByParent must plan through an index.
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
        // SCAN shows that Data is read whole for one direction, so the setup really removed the
        // link index.
        ASSERT_TRUE(plan(*db, QStringLiteral("Data"), QStringLiteral("DirectionID")).contains("SCAN"));
    }
    QString error;
    ASSERT_TRUE(SchemaUpgrade::upgradeSqliteFile(path, &error)) << error.toStdString();
    const auto db = SqlConnection::openSqlite(path, &error);
    ASSERT_TRUE(db) << error.toStdString();
    // After the upgrade, every link column is again read through an index.
    for (const LinkColumn &link : ReadByParent) {
        const QString how = plan(*db, QString::fromLatin1(link.table), QString::fromLatin1(link.column));
        EXPECT_TRUE(how.contains(QStringLiteral("USING INDEX"))) << link.table << ": " << how.toStdString();
    }
    // A second run finds nothing to do.
    EXPECT_TRUE(SchemaUpgrade::upgradeSqliteFile(path, &error)) << error.toStdString();
}
