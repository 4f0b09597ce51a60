/*
 * Checks MessageDatabase::write by reading the written file back through MessageRows. The tests
 * cover exact texts with NULL for absent ones, the single General form row that every message
 * points to, and replacing an earlier file. They also cover failed runs, which must keep the
 * previous file or create none. Each test writes MessageTL.mdb in its own temporary folder and
 * shares one error string.
 */
#include "message_rows.h"
#include "../../data/messages_database.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using MessageSource::Row;

// Only the English text is set; the other five stay null.
Row row(int number, const char *english)
{
    Row result;
    result.number = number;
    result.texts[0] = QString::fromUtf8(english);
    return result;
}

class MessageDatabaseWriter : public testing::Test {
protected:
    QStringList filesInFolder() const { return QDir(dir.path()).entryList(QDir::Files); }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("MessageTL.mdb"));
    QString error;
};

TEST_F(MessageDatabaseWriter, StoresTextsExactlyAndAbsentTextsAsNull)
{
    QList<Row> rows;
    ASSERT_TRUE(MessageSource::parse(u"1\tEnglish\tDeutsch\n"
                                     u"2\tReading\t\t\t\tLecture\n"
                                     u"4\tHz\n"
                                     u"7\ttab\\there\\r\\nnext line\\\\ \n",
                                     &rows, &error))
        << error.toStdString();
    ASSERT_TRUE(MessageDatabase::write(rows, path, &error)) << error.toStdString();

    // Comparing the rendered rows catches a NULL stored as an empty text, or the reverse.
    EXPECT_EQ(MessageRows::describe(MessageRows::readDatabase(path)), MessageRows::describe(rows));
    EXPECT_EQ(MessageRows::count(path, QStringLiteral("SELECT COUNT(*) FROM Translate "
                                                      "WHERE Lang3 IS NULL")),
              4);
}

TEST_F(MessageDatabaseWriter, PutsEveryMessageInTheGeneralWindow)
{
    ASSERT_TRUE(MessageDatabase::write({row(1, "English"), row(4, "Hz")}, path, &error))
        << error.toStdString();
    EXPECT_EQ(MessageRows::count(path, QStringLiteral("SELECT COUNT(*) FROM FormTable WHERE "
                                                      "FormID = 1 AND Description = 'General'")),
              1);
    EXPECT_EQ(MessageRows::count(path, QStringLiteral("SELECT COUNT(*) FROM Translate "
                                                      "WHERE FormNameID = 1")),
              2);
}

TEST_F(MessageDatabaseWriter, ReplacesAnEarlierDatabase)
{
    ASSERT_TRUE(MessageDatabase::write({row(4, "Hz"), row(5, "RPM")}, path, &error));
    // After the second write only row 88 remains: nothing of the first write survives, no other
    // file stays in the folder, and the file is readable by others.
    ASSERT_TRUE(MessageDatabase::write({row(88, "Exit this program?")}, path, &error))
        << error.toStdString();

    EXPECT_EQ(MessageRows::describe(MessageRows::readDatabase(path)),
              MessageRows::describe({row(88, "Exit this program?")}));
    EXPECT_EQ(filesInFolder(), QStringList{QStringLiteral("MessageTL.mdb")});
    EXPECT_TRUE(QFileInfo(path).permissions().testFlag(QFile::ReadOther));
}

TEST_F(MessageDatabaseWriter, FailedRunKeepsThePreviousFileAndLeavesNothingElse)
{
    const QList<Row> earlier{row(4, "Hz")};
    ASSERT_TRUE(MessageDatabase::write(earlier, path, &error));

    // Two rows with one number break the key half-way through the inserts.
    EXPECT_FALSE(MessageDatabase::write({row(5, "RPM"), row(5, "RPM again")}, path, &error));
    // The error names the file and the message whose insert failed.
    EXPECT_TRUE(error.startsWith(path + QStringLiteral(": message 5: "))) << error.toStdString();

    // The earlier file still holds its single row.
    EXPECT_EQ(MessageRows::describe(MessageRows::readDatabase(path)),
              MessageRows::describe(earlier));
    EXPECT_EQ(filesInFolder(), QStringList{QStringLiteral("MessageTL.mdb")});
}

TEST_F(MessageDatabaseWriter, FailedRunCreatesNoFile)
{
    // The folder "missing" does not exist, so the write fails and no file appears at that path.
    const QString unreachable = dir.filePath(QStringLiteral("missing/MessageTL.mdb"));
    EXPECT_FALSE(MessageDatabase::write({row(4, "Hz")}, unreachable, &error));
    EXPECT_TRUE(error.startsWith(unreachable)) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(unreachable));
}

} // namespace
