// Building a database file is all or nothing: a path that is taken or has no folder, or a build
// that fails halfway, leaves the folder exactly as it was.
#include "database/schema/create_database_dao.h"
#include "database/schema/database_file_builder.h"
#include "database/schema/sqlite_ddl.h"
#include "schema_test_support.h"
#include "support/test_environment.h"

#include <QFile>
#include <QGuiApplication>

using namespace SchemaTest;

namespace {

QString folder() { return TestEnvironment::programFolder(); }

// A failed ASSERT_TRUE in this void helper returns only from the helper, not from the calling
// test.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // Gives empty bytes when the file cannot be opened.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(DatabaseFileBuilder, AnExistingFileIsLeftAsItWas)
{
    const QString path = folder() + "/Taken.lv3";
    // The text "keep me" must survive the refused build, and the folder must hold this file and
    // nothing else.
    writeFile(path, "keep me");
    EXPECT_FALSE(modCreateDatabaseDAO::CreateMsAccessSchema(path));
    EXPECT_EQ(readFile(path), QByteArray("keep me"));
    EXPECT_EQ(folderEntries(folder()), QStringList({"Taken.lv3"}));
    // No override cursor may be left set after a refused build.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(DatabaseFileBuilder, AMissingFolderMakesNothing)
{
    const QString path = folder() + "/Nowhere/New.lv3";
    EXPECT_FALSE(modCreateDatabaseDAO::CreateMsAccessSchema(path));
    // The folder Nowhere is not made, so the program folder stays empty.
    EXPECT_TRUE(folderEntries(folder()).isEmpty());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(DatabaseFileBuilder, TellsWhyItRefuses)
{
    QString error;
    // Each refusal leaves a sentence in error that names the path or folder concerned.
    EXPECT_FALSE(Schema::buildDatabaseFile("", Schema::measurementTables(), &error));
    EXPECT_EQ(error, "No file name is given.");
    writeFile(folder() + "/Taken.lv3", "x");
    EXPECT_FALSE(Schema::buildDatabaseFile(folder() + "/Taken.lv3", Schema::measurementTables(),
                                           &error));
    EXPECT_EQ(error, "The file \"" + folder() + "/Taken.lv3\" already exists.");
    EXPECT_FALSE(Schema::buildDatabaseFile(folder() + "/No/New.lv3", Schema::measurementTables(),
                                           &error));
    EXPECT_EQ(error, "The folder \"" + folder() + "/No\" does not exist.");
}

TEST(DatabaseFileBuilder, AFailureHalfwayLeavesNoFileBehind)
{
    // The second table of the same name fails when it is laid, after the first exists.
    const QVector<Schema::Table> twice = {Schema::measurementTables()[0],
                                          Schema::measurementTables()[0]};
    QString error;
    // The same table laid twice fails on the second, after the file exists. The message names the
    // file, and the half-built file is removed.
    EXPECT_FALSE(Schema::buildDatabaseFile(folder() + "/Half.lv3", twice, &error));
    EXPECT_TRUE(error.contains("Half.lv3")) << error.toStdString();
    EXPECT_TRUE(folderEntries(folder()).isEmpty());
}

TEST(DatabaseFileBuilder, NamesAreCheckedBeforeTheyBecomeSql)
{
    Schema::Table bad = Schema::measurementTables()[0];
    // A table name carrying a quote and a semicolon stops at sqliteStatements, which returns no
    // statements and sets error. buildDatabaseFile then makes no file.
    bad.name = "Plant\"; DROP TABLE x; --";
    QString error;
    EXPECT_TRUE(Schema::sqliteStatements({bad}, &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(Schema::buildDatabaseFile(folder() + "/Bad.lv3", {bad}, &error));
    EXPECT_TRUE(folderEntries(folder()).isEmpty());

    // An accepted name comes back wrapped in double quotes. An empty name, a leading digit, a
    // space, a quote, a hyphen or a semicolon each gives an empty optional.
    EXPECT_EQ(Schema::quoteIdentifier("GPLinex2"), "\"GPLinex2\"");
    for (const char *name : {"", "1st", "a b", "a\"b", "a-b", "Name;"})
        EXPECT_FALSE(Schema::quoteIdentifier(name).has_value()) << name;
}

TEST(DatabaseFileBuilder, ARelationToATableNotBuiltIsAFaultOfTheDescription)
{
    // Machine alone: its relation names Plant, which this set does not hold.
    QString error;
    // With Machine built alone, no statements come back, and the error names the relation
    // PlantMachine.
    EXPECT_TRUE(Schema::sqliteStatements({Schema::measurementTables()[1]}, &error).isEmpty());
    EXPECT_TRUE(error.contains("PlantMachine")) << error.toStdString();
}
