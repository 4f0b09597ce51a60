// The MS Access upgrade where the file is not as the builder made it: a missing parent table,
// added tables that an older version laid without their relations, and a change that fails.
#include "database/upgrade/schema_upgrade.h"
#include "database/upgrade/schema_upgrade_sqlite.h"
#include "database/upgrade/schema_upgrade_tables.h"
#include "database/schema/sqlite_ddl.h"
#include "schema_upgrade_fixture.h"

using namespace UpgradeTest;

namespace {

// The statements that lay a described table without any relation, as an older version did.
void layWithoutRelations(Connection &db, Schema::Table table)
{
    table.links.clear();
    QString error;
    const QStringList statements = Schema::sqliteStatements({table}, &error);
    ASSERT_FALSE(statements.isEmpty()) << error.toStdString();
    for (const QString &sql : statements)
        run(db, sql);
}

// The builder's statement for one base table.
QString baseTableStatement(const QString &table)
{
    QString error;
    for (const QString &sql : Schema::sqliteStatements(Schema::measurementTables(), &error))
        if (sql.startsWith("CREATE TABLE \"" + table + "\""))
            return sql;
    ADD_FAILURE() << table.toStdString() << ": " << error.toStdString();
    return {};
}

class UpgradeWithoutGMachine : public OldDatabase {
protected:
    void SetUp() override
    {
        OldDatabase::SetUp();
        run(*db, "DROP TABLE GDirection");
        run(*db, "DELETE FROM GMachine");
        run(*db, "DROP TABLE GMachine");
        ModShareConnection::UpgradeSchemaAccess(path);
    }

    void restoreGMachine()
    {
        run(*db, baseTableStatement("GMachine"));
        run(*db, "INSERT INTO GMachine (GMID, GPID, MachineID) VALUES (5, 1, 1)");
    }
};

} // namespace

TEST_F(UpgradeWithoutGMachine, LaysGMEDataWithItsPointRelationAlone)
{
    EXPECT_EQ(foreignKeys(*db, "GMEData"), QStringList({"PointID>Point"}));
    EXPECT_EQ(foreignKeys(*db, "MEData"), QStringList({"PointID>Point"}));
    EXPECT_EQ(value(*db, "SELECT COUNT(*) FROM pragma_table_info('Data') "
                         "WHERE name = 'DR_FreqRange'"),
              1);
    run(*db, "INSERT INTO GMEData (GMID, PointID) VALUES (5, 1)");
}

// Once the parent is there, the next open lays GMEData anew with both relations, rows kept.
TEST_F(UpgradeWithoutGMachine, MakesTheMissingRelationOnceItsParentIsThere)
{
    run(*db, "INSERT INTO GMEData (GMID, PointID, GDName) VALUES (5, 1, 'kept')");
    restoreGMachine();
    ModShareConnection::UpgradeSchemaAccess(path);

    EXPECT_EQ(foreignKeys(*db, "GMEData"), QStringList({"GMID>GMachine", "PointID>Point"}));
    EXPECT_EQ(column(*db, "SELECT GMID || ' ' || PointID || ' ' || GDName FROM GMEData"),
              QStringList({"5 1 kept"}));
    run(*db, "DELETE FROM GMachine WHERE GMID = 5");
    EXPECT_EQ(value(*db, "SELECT COUNT(*) FROM GMEData"), 0);
}

// Rows that break the relation keep the table as it was; the rest of the upgrade holds, and the
// relation comes once the rows are mended.
TEST_F(UpgradeWithoutGMachine, RowsThatBreakTheRelationPostponeIt)
{
    run(*db, "INSERT INTO GMEData (GMID, PointID) VALUES (7, 1)");
    restoreGMachine();
    run(*db, "ALTER TABLE Plant DROP COLUMN FlagAlarm");
    const QString before = value(*db, "SELECT sql FROM sqlite_master WHERE name = 'GMEData'")
                               .toString();

    QString error;
    EXPECT_TRUE(SchemaUpgrade::upgradeSqliteFile(path, &error)) << error.toStdString();
    EXPECT_EQ(value(*db, "SELECT sql FROM sqlite_master WHERE name = 'GMEData'"), before);
    EXPECT_EQ(value(*db, "SELECT COUNT(*) FROM GMEData"), 1);
    EXPECT_TRUE(columnNames(*db, "Plant").contains("FlagAlarm"));
    EXPECT_EQ(value(*db, "SELECT COUNT(*) FROM sqlite_master WHERE name LIKE '%relaid%'"), 0);

    run(*db, "UPDATE GMEData SET GMID = 5");
    ModShareConnection::UpgradeSchemaAccess(path);
    EXPECT_EQ(foreignKeys(*db, "GMEData"), QStringList({"GMID>GMachine", "PointID>Point"}));
}

namespace {

class OlderAddedTables : public OldDatabase {};

} // namespace

// MEData laid by an older version without its relation and without later columns elsewhere:
// every row and the numbering of its key survive the new lay-out.
TEST_F(OlderAddedTables, GetTheirRelationsWithRowsAndKeyNumberingKept)
{
    layWithoutRelations(*db, SchemaUpgrade::accessForm(*SchemaUpgrade::addedTable("MEData")));
    layWithoutRelations(*db,
                        SchemaUpgrade::accessForm(*SchemaUpgrade::addedTable("TimeSignalData")));
    run(*db, "INSERT INTO MEData (PointID, MEValue) VALUES (2, 1.5)");
    run(*db, "INSERT INTO MEData (PointID, MEValue) VALUES (2, 2.5)");
    run(*db, "INSERT INTO MEData (PointID, MEValue) VALUES (2, 3.5)");
    run(*db, "DELETE FROM MEData WHERE DataID = 3");
    run(*db, "INSERT INTO TimeSignalData (DirectionID, TimeSignalData) VALUES (1, ?)",
        {QByteArray("\x01\x02", 2)});

    ModShareConnection::UpgradeSchemaAccess(path);

    EXPECT_EQ(foreignKeys(*db, "MEData"), QStringList({"PointID>Point"}));
    EXPECT_EQ(foreignKeys(*db, "TimeSignalData"), QStringList({"DirectionID>Direction"}));
    EXPECT_EQ(column(*db, "SELECT DataID || ':' || MEValue FROM MEData ORDER BY DataID"),
              QStringList({"1:1.5", "2:2.5"}));
    run(*db, "INSERT INTO MEData (PointID) VALUES (2)");
    EXPECT_EQ(value(*db, "SELECT MAX(DataID) FROM MEData"), 4);
    EXPECT_EQ(value(*db, "SELECT TimeSignalData FROM TimeSignalData").toByteArray(),
              QByteArray("\x01\x02", 2));
    EXPECT_TRUE(columnNames(*db, "TimeSignalData").contains("LabelDetails"));

    const QStringList after = snapshot(*db);
    ModShareConnection::UpgradeSchemaAccess(path);
    EXPECT_EQ(snapshot(*db), after);
}

// A table that holds columns of its own is not ours to lay anew: it keeps them, without the
// relation.
TEST_F(OlderAddedTables, WithForeignColumnsAreLeftWithoutTheRelation)
{
    layWithoutRelations(*db, SchemaUpgrade::accessForm(*SchemaUpgrade::addedTable("MEData")));
    run(*db, "ALTER TABLE MEData ADD COLUMN Remark TEXT");
    run(*db, "INSERT INTO MEData (PointID, Remark) VALUES (2, 'mine')");
    ModShareConnection::UpgradeSchemaAccess(path);
    EXPECT_TRUE(foreignKeys(*db, "MEData").isEmpty());
    EXPECT_EQ(value(*db, "SELECT Remark FROM MEData"), "mine");
}

namespace {

// A real SQLite connection that refuses statements holding a given text, to fail the upgrade
// part-way.
class RefusingConnection final : public Connection {
public:
    RefusingConnection(Connection &inner, QString refused)
        : m_inner(inner), m_refused(std::move(refused))
    {
    }
    ServerKind kind() const override { return m_inner.kind(); }
    QString connectionText() const override { return m_inner.connectionText(); }
    bool isOpen() const override { return m_inner.isOpen(); }
    void close() override { m_inner.close(); }
    bool execStatement(const QString &sql, const QVariantList &params) override
    {
        return refuses(sql) ? false : m_inner.exec(sql, params);
    }
    bool execDirectStatement(const QString &sql) override
    {
        return refuses(sql) ? false : m_inner.execDirect(sql);
    }
    std::optional<ResultSet> runQuery(const QString &sql, const QVariantList &params) override
    {
        if (refuses(sql))
            return std::nullopt;
        return m_inner.query(sql, params);
    }
    QVariant lastInsertId() override { return m_inner.lastInsertId(); }
    QString lastError() const override { return m_failed ? m_refused : m_inner.lastError(); }

protected:
    bool beginTransactionImpl() override { return beginTransactionOn(m_inner); }
    bool commitImpl() override { return commitOn(m_inner); }
    bool rollbackImpl() override { return rollbackOn(m_inner); }

private:
    bool refuses(const QString &sql)
    {
        m_failed = sql.contains(m_refused);
        return m_failed;
    }

    Connection &m_inner;
    QString m_refused;
    bool m_failed = false;
};

class FailingUpgrade : public OldDatabase,
                       public testing::WithParamInterface<const char *> {};

} // namespace

// Wherever a change fails, the file is left exactly as it was.
TEST_P(FailingUpgrade, LeavesNothingHalfDone)
{
    const QStringList before = snapshot(*db);
    RefusingConnection refusing(*db, QString::fromLatin1(GetParam()));
    QString error;
    EXPECT_FALSE(SchemaUpgrade::upgradeSqlite(refusing, &error));
    EXPECT_EQ(error, QString::fromLatin1(GetParam()));
    EXPECT_EQ(snapshot(*db), before);
}

INSTANTIATE_TEST_SUITE_P(Changes, FailingUpgrade,
                         testing::Values("CREATE TABLE \"AlarmStatus\"",
                                         "CREATE TABLE \"EnvelopeData\"",
                                         "ADD COLUMN \"SavedSpeed\"",
                                         "ADD COLUMN \"RCollectEnv_FRange\""));
