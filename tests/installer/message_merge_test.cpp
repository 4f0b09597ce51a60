// The merge of a new messages database into the installed one, as a table of cases.
#include "installer/message_merge.h"

#include "support/file_bytes.h"
#include "support/message_database.h"
#include "support/qstring_printer.h"
#include "support/test_environment.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Schema both databases share in every case: eight columns in this order, so each row() text must
// give eight SQL values.
const QString translateTable = QStringLiteral(
    "CREATE TABLE Translate (NrCrt INTEGER PRIMARY KEY, Lang1 TEXT, Lang2 TEXT, Lang3 TEXT, "
    "Lang4 TEXT, Lang5 TEXT, Lang6 TEXT, FormNameID INTEGER)");
const QString formTable =
    QStringLiteral("CREATE TABLE FormTable (FormID INTEGER PRIMARY KEY, Description TEXT)");

// A whole table as text, one row a line, Null as "<null>", in key order.
QString dump(const QString &path, const QString &table)
{
    // A fixed connection name, so each call must remove the connection before the next one adds it
    // again.
    const QString name = QStringLiteral("merge-dump");
    QString text;
    {
        // The inner scope destroys db and the query before removeDatabase, which Qt needs so that
        // the connection is no longer in use when it is removed. If the open fails, the query
        // yields no rows and the dump is empty.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.open();
        QSqlQuery query(db);
        // ORDER BY 1 sorts by the first column, the key, so two dumps compare equal whatever the
        // insertion order. The table name is pasted into the SQL, so it must be a plain name.
        query.exec(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table));
        while (query.next()) {
            QStringList fields;
            // A row of key 10, Lang1 'Open', five Null texts and FormNameID 1 becomes
            // "10|Open|<null>|<null>|<null>|<null>|<null>|1".
            for (int i = 0; i < query.record().count(); ++i)
                fields << (query.value(i).isNull() ? QStringLiteral("<null>")
                                                   : query.value(i).toString());
            text += fields.join('|') + '\n';
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return text;
}

// One case of the table: the rows of both databases going in, and the expected result and
// installed tables coming out.
struct MergeCase {
    const char *name;
    QStringList newRows;         // statements after the two CREATE TABLEs of the new database
    QStringList installedRows;   // the same for the installed database
    bool ok;
    // Compared only when ok is expected to be true.
    bool sameRowCount;
    const char *installedTranslateAfter;   // dump() of the installed Translate afterwards
    const char *installedFormsAfter;       // dump() of the installed FormTable afterwards
    // The empty default matches any error: left(0) of any text is empty, and so is an empty
    // prefix.
    const char *errorStart = "";
};

// The one form row that most cases put in both databases, so that their Translate rows have a form
// to point to.
const QString form1 = QStringLiteral("INSERT INTO FormTable VALUES (1, 'General')");

QString row(const char *values)
{
    // The values are pasted verbatim after VALUES, so text values need their own quotes and Null
    // is written as NULL.
    return QStringLiteral("INSERT INTO Translate VALUES (%1)").arg(QLatin1String(values));
}

// Merges the database file `source` into the database file `dest` through the files opened here,
// as the installer does.
MessageMerge::Result mergeFiles(const QString &source, const QString &dest)
{
    // The new file is opened read-only and the installed one read-write; the merge receives the
    // descriptors together with the names.
    const int newFile = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    const int installed = ::open(QFile::encodeName(dest).constData(), O_RDWR | O_CLOEXEC);
    MessageMerge::Result result;
    // If either open fails, the merge is not run and only this test's own message reaches
    // result.error, so the case fails on its error or ok check.
    if (newFile >= 0 && installed >= 0)
        result = MessageMerge::UpGradeMessage(newFile, source, installed, dest);
    else
        result.error = QStringLiteral("the test cannot open the files");
    // Only the descriptors that opened are closed, and only after the merge has returned, so the
    // merge must finish its work within the call.
    for (const int file : {newFile, installed})
        if (file >= 0)
            ::close(file);
    return result;
}

} // namespace

TEST(MessageMerge, Cases)
{
    // In the fill case, new 'Ouvrir' replaces the installed '   ' and new 'Abrir' replaces a Null,
    // while the new '  ' in Lang5 leaves that Null. The installed 'Auf (mine)' and 'Apri' stay. In
    // the row-count case the new file has two rows and the installed one ends with three, so
    // sameRowCount is false. Each error case expects both installed tables to be left exactly as
    // they were built.
    const std::vector<MergeCase> cases = {
        {"identical files: nothing changes",
         {form1, row("1, 'English', 'Deutsch', NULL, NULL, NULL, NULL, 1"),
          row("10, 'Open', 'Offnen', NULL, NULL, NULL, NULL, 1")},
         {form1, row("1, 'English', 'Deutsch', NULL, NULL, NULL, NULL, 1"),
          row("10, 'Open', 'Offnen', NULL, NULL, NULL, NULL, 1")},
         true, true,
         "1|English|Deutsch|<null>|<null>|<null>|<null>|1\n"
         "10|Open|Offnen|<null>|<null>|<null>|<null>|1\n",
         "1|General\n"},
        {"a new message and a new form are added whole",
         {form1, QStringLiteral("INSERT INTO FormTable VALUES (7, 'Trends')"),
          row("10, 'Open', 'Offnen', NULL, NULL, NULL, NULL, 1"),
          row("11, 'Close', 'Schliessen', 'Fermer', NULL, NULL, NULL, 7")},
         {form1, row("10, 'Open', 'Offnen', NULL, NULL, NULL, NULL, 1")},
         true, true,
         "10|Open|Offnen|<null>|<null>|<null>|<null>|1\n"
         "11|Close|Schliessen|Fermer|<null>|<null>|<null>|7\n",
         "1|General\n7|Trends\n"},
        {"only empty installed fields are filled; the user's texts stay",
         {form1, row("10, 'Open', 'Offnen', 'Ouvrir', 'Abrir', '  ', NULL, 1")},
         {form1, row("10, 'Open', 'Auf (mine)', '   ', NULL, NULL, 'Apri', 1")},
         true, true,
         "10|Open|Auf (mine)|Ouvrir|Abrir|<null>|Apri|1\n",
         "1|General\n"},
        {"a form both hold keeps the installed description",
         {QStringLiteral("INSERT INTO FormTable VALUES (1, 'General (new)')"),
          row("10, 'Open', NULL, NULL, NULL, NULL, NULL, 1")},
         {form1, row("10, 'Open', NULL, NULL, NULL, NULL, NULL, 1")},
         true, true,
         "10|Open|<null>|<null>|<null>|<null>|<null>|1\n",
         "1|General\n"},
        {"installed messages the new file lacks: merged, with a differing row count",
         {form1, row("10, 'Open', 'Offnen', NULL, NULL, NULL, NULL, 1"),
          row("12, 'Save', NULL, NULL, NULL, NULL, NULL, 1")},
         {form1, row("10, 'Open', NULL, NULL, NULL, NULL, NULL, 1"),
          row("900, 'Mine', 'Meins', NULL, NULL, NULL, NULL, 1")},
         true, false,
         "10|Open|Offnen|<null>|<null>|<null>|<null>|1\n"
         "12|Save|<null>|<null>|<null>|<null>|<null>|1\n"
         "900|Mine|Meins|<null>|<null>|<null>|<null>|1\n",
         "1|General\n"},
        {"a new FormTable without rows is an error and changes nothing",
         {row("10, 'Open', 'Offnen', NULL, NULL, NULL, NULL, 1")},
         {form1, row("10, 'Open', NULL, NULL, NULL, NULL, NULL, 1")},
         false, false,
         "10|Open|<null>|<null>|<null>|<null>|<null>|1\n",
         "1|General\n",
         "The table FormTable of the new messages database holds no rows."},
        {"a new Translate without rows is an error and adds no form",
         {form1, QStringLiteral("INSERT INTO FormTable VALUES (7, 'Trends')")},
         {form1, row("10, 'Open', NULL, NULL, NULL, NULL, NULL, 1")},
         false, false,
         "10|Open|<null>|<null>|<null>|<null>|<null>|1\n",
         "1|General\n",
         "The table Translate of the new messages database holds no rows."},
    };
    // Each case writes its own numbered pair of files, so no case reads the databases of an
    // earlier one.
    const QString folder = TestEnvironment::programFolder();
    int n = 0;
    for (const MergeCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString source = folder + QStringLiteral("/new%1.mdb").arg(n);
        // n is incremented only here, after the source name has used it, so both files of a case
        // share a number: case 0 uses new0.mdb and installed0.mdb.
        const QString dest = folder + QStringLiteral("/installed%1.mdb").arg(n++);
        // ASSERT ends the whole test at the first case whose databases cannot be built, since
        // every check after it would be meaningless.
        ASSERT_TRUE(TestMessages::exec(source, QStringList{translateTable, formTable} + c.newRows));
        ASSERT_TRUE(
            TestMessages::exec(dest, QStringList{translateTable, formTable} + c.installedRows));
        // Taken before the merge, so that the check at the end of the loop shows that the merge
        // never writes the new database.
        const QString sourceBefore = dump(source, "Translate") + dump(source, "FormTable");

        const MessageMerge::Result result = mergeFiles(source, dest);

        // Streams the merge's own error, which explains an unexpected failure.
        EXPECT_EQ(result.ok, c.ok) << result.error.toStdString();
        if (c.ok) {
            EXPECT_EQ(result.sameRowCount, c.sameRowCount);
        }
        // Compares only as many leading characters as errorStart holds, so a case with no expected
        // error accepts any text, even none.
        EXPECT_EQ(result.error.left(qsizetype(qstrlen(c.errorStart))), QLatin1String(c.errorStart));
        EXPECT_EQ(dump(dest, "Translate"), QLatin1String(c.installedTranslateAfter));
        EXPECT_EQ(dump(dest, "FormTable"), QLatin1String(c.installedFormsAfter));
        EXPECT_EQ(dump(source, "Translate") + dump(source, "FormTable"), sourceBefore);
    }
}

// A failure after some fields were filled leaves the installed database as it was.
TEST(MessageMerge, AFailurePartWayChangesNothing)
{
    // The same file names for every run, so each database is rebuilt from scratch by
    // TestMessages::exec.
    const QString folder = TestEnvironment::programFolder();
    const QString source = folder + QStringLiteral("/new.mdb");
    const QString dest = folder + QStringLiteral("/installed.mdb");
    ASSERT_TRUE(TestMessages::exec(
        source, {translateTable, formTable, form1,
                 row("10, 'Open', 'Offnen', NULL, NULL, NULL, NULL, 1"),
                 row("11, 'Close', 'refused', NULL, NULL, NULL, NULL, 1")}));
    // The CHECK makes the installed database refuse row 11, whose Lang2 is 'refused'. Row 10's
    // Lang2 'Offnen' would fill an installed Null before that refusal, so the Null still expected
    // afterwards shows that the fill was undone along with the failed insert.
    ASSERT_TRUE(TestMessages::exec(
        dest, {QStringLiteral("CREATE TABLE Translate (NrCrt INTEGER PRIMARY KEY, Lang1 TEXT, "
                              "Lang2 TEXT CHECK (Lang2 <> 'refused'), Lang3 TEXT, Lang4 TEXT, "
                              "Lang5 TEXT, Lang6 TEXT, FormNameID INTEGER)"),
               formTable, form1, row("10, 'Open', NULL, NULL, NULL, NULL, NULL, 1")}));

    const MessageMerge::Result result = mergeFiles(source, dest);

    EXPECT_FALSE(result.ok);
    // The error names the key of the row that was refused.
    EXPECT_TRUE(result.error.startsWith(QStringLiteral("Adding NrCrt 11"))) << result.error.toStdString();
    EXPECT_EQ(dump(dest, "Translate"), QStringLiteral("10|Open|<null>|<null>|<null>|<null>|<null>|1\n"));
}

TEST(MessageMerge, FilesThatCannotBeMergedAreRefused)
{
    const QString folder = TestEnvironment::programFolder();
    // The one valid database, used on whichever side is not being refused; every case must leave
    // it unchanged.
    const QString good = folder + QStringLiteral("/good.mdb");
    ASSERT_TRUE(TestMessages::exec(good, {translateTable, formTable, form1,
                                          row("10, 'Open', NULL, NULL, NULL, NULL, NULL, 1")}));
    const QString text = folder + QStringLiteral("/text.mdb");
    // 300 bytes of 'x', which no database reader accepts.
    ASSERT_TRUE(FileBytes::write(text, QByteArray(300, 'x')));
    const QString jet = folder + QStringLiteral("/jet.mdb");
    // 19 header bytes followed by 2000 zero bytes, 2019 bytes in all. Used as the installed side,
    // it must be refused with the installed database's message.
    ASSERT_TRUE(FileBytes::write(jet, QByteArray("\x00\x01\x00\x00Standard Jet DB", 19)
                                          + QByteArray(2000, '\0')));
    const QString fewer = folder + QStringLiteral("/fewer.mdb");
    // A Translate with only 2 columns against the 8 of good.mdb, which the error must quote as "2
    // fields ... and 8".
    ASSERT_TRUE(TestMessages::exec(
        fewer, {QStringLiteral("CREATE TABLE Translate (NrCrt INTEGER PRIMARY KEY, Lang1 TEXT)"),
                formTable, form1, QStringLiteral("INSERT INTO Translate VALUES (10, 'Open')")}));
    const QString noTable = folder + QStringLiteral("/notable.mdb");
    // Holds FormTable but no Translate table.
    ASSERT_TRUE(TestMessages::exec(noTable, {formTable, form1}));

    struct Case {
        QString source;
        QString dest;
        const char *errorStart;
    };
    // Each expected prefix names the side that is refused: the installed one for text.mdb and
    // jet.mdb, the new one for text.mdb, fewer.mdb and notable.mdb.
    const Case cases[] = {
        {good, text, "The installed messages database"},
        {text, good, "The new messages database"},
        {good, jet, "The installed messages database"},
        {fewer, good, "The table Translate has 2 fields in the new messages database and 8"},
        {noTable, good, "The new messages database"},
    };
    // The dump of good.mdb before any of the merges, which every refusal must leave unchanged.
    const QString before = dump(good, "Translate");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.errorStart);
        const MessageMerge::Result result = mergeFiles(c.source, c.dest);
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.error.startsWith(QLatin1String(c.errorStart)))
            << result.error.toStdString();
        EXPECT_EQ(dump(good, "Translate"), before);
    }
    // The text file, merged into as the installed side, must keep its exact bytes.
    EXPECT_EQ(FileBytes::read(text), QByteArray(300, 'x'));
    // A database without the table is named.
    const MessageMerge::Result noTranslate = mergeFiles(noTable, good);
    EXPECT_EQ(noTranslate.error,
              QStringLiteral("The new messages database %1 has no table Translate.").arg(noTable));
}

// Both databases read through files the caller opened and the merge written back through the
// installed one's: what is put at their names afterwards is neither read nor written, a file
// that is no database is refused by the name the caller gave, and the installed file keeps its
// journal mode.
TEST(MessageMerge, TheDatabasesAreReadAndWrittenThroughTheFilesOpened)
{
    const QString folder = TestEnvironment::programFolder();
    const QString source = folder + QStringLiteral("/opened.mdb");
    const QString other = folder + QStringLiteral("/other.mdb");
    const QString dest = folder + QStringLiteral("/installed.mdb");
    const QString otherDest = folder + QStringLiteral("/other-installed.mdb");
    ASSERT_TRUE(TestMessages::exec(source, {translateTable, formTable, form1,
                                            row("10, 'Open', 'Offnen', NULL, NULL, NULL, NULL, 1"),
                                            row("11, 'Close', NULL, NULL, NULL, NULL, NULL, 1")}));
    ASSERT_TRUE(TestMessages::exec(other, {translateTable, formTable, form1,
                                           row("12, 'Other', NULL, NULL, NULL, NULL, NULL, 1")}));
    // The installed database is put into WAL journal mode, so the test can show that the merge
    // keeps that mode.
    ASSERT_TRUE(TestMessages::exec(dest, {QStringLiteral("PRAGMA journal_mode=WAL"),
                                          translateTable, formTable, form1,
                                          row("10, 'Open', NULL, NULL, NULL, NULL, NULL, 1")}));
    // In the SQLite file header, bytes 18 and 19 are 2 when the file is in WAL mode; this makes
    // sure the setup took effect before the merge is run.
    ASSERT_EQ(FileBytes::read(dest).mid(18, 2), QByteArray("\x02\x02", 2));
    // A copy with the same contents made before the swap below. The only way it can change is if
    // the merge writes by name.
    ASSERT_TRUE(QFile::copy(dest, otherDest));
    const QByteArray otherBefore = FileBytes::read(otherDest);
    // Both files are opened before their names are moved, so each descriptor keeps referring to
    // the original file.
    const int opened = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    const int installed = ::open(QFile::encodeName(dest).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(opened, 0);
    ASSERT_GE(installed, 0);
    ASSERT_TRUE(QFile::remove(source));
    // The source name now holds a different database whose only message is 12. A merge that
    // reopened the file by name would bring in row 12 and not row 11.
    ASSERT_TRUE(QFile::rename(other, source));
    const QString held = folder + QStringLiteral("/held.mdb");
    ASSERT_TRUE(QFile::rename(dest, held));
    // The installed name now links to the copy, so a merge that wrote by name would change
    // otherDest and not held.
    ASSERT_TRUE(QFile::link(otherDest, dest));

    const MessageMerge::Result result =
        MessageMerge::UpGradeMessage(opened, source, installed, dest);

    EXPECT_TRUE(result.ok) << result.error.toStdString();
    ::close(opened);
    ::close(installed);
    EXPECT_EQ(FileBytes::read(otherDest), otherBefore);
    // held is the file behind the installed descriptor: row 10 is filled and row 11 added from the
    // originally opened source, and there is no row 12.
    EXPECT_EQ(dump(held, "Translate"), QStringLiteral("10|Open|Offnen|<null>|<null>|<null>|<null>|1\n"
                                                      "11|Close|<null>|<null>|<null>|<null>|<null>|1\n"));
    EXPECT_EQ(FileBytes::read(held).mid(18, 2), QByteArray("\x02\x02", 2));

    const QString text = folder + QStringLiteral("/text.mdb");
    ASSERT_TRUE(FileBytes::write(text, QByteArray(300, 'x')));
    // Each refusal must name the file by the name passed in, shown.mdb or installed.mdb, and not
    // by the real path.
    const struct {
        const char *name;
        bool newIsText;
        QString error;
    } refusals[] = {
        {"the new one", true,
         QStringLiteral("The new messages database shown.mdb is not a database this program can "
                        "read.")},
        {"the installed one", false,
         QStringLiteral("The installed messages database installed.mdb is not a database this "
                        "program can read.")},
    };
    for (const auto &c : refusals) {
        SCOPED_TRACE(c.name);
        // newIsText picks the side on which the text file stands, and held stands on the other
        // side.
        const int newFile =
            ::open(QFile::encodeName(c.newIsText ? text : held).constData(), O_RDONLY | O_CLOEXEC);
        const int installedFile =
            ::open(QFile::encodeName(c.newIsText ? held : text).constData(), O_RDWR | O_CLOEXEC);
        // Read from whichever file stands on the installed side, so that side can be shown to be
        // unchanged after the refusal.
        const QByteArray installedBefore = FileBytes::read(c.newIsText ? held : text);
        const MessageMerge::Result refused = MessageMerge::UpGradeMessage(
            newFile, QStringLiteral("shown.mdb"), installedFile, QStringLiteral("installed.mdb"));
        ::close(newFile);
        ::close(installedFile);
        EXPECT_FALSE(refused.ok);
        EXPECT_EQ(refused.error, c.error);
        EXPECT_EQ(FileBytes::read(c.newIsText ? held : text), installedBefore);
    }
}

// The shipped messages database, as the build writes it: a user's translation in the installed
// copy stays, a message only the new copy has comes in, with its window reference intact.
TEST(MessageMerge, TheShippedDatabase)
{
    // The database the build placed in its output folder, copied twice so the shipped file itself
    // is never changed.
    const QString shipped = QStringLiteral(TAVREL_BIN_DIR "/MessageTL.mdb");
    const QString folder = TestEnvironment::programFolder();
    const QString source = folder + QStringLiteral("/new.mdb");
    const QString dest = folder + QStringLiteral("/installed.mdb");
    ASSERT_TRUE(QFile::copy(shipped, source));
    ASSERT_TRUE(QFile::copy(shipped, dest));
    // The copies get owner read and write, so the statements below and the merge can write them.
    QFile::setPermissions(source, QFile::ReadOwner | QFile::WriteOwner);
    QFile::setPermissions(dest, QFile::ReadOwner | QFile::WriteOwner);
    const int shippedRows = TestMessages::count(dest);
    ASSERT_GT(shippedRows, 100);
    // The new copy gains message 99999 and a Lang4 text for message 3.
    ASSERT_TRUE(TestMessages::exec(
        source, {QStringLiteral("INSERT INTO Translate (NrCrt, Lang1, Lang3) VALUES "
                                "(99999, 'A new message', 'Un message nouveau')"),
                 QStringLiteral("UPDATE Translate SET Lang4 = 'shipped' WHERE NrCrt = 3")}));
    // The installed copy gets the user's Lang3 for message 3 and a message, 88888, that only the
    // user has.
    ASSERT_TRUE(TestMessages::exec(
        dest, {QStringLiteral("UPDATE Translate SET Lang3 = 'mine' WHERE NrCrt = 3"),
               QStringLiteral("INSERT INTO Translate (NrCrt, Lang1) VALUES (88888, 'Own')")}));

    const MessageMerge::Result result = mergeFiles(source, dest);

    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_FALSE(result.sameRowCount);
    // 99999 is the only message added, and Lang4 of message 3 is the only text filled; the user's
    // Lang3 for message 3 counts as neither.
    EXPECT_EQ(result.addedMessages, 1);
    EXPECT_EQ(result.filledTexts, 1);
    EXPECT_EQ(TestMessages::count(dest), shippedRows + 2);
    EXPECT_EQ(TestMessages::value(3, "Lang3", dest), QStringLiteral("mine"));
    EXPECT_EQ(TestMessages::value(3, "Lang4", dest), QStringLiteral("shipped"));
    EXPECT_EQ(TestMessages::value(99999, "Lang3", dest), QStringLiteral("Un message nouveau"));
    EXPECT_EQ(TestMessages::value(99999, "FormNameID", dest), 1);
    EXPECT_EQ(TestMessages::value(88888, "Lang1", dest), QStringLiteral("Own"));
}
