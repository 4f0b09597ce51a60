/*
 * Checks what creating the registry file produces. It should hold four server engines, the demo
 * registration, sixty-four codes and a one-row Setting table of report designs, and the tests also
 * check the defaults, uniqueness and foreign-key rules of its tables. RegistryFileTest builds a
 * fresh registry before each test and reads it through the shared SettingsDatabase connection. The
 * RegistryFileCreation tests call CreateRegistryFile and RegistryFile::open directly. They check
 * that an existing file is never replaced, that an unusable folder or a missing file is reported
 * in the error text, and that nothing else is left in the program folder.
 */
#include "support/connection_fixtures.h"
#include "database/connection/default_report_designs.h"
#include "database/connection/registry_file.h"
#include "shell/globals.h"
#include "support/file_bytes.h"
#include "support/qstring_printer.h"
#include "support/test_environment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using ConnectionFixtures::createAndOpenRegistry;

Connection &registry() { return *globals().SettingsDatabase; }

// A failed query fails the current test with the registry's error text. It still returns an empty
// ResultSet so the caller can go on.
ResultSet rowsOf(const QString &sql)
{
    const auto rows = registry().query(sql);
    EXPECT_TRUE(rows) << registry().lastError().toStdString();
    return rows.value_or(ResultSet{});
}

class RegistryFileTest : public testing::Test {
protected:
    void SetUp() override { createAndOpenRegistry(); }
};

TEST_F(RegistryFileTest, ListsTheFourEnginesInKindOrder)
{
    // Ordering by rowid gives insertion order, which must run from ServerID 1 to 4.
    const ResultSet servers =
        rowsOf(QStringLiteral("SELECT ServerID, ServerName, Driver FROM Server ORDER BY rowid"));
    const QStringList expected[] = {
        {"1", "(Local)", "{SQL Server}"},
        {"2", "SQL Server", "{SQL Server}"},
        {"3", "Oracle", "{Microsoft ODBC for Oracle}"},
        {"4", "MS Access", "{Microsoft Access Driver (*.mdb)}"},
    };
    // Asserting the size first stops the loop before it indexes rows that are not there.
    ASSERT_EQ(servers.size(), 4);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(servers.value(r, c).toString(), expected[r][c]) << "row " << r;
}

TEST_F(RegistryFileTest, RegistersTheDemoDatabaseAsNumberOne)
{
    // The only row is RegisterID 1 on ServerID 4 (MS Access). It points at the demo path, is
    // read-only and has a null password.
    const ResultSet demo = rowsOf(QStringLiteral("SELECT * FROM Register"));
    ASSERT_EQ(demo.size(), 1);
    EXPECT_EQ(demo.value(0, QStringLiteral("RegisterID")).toInt(), 1);
    EXPECT_EQ(demo.value(0, QStringLiteral("LumavexName")).toString(), QStringLiteral("TDemo"));
    EXPECT_EQ(demo.value(0, QStringLiteral("ServerID")).toInt(), 4);
    EXPECT_EQ(demo.value(0, QStringLiteral("Name")).toString(), ConnectionFixtures::demoPath());
    EXPECT_EQ(demo.value(0, QStringLiteral("Service")).toString(), QStringLiteral("MS Access"));
    EXPECT_TRUE(demo.value(0, QStringLiteral("ReadOnly")).toBool());
    EXPECT_TRUE(demo.value(0, QStringLiteral("Password")).isNull());
    // The demo database itself is not made here.
    EXPECT_FALSE(QFile::exists(ConnectionFixtures::demoPath()));
}

TEST_F(RegistryFileTest, ColumnsNotWrittenTakeTheirDefaults)
{
    // Only the display name and ServerID are written, so the other columns show their defaults:
    // "0" for Name and Service, true for ReadOnly and null for Password.
    ASSERT_TRUE(registry().exec(QStringLiteral("INSERT INTO Register (LumavexName, ServerID) "
                                               "VALUES ('Plant 2', 2)")));
    // A Server row given only its id takes "(Local)" and "SQL Server" as defaults. That driver
    // default differs from the braced driver text of the seeded rows.
    ASSERT_TRUE(registry().exec(QStringLiteral("INSERT INTO Server (ServerID) VALUES (9)")));
    const ResultSet added = rowsOf(QStringLiteral("SELECT Name, Service, ReadOnly, Password "
                                                  "FROM Register WHERE LumavexName = 'Plant 2'"));
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added.value(0, 0).toString(), QStringLiteral("0"));
    EXPECT_EQ(added.value(0, 1).toString(), QStringLiteral("0"));
    EXPECT_TRUE(added.value(0, 2).toBool());
    EXPECT_TRUE(added.value(0, 3).isNull());
    const ResultSet engine = rowsOf(QStringLiteral("SELECT ServerName, Driver FROM Server "
                                                   "WHERE ServerID = 9"));
    EXPECT_EQ(engine.value(0, 0).toString(), QStringLiteral("(Local)"));
    EXPECT_EQ(engine.value(0, 1).toString(), QStringLiteral("SQL Server"));
}

TEST_F(RegistryFileTest, CodesOneToFourAreNamedAndTheRestReadZero)
{
    const ResultSet codes =
        rowsOf(QStringLiteral("SELECT CodeNo, CodeName FROM Code ORDER BY rowid"));
    // CodeNo runs 1 to 64 in insertion order. Only the first four have names, and the rest hold
    // "0".
    ASSERT_EQ(codes.size(), 64);
    const char *named[] = {"OK", "Seal leaking", "Big noise", "Bearing super-heated"};
    for (int r = 0; r < 64; ++r) {
        EXPECT_EQ(codes.value(r, 0).toInt(), r + 1);
        EXPECT_EQ(codes.value(r, 1).toString(),
                  r < 4 ? QString::fromLatin1(named[r]) : QStringLiteral("0"));
    }
}

TEST_F(RegistryFileTest, SettingHoldsOneRowWithEightDesignsAndThreeNulls)
{
    const ResultSet designs = rowsOf(QStringLiteral("SELECT * FROM Setting"));
    ASSERT_EQ(designs.size(), 1);
    // The eleven columns must appear in the order ReportDesigns::columnName gives for numbers 1 to
    // 11.
    ASSERT_EQ(designs.columns.size(), 11);
    for (int number = 1; number <= 11; ++number) {
        const QString column = ReportDesigns::columnName(number);
        EXPECT_EQ(designs.columns.at(number - 1), column);
        const QVariant stored = designs.value(0, column);
        // Columns 7, 9 and 11 are null. Each of the other eight holds defaultDesign for its
        // number.
        if (number == 7 || number == 9 || number == 11) {
            EXPECT_TRUE(stored.isNull()) << column.toStdString();
        } else {
            EXPECT_EQ(stored.toString(), ReportDesigns::defaultDesign(number).value())
                << column.toStdString();
        }
    }
}

TEST_F(RegistryFileTest, DisplayNamesAreUniqueWithoutRegardToCase)
{
    // Both the exact demo name and its lower-case copy are refused, which shows the unique check
    // ignores case. The refused inserts leave one row.
    for (const char *name : {"TDemo", "tdemo"}) {
        EXPECT_FALSE(registry().exec(QStringLiteral("INSERT INTO Register (LumavexName, ServerID) "
                                                    "VALUES (?, 4)"),
                                     {QString::fromLatin1(name)}))
            << name;
    }
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT RegisterID FROM Register")).size(), 1);
    const ResultSet index = rowsOf(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'Register'"));
    // Register carries exactly one index, and it is the one named LumavexNameIndex.
    ASSERT_EQ(index.size(), 1);
    EXPECT_EQ(index.value(0, 0).toString(), QStringLiteral("LumavexNameIndex"));
}

TEST_F(RegistryFileTest, ARegistrationMustNameAnEngineAndGoesWithIt)
{
    // ServerID 7 has no Server row, so the insert is refused.
    EXPECT_FALSE(registry().exec(QStringLiteral("INSERT INTO Register (LumavexName, ServerID) "
                                                "VALUES ('Nowhere', 7)")));
    ASSERT_TRUE(registry().exec(QStringLiteral("INSERT INTO Register (LumavexName, ServerID) "
                                               "VALUES ('Plant server', 2)")));
    // Deleting engine 4 also removes the demo registration that named it, leaving only the row on
    // engine 2.
    ASSERT_TRUE(registry().exec(QStringLiteral("DELETE FROM Server WHERE ServerID = 4")));
    const ResultSet left = rowsOf(QStringLiteral("SELECT LumavexName FROM Register"));
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.value(0, 0).toString(), QStringLiteral("Plant server"));
}

TEST_F(RegistryFileTest, NewIdsAreNeverReused)
{
    // Once the only row (id 1) is deleted, the next insert gets id 2, not 1 again.
    ASSERT_TRUE(registry().exec(QStringLiteral("DELETE FROM Register")));
    ASSERT_TRUE(registry().exec(QStringLiteral("INSERT INTO Register (LumavexName, ServerID) "
                                               "VALUES ('Again', 4)")));
    EXPECT_EQ(registry().lastInsertId().toInt(), 2);
}

TEST(RegistryFileCreation, LeavesOnlyTheRegistryInTheFolder)
{
    // Creation leaves Tavrel.dat as the only file, so neither the demo database nor any other file
    // is made beside it.
    ASSERT_TRUE(modCreateDatabaseDAO::CreateRegistryFile());
    EXPECT_EQ(QDir(TestEnvironment::programFolder()).entryList(QDir::Files),
              QStringList{QStringLiteral("Tavrel.dat")});
}

TEST(RegistryFileCreation, NeverReplacesAnExistingFile)
{
    const QString path = RegistryFile::path();
    // A file with known bytes sits at the registry path. Creation must fail with "already exists",
    // leave the bytes as they are and add no file.
    ASSERT_TRUE(FileBytes::write(path, QByteArrayLiteral("kept")));
    QString error;
    EXPECT_FALSE(modCreateDatabaseDAO::CreateRegistryFile(&error));
    EXPECT_TRUE(error.contains(QStringLiteral("already exists"))) << error.toStdString();
    EXPECT_EQ(FileBytes::read(path), QByteArrayLiteral("kept"));
    EXPECT_EQ(QDir(TestEnvironment::programFolder()).entryList(QDir::Files),
              QStringList{QStringLiteral("Tavrel.dat")});
}

TEST(RegistryFileCreation, AFolderThatCannotHoldItIsReported)
{
    // The program folder is a plain file here, so nothing can be created inside it.
    const QString notAFolder = TestEnvironment::programFolder() + QStringLiteral("/file");
    ASSERT_TRUE(FileBytes::write(notAFolder, QByteArrayLiteral("x")));
    // TAVREL_HOME is pointed at that file, so the registry's folder cannot be made. The error says
    // so and the file keeps its byte.
    qputenv("TAVREL_HOME", notAFolder.toLocal8Bit());
    QString error;
    EXPECT_FALSE(modCreateDatabaseDAO::CreateRegistryFile(&error));
    EXPECT_TRUE(error.contains(QStringLiteral("cannot be created"))) << error.toStdString();
    EXPECT_EQ(FileBytes::read(notAFolder), QByteArrayLiteral("x"));
}

TEST(RegistryFileCreation, OpeningAMissingRegistryFailsWithoutMakingOne)
{
    QString error;
    // Opening a registry that is not there fails with "does not exist" and does not create the
    // file.
    EXPECT_FALSE(RegistryFile::open(&error));
    EXPECT_TRUE(error.contains(QStringLiteral("does not exist"))) << error.toStdString();
    EXPECT_FALSE(QFile::exists(RegistryFile::path()));
}

} // namespace
