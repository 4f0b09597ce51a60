// Rows copied into another database by column name: the target's catalog decides the columns,
// names are quoted and values bound, and the engine gives the new ids.
#include "templates/row_copy.h"

#include "platform/sql/sql_connection.h"
#include "support/qstring_printer.h"
#include "support/recording_connection.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>

namespace {

using RowCopy::RowInserter;

// EXPECT rather than ASSERT lets every failing DDL statement be reported together with the
// connection's last error, instead of stopping at the first.
std::unique_ptr<SqlConnection> rowCopyFile(const char *name, const QStringList &ddl)
{
    auto db = SqlConnection::openSqlite(
        TestEnvironment::programFolder() + QLatin1Char('/') + QString::fromLatin1(name), nullptr,
        true);
    EXPECT_TRUE(db);
    for (const QString &statement : ddl)
        EXPECT_TRUE(db->execDirect(statement)) << qPrintable(statement) << qPrintable(db->lastError());
    return db;
}

// A ResultSet holding exactly one row, so tests address it as row 0.
ResultSet oneRow(const QStringList &columns, const QVector<QVariant> &values)
{
    ResultSet rows;
    rows.columns = columns;
    rows.rows << values;
    return rows;
}

// AUTOINCREMENT makes the engine number MachineID, and the BLOB column checks that binary values
// survive binding.
const QString kMachineTable = QStringLiteral(
    "CREATE TABLE Machine (MachineID INTEGER PRIMARY KEY AUTOINCREMENT, PlantID INTEGER, "
    "Name TEXT, ValueRPM REAL, Picture BLOB)");

// sharedColumns keeps only the target's columns that the source also has, in target order and
// target spelling. Names are matched and excluded without regard to case, and each entry records
// the source index. For example, target {Name, Speed} and source {SPEED, name} give names {Name,
// Speed} and sources {1, 0}.
TEST(RowCopySharedColumns, TargetOrderCaseInsensitiveWithoutExcluded)
{
    struct Case {
        const char *what;
        QStringList target, source, excluded;
        QStringList names;
        QVector<int> sources;
    };
    const QVector<Case> cases{
        {"same columns", {"A", "B"}, {"A", "B"}, {}, {"A", "B"}, {0, 1}},
        {"target order and spelling", {"Name", "Speed"}, {"SPEED", "name"}, {}, {"Name", "Speed"},
         {1, 0}},
        {"source only columns ignored", {"A"}, {"Z", "A", "x\"); DROP TABLE Machine; --"}, {},
         {"A"}, {1}},
        {"target only columns left out", {"A", "B"}, {"B"}, {}, {"B"}, {0}},
        {"excluded in any case", {"ID", "ParentID", "Name"}, {"id", "parentid", "name"},
         {"Id", "PARENTID"}, {"Name"}, {2}},
        {"nothing shared", {"A"}, {"B"}, {}, {}, {}},
    };
    for (const Case &c : cases) {
        const auto shared = RowCopy::sharedColumns(c.target, c.source, c.excluded);
        QStringList names;
        QVector<int> sources;
        for (const auto &column : shared) {
            names << column.name;
            sources << column.source;
        }
        EXPECT_EQ(names, c.names) << c.what;
        EXPECT_EQ(sources, c.sources) << c.what;
    }
}

// SQL Server wraps names in brackets and doubles a closing bracket, so a]b becomes [a]]b]. Oracle
// and SQLite use double quotes and double an embedded one.
TEST(RowCopyQuoting, EachEngineQuotesAndDoublesItsQuote)
{
    RecordingConnection sqlServer(ServerKind::LocalSqlServer);
    RecordingConnection oracle(ServerKind::Oracle);
    auto sqlite = rowCopyFile("quote.lv3", {});
    EXPECT_EQ(RowCopy::quotedName(sqlServer, "Name"), "[Name]");
    EXPECT_EQ(RowCopy::quotedName(sqlServer, "a]b"), "[a]]b]");
    EXPECT_EQ(RowCopy::quotedName(oracle, "NAME"), "\"NAME\"");
    EXPECT_EQ(RowCopy::quotedName(*sqlite, "a\"b"), "\"a\"\"b\"");
}

TEST(RowCopySqlite, CopiesSharedColumnsWithTheEnginesIdAndTheCallersParent)
{
    auto target = rowCopyFile("target.lv3", {kMachineTable});
    // An earlier row, so that a copied id would collide with the engine's numbering.
    ASSERT_TRUE(target->exec("INSERT INTO Machine (Name) VALUES ('first')"));
    // The length is given explicitly because the literal holds a NUL byte; without it the array
    // would end at the first zero byte.
    const QByteArray picture("\x89PNG\0\1\2", 7);
    const ResultSet source = oneRow({"MACHINEID", "plantid", "name", "ValueRPM", "Picture", "Extra"},
                                    {1, 77, "Fan \"A\" 'B'", 1480.5, picture, "ignored"});
    // PlantID is listed as a column the caller supplies and MachineID as excluded. The {5} passed
    // below therefore replaces the source's 77, and Extra is dropped because Machine has no such
    // column.
    RowInserter inserter(*target, "Machine", source.columns, {"PlantID"}, {"MachineID"});
    ASSERT_TRUE(inserter.isReady()) << qPrintable(inserter.error());
    const auto id = inserter.insertReturningId(source, 0, {5});
    ASSERT_TRUE(id) << qPrintable(target->lastError());
    EXPECT_EQ(*id, 2);
    const auto rows = target->query("SELECT MachineID, PlantID, Name, ValueRPM, Picture "
                                    "FROM Machine WHERE MachineID = ?",
                                    {*id});
    ASSERT_TRUE(rows && rows->size() == 1);
    EXPECT_EQ(rows->value(0, "PlantID").toInt(), 5);
    EXPECT_EQ(rows->value(0, "Name").toString(), "Fan \"A\" 'B'");
    EXPECT_DOUBLE_EQ(rows->value(0, "ValueRPM").toDouble(), 1480.5);
    EXPECT_EQ(rows->value(0, "Picture").toByteArray(), picture);
}

// The crafted name matches no column in the catalog, so it never becomes part of the statement
// text; its value "boom" is simply not copied.
TEST(RowCopySqlite, ACraftedSourceColumnCannotReachTheStatement)
{
    auto target = rowCopyFile("crafted.lv3",
                              {kMachineTable, "CREATE TABLE Other (OtherID INTEGER PRIMARY KEY "
                                              "AUTOINCREMENT, \"a\"\"b\" TEXT, Name TEXT)"});
    const QString crafted = QStringLiteral("x\"); DROP TABLE Machine; --");
    const ResultSet source = oneRow({crafted, "Name", "a\"b"}, {"boom", "kept", "quoted"});

    RowInserter machines(*target, "Machine", source.columns, {}, {"MachineID"});
    ASSERT_TRUE(machines.isReady()) << qPrintable(machines.error());
    EXPECT_FALSE(machines.statement().contains("DROP"));
    ASSERT_TRUE(machines.insertReturningId(source, 0)) << qPrintable(target->lastError());
    EXPECT_EQ(target->scalar("SELECT COUNT(*) FROM Machine WHERE Name = 'kept'").toInt(), 1);

    // A column whose name holds a quote is copied through the doubled quote.
    RowInserter others(*target, "Other", source.columns, {}, {"OtherID"});
    ASSERT_TRUE(others.isReady()) << qPrintable(others.error());
    // insert copies the row without asking for the new id.
    ASSERT_TRUE(others.insert(source, 0)) << qPrintable(target->lastError());
    EXPECT_EQ(target->scalar("SELECT \"a\"\"b\" FROM Other").toString(), "quoted");
    // Still one Machine row: the table was not dropped, and the Other insert touched only Other.
    EXPECT_EQ(target->scalar("SELECT COUNT(*) FROM Machine").toInt(), 1);
}

// Each refusal shows up as isReady false with a message naming the missing table or column, or as
// an empty result from the insert.
TEST(RowCopySqlite, RefusalsAreReported)
{
    auto target = rowCopyFile("refusals.lv3",
                              {kMachineTable, "CREATE TRIGGER NoFans BEFORE INSERT ON Machine "
                                              "WHEN NEW.Name = 'Fan' BEGIN "
                                              "SELECT RAISE(ABORT, 'no fans'); END"});
    const ResultSet source = oneRow({"Name"}, {"Fan"});

    RowInserter missingTable(*target, "Nothing", source.columns);
    EXPECT_FALSE(missingTable.isReady());
    EXPECT_TRUE(missingTable.error().contains("Nothing")) << qPrintable(missingTable.error());
    EXPECT_FALSE(missingTable.insert(source, 0));

    // The constructor refuses this name rather than placing it in a statement.
    RowInserter badName(*target, "Machine; DROP TABLE Machine", source.columns);
    EXPECT_FALSE(badName.isReady());

    // A caller-supplied column that the target lacks makes the inserter unusable up front, and the
    // error names that column.
    RowInserter missingSet(*target, "Machine", source.columns, {"RouteID"});
    EXPECT_FALSE(missingSet.isReady());
    EXPECT_TRUE(missingSet.error().contains("RouteID")) << qPrintable(missingSet.error());

    RowInserter refused(*target, "Machine", source.columns, {}, {"MachineID"});
    ASSERT_TRUE(refused.isReady());
    // The trigger aborts the insert; the engine's message reaches lastError and no id comes back.
    EXPECT_FALSE(refused.insertReturningId(source, 0));
    EXPECT_TRUE(target->lastError().contains("no fans")) << qPrintable(target->lastError());
    EXPECT_FALSE(refused.insertReturningId(source, 1)) << "a row the source does not have";
    // Nothing was stored by either refused insert.
    EXPECT_EQ(target->scalar("SELECT COUNT(*) FROM Machine").toInt(), 0);
}

// Builds the reply a catalog query would give: a single COLUMN_NAME column with one row per name.
ResultSet catalog(const QStringList &names)
{
    ResultSet rows;
    rows.columns = {"COLUMN_NAME"};
    for (const QString &name : names)
        rows.rows << QVector<QVariant>{name};
    return rows;
}

// On these engines the inserter first asks the catalog for the table's columns, binding the table
// name. SQL Server gets the new id from SCOPE_IDENTITY within the insert text, while Oracle reads
// the sequence's CURRVAL in a third statement. Note is not in the catalog and MachineID is
// excluded, so only PlantID and Name are inserted, with Oracle's uppercase catalog spelling
// quoted.
TEST(RowCopyServers, CatalogAndInsertTextsOfSqlServerAndOracle)
{
    const ResultSet source = oneRow({"MachineID", "PlantID", "Name", "Note"}, {3, 4, "Pump", "x"});
    struct Case {
        ServerKind kind;
        QStringList catalogNames;
        QString catalogSql;
        QString insertSql;
        QString idSql;
    };
    const QVector<Case> cases{
        {ServerKind::NetworkSqlServer,
         {"MachineID", "PlantID", "Name"},
         "SELECT COLUMN_NAME FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = ? "
         "ORDER BY ORDINAL_POSITION",
         "INSERT INTO Machine ([PlantID], [Name]) VALUES (?, ?); SELECT SCOPE_IDENTITY()",
         {}},
        {ServerKind::Oracle,
         {"MACHINEID", "PLANTID", "NAME"},
         "SELECT COLUMN_NAME FROM USER_TAB_COLUMNS WHERE TABLE_NAME = UPPER(?) ORDER BY COLUMN_ID",
         "INSERT INTO Machine (\"PLANTID\", \"NAME\") VALUES (?, ?)",
         "SELECT SEQ_MACHINE.CURRVAL FROM DUAL"},
    };
    for (const Case &c : cases) {
        RecordingConnection db(c.kind);
        // The replies are keyed on text found in the statement, and both id replies return 41, so
        // either engine's id query yields the same expected id.
        db.onQuery("COLUMN_NAME", catalog(c.catalogNames));
        db.onQuery("SCOPE_IDENTITY", oneRow({"id"}, {41}));
        db.onQuery("CURRVAL", oneRow({"id"}, {41}));
        RowInserter inserter(db, "Machine", source.columns, {"PlantID"}, {"MachineID"});
        ASSERT_TRUE(inserter.isReady()) << qPrintable(inserter.error());
        EXPECT_EQ(inserter.insertReturningId(source, 0, {9}), std::optional<qint64>(41));
        const auto sent = db.statements();
        QStringList expected{c.catalogSql, c.insertSql};
        if (!c.idSql.isEmpty())
            expected << c.idSql;
        // The exact sequence of statement texts is checked, so an extra or reordered statement
        // fails.
        EXPECT_EQ(db.statementTexts(), expected);
        ASSERT_GE(sent.size(), 2);
        EXPECT_EQ(sent.at(0).params, QVariantList{"Machine"});
        // The caller-supplied 9 comes first, followed by the source's Name value; the source's
        // PlantID 4 is not bound.
        EXPECT_EQ(sent.at(1).params, (QVariantList{9, "Pump"}));
    }
}

} // namespace
