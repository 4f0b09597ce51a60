/*
 * Tests how a path is classified before SQLite opens it, and that refused files are left exactly
 * as they were. Helpers write files into the test program folder, build a 2048-byte header shaped
 * like a Jet or ACE database, and read bytes back for comparison. Each refused case checks the
 * reported kind, and that openSqlite fails both with and without create. It also checks that the
 * error names the file and the reason, and that neither the file's bytes nor the folder's file
 * count change.
 */
#include "platform/sql/database_file.h"
#include "platform/sql/sql_connection.h"
#include "support/qstring_printer.h"
#include "support/test_environment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

QByteArray accessHeader(const char *magic)
{
    // Four zero bytes, then the magic text and its zero terminator, padded with 0x5a up to 2048
    // bytes; for "Standard Jet DB" (15 characters) that is 20 bytes followed by 2028 of padding.
    QByteArray bytes(4, '\0');
    bytes.append(magic).append('\0');
    bytes.append(QByteArray(2048 - bytes.size(), '\x5a'));
    return bytes;
}

QString writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = TestEnvironment::programFolder() + QLatin1Char('/') + name;
    QFile file(path);
    // A failed open is recorded but does not stop the test; the path is returned either way.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, which then fails any comparison with non-empty
    // bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct RefusedFile {
    const char *name;
    QByteArray bytes;
    DatabaseFileKind kind;
    const char *reason;
};

// Files that are not SQLite databases are refused by their first bytes, so nothing ever opens
// them for writing.
TEST(DatabaseFile, FilesThatAreNotSqliteAreRefusedUntouched)
{
    // The 16-byte SQLite header followed by 4080 bytes of 0x7f: the first bytes make its kind
    // Sqlite, yet opening it fails.
    QByteArray damaged("SQLite format 3\0", 16);
    damaged.append(QByteArray(4080, '\x7f'));
    const RefusedFile cases[] = {
        {"jet.lv3", accessHeader("Standard Jet DB"), DatabaseFileKind::Jet, "is an MS Access file"},
        {"ace.lv3", accessHeader("Standard ACE DB"), DatabaseFileKind::Jet, "is an MS Access file"},
        {"text.lv3", QByteArray("Plant;Machine;Point\r\n1;2;3\r\n"), DatabaseFileKind::Other,
         "is not a database"},
        {"short.lv3", QByteArray("SQL"), DatabaseFileKind::Other, "is not a database"},
        {"damaged.lv3", damaged, DatabaseFileKind::Sqlite, "cannot be opened"},
    };
    for (const RefusedFile &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeFile(QString::fromLatin1(c.name), c.bytes);
        EXPECT_EQ(databaseFileKind(path), c.kind);
        EXPECT_EQ(isJetFile(path), c.kind == DatabaseFileKind::Jet);

        // The read-only form and the create form must both refuse, so create does not overwrite a
        // file of another kind.
        for (bool create : {false, true}) {
            QString error;
            EXPECT_FALSE(SqlConnection::openSqlite(path, &error, create));
            EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
            EXPECT_TRUE(error.contains(QLatin1String(c.name))) << error.toStdString();
        }
        EXPECT_EQ(readFile(path), c.bytes);
    }
    // No journal or other side file was made next to any of them.
    EXPECT_EQ(QDir(TestEnvironment::programFolder()).entryList(QDir::Files).size(),
              qsizetype(std::size(cases)));
}

TEST(DatabaseFile, KindsOfPaths)
{
    const QString folder = TestEnvironment::programFolder();
    EXPECT_EQ(databaseFileKind(folder + QStringLiteral("/none.lv3")), DatabaseFileKind::Missing);
    // A folder exists but cannot be read as a file, so it is Unreadable rather than Missing.
    EXPECT_EQ(databaseFileKind(folder), DatabaseFileKind::Unreadable);
    // SQLite treats an empty file as an empty database.
    EXPECT_TRUE(isSqliteFile(writeFile(QStringLiteral("empty.lv3"), {})));

    QString error;
    EXPECT_FALSE(SqlConnection::openSqlite(folder, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("cannot be read"))) << error.toStdString();
    EXPECT_FALSE(SqlConnection::openSqlite(QString(), &error, true));
    EXPECT_FALSE(error.isEmpty());

    // A missing path with create set yields a new database; creating a table makes SQLite write
    // the file, so the header checks below see a SQLite file.
    auto db = SqlConnection::openSqlite(folder + QStringLiteral("/new.lv3"), &error, true);
    ASSERT_TRUE(db) << error.toStdString();
    ASSERT_TRUE(db->execDirect(QStringLiteral("CREATE TABLE T (A INTEGER)")));
    EXPECT_TRUE(isSqliteFile(folder + QStringLiteral("/new.lv3")));
    EXPECT_FALSE(isJetFile(folder + QStringLiteral("/new.lv3")));
}

} // namespace
