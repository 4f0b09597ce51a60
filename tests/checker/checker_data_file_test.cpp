// The data file: its validation codes and messages, files that are not ours, and the reading
// of rows into expected records.
#include "checker/checker_data_file.h"
#include "system_file_fixture.h"
#include "support/qstring_printer.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace CheckerDataFileTest {

using namespace CheckerData;
using SystemFileFixture::DataFile;
using SystemFileFixture::Row;

class DataFileTest : public testing::Test {
protected:
    // Opens the data file in dir and validates it. An open failure yields ReadError, so the case
    // still fails on its result.
    DataFileCheckResult validate()
    {
        QString error;
        const auto connection = openDataFile(dir.path(), &error);
        EXPECT_TRUE(connection) << error.toStdString();
        return connection ? ValidDataFile(*connection) : DataFileCheckResult::ReadError;
    }
    QTemporaryDir dir;
};

// Only the first DBInfo row counts. A foreign check number is reported before the version is
// looked at, so it wins even with version 2, and a null check number is foreign too. Valid has an
// empty message.
TEST_F(DataFileTest, JudgesTheFirstInfoRow)
{
    struct InfoCase {
        const char *what;
        // Each pair is a check number and a version, written as one DBInfo row in order.
        std::vector<std::pair<QVariant, QVariant>> rows;
        DataFileCheckResult result;
        const char *message;
    };
    const InfoCase cases[] = {
        {"ours", {{CheckNumber, 1}}, DataFileCheckResult::Valid, ""},
        {"no row", {}, DataFileCheckResult::NoInfoRow, "File 'File.dat' is invalid!"},
        {"foreign", {{12345, 1}}, DataFileCheckResult::WrongCheckNumber, "File 'File.dat' is invalid!"},
        {"foreign of another version", {{12345, 2}}, DataFileCheckResult::WrongCheckNumber,
         "File 'File.dat' is invalid!"},
        {"version 2", {{CheckNumber, 2}}, DataFileCheckResult::UnsupportedVersion,
         "un-supported version of the file 'File.dat'!"},
        {"first row counts", {{CheckNumber, 1}, {7, 7}}, DataFileCheckResult::Valid, ""},
        {"first row counts, bad", {{7, 1}, {CheckNumber, 1}}, DataFileCheckResult::WrongCheckNumber,
         "File 'File.dat' is invalid!"},
        {"null check number", {{QVariant(), 1}}, DataFileCheckResult::WrongCheckNumber,
         "File 'File.dat' is invalid!"},
    };
    for (const InfoCase &c : cases) {
        // The data file is removed before each case so that rows of earlier cases do not carry
        // over.
        QFile::remove(dataFilePath(dir.path()));
        {
            DataFile file(dir.path());
            for (const auto &[check, version] : c.rows)
                file.info(check, version);
        }
        const DataFileCheckResult result = validate();
        // Compared as ints so that a mismatch prints as numbers.
        EXPECT_EQ(int(result), int(c.result)) << c.what;
        EXPECT_EQ(messageOf(result).toStdString(), c.message) << c.what;
    }
}

TEST_F(DataFileTest, AMissingTableOrColumnIsAReadError)
{
    {
        DataFile file(dir.path(), false);
    }
    // The file written here fails validation as a read error rather than with one of the verdicts
    // above.
    EXPECT_EQ(validate(), DataFileCheckResult::ReadError);
    EXPECT_EQ(messageOf(DataFileCheckResult::ReadError),
              QStringLiteral("Unexpected error reading the configuration file 'File.dat'!"));

    QFile::remove(dataFilePath(dir.path()));
    {
        // Tables built by hand: DBInfo has no version column and Files has no FilePath column.
        DataFile file(dir.path(), false, false);
        file.run("CREATE TABLE DBInfo (CheckNumber INTEGER)");
        file.run(QStringLiteral("INSERT INTO DBInfo VALUES (%1)").arg(CheckNumber));
        file.run("CREATE TABLE Files (flag INTEGER, FileName TEXT)");
    }
    EXPECT_EQ(validate(), DataFileCheckResult::ReadError);
    QString error;
    const auto connection = openDataFile(dir.path(), &error);
    ASSERT_TRUE(connection);
    // readFlaggedRows returns no value and names the missing column in error.
    EXPECT_FALSE(readFlaggedRows(*connection, &error).has_value());
    EXPECT_TRUE(error.contains(QStringLiteral("FilePath"))) << error.toStdString();
}

TEST_F(DataFileTest, AFileThatIsNotSqliteIsRefusedWithItsName)
{
    QString error;
    // With no file in dir, opening fails and the error names SystemFile.dat.
    EXPECT_FALSE(openDataFile(dir.path(), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("SystemFile.dat"))) << error.toStdString();

    // 2048 zero bytes with a signature text at offset 4, the header of a database format other
    // than SQLite.
    QByteArray jet(2048, '\0');
    jet.replace(4, 15, "Standard Jet DB");
    QFile file(dataFilePath(dir.path()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(jet);
    file.close();
    error.clear();
    EXPECT_FALSE(openDataFile(dir.path(), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("SystemFile.dat"))) << error.toStdString();
    // The file is left as it was.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Opening the foreign file must leave its bytes unchanged.
    EXPECT_EQ(file.readAll(), jet);
}

TEST_F(DataFileTest, ReadsFlaggedRowsInTableOrder)
{
    {
        DataFile file(dir.path());
        file.info();
        file.add({QStringLiteral("a.dll"), QStringLiteral("/x/"), true, true, QStringLiteral("1.0"), 40000.25,
                  QStringLiteral("A"), QStringLiteral("(c)"), QStringLiteral("12 KB"), 39000.0});
        file.add({QStringLiteral("skipped.dll"), {}, false});
        // A null flag is skipped like a false one, so the table reads as two rows.
        file.add({QStringLiteral("null flag.dll"), {}, QVariant()});
        // Available false: the version texts are empty whatever the columns hold.
        file.add({QStringLiteral("b.dll"), QString(), true, false, QStringLiteral("9.9"), QVariant(),
                  QStringLiteral("B"), QStringLiteral("(c)B")});
    }
    QString error;
    const auto connection = openDataFile(dir.path(), &error);
    ASSERT_TRUE(connection);
    const auto rows = readFlaggedRows(*connection, &error);
    ASSERT_TRUE(rows.has_value()) << error.toStdString();
    ASSERT_EQ(rows->size(), 2u);
    const FileRow &a = rows->at(0);
    EXPECT_EQ(a.FileName, QStringLiteral("a.dll"));
    EXPECT_EQ(a.expected.FilePath, QStringLiteral("/x/"));
    EXPECT_EQ(a.expected.FileVersion, QStringLiteral("1.0"));
    EXPECT_EQ(a.expected.FileDescription, QStringLiteral("A"));
    EXPECT_EQ(a.expected.LegalCopyright, QStringLiteral("(c)"));
    EXPECT_EQ(a.expected.FileSize, QStringLiteral("12 KB"));
    EXPECT_DOUBLE_EQ(a.expected.ModifyTime, 40000.25);
    EXPECT_DOUBLE_EQ(a.expected.CreationTime, 39000.0);
    EXPECT_EQ(a.expected.viPredefinedLast, 14);
    const FileRow &b = rows->at(1);
    EXPECT_EQ(b.FileName, QStringLiteral("b.dll"));
    EXPECT_FALSE(b.expected.Available);
    EXPECT_EQ(b.expected.FileVersion, QString());
    EXPECT_EQ(b.expected.FileDescription, QString());
    EXPECT_EQ(b.expected.LegalCopyright, QString());
    // No modify time was given for this row, so it reads as 0.
    EXPECT_DOUBLE_EQ(b.expected.ModifyTime, 0.0);
    EXPECT_EQ(b.expected.FilePath, QString());
}

} // namespace CheckerDataFileTest
