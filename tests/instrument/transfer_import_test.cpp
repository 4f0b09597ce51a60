// Filing the records of a transfer file into a real measurement database: what is stored, what
// leaves the file, records that share a number, a database or a file that refuses, a full disk,
// the same records filed again, and a database server that cannot commit together with the file.
#include "instrument/transfer_file_attach.h"
#include "platform/sql/sql_connection.h"
#include "support/file_size_limit.h"
#include "support/recording_connection.h"
#include "transfer_import_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <functional>

namespace {

class TransferImportTest : public TransferImportFixture {
protected:
    // Makes every delete of the file's rows fail, as a file that will not give its records up.
    static void keepRows(const QString &path, bool keep)
    {
        const auto file = SqlConnection::openSqlite(path, nullptr);
        ASSERT_TRUE(file);
        ASSERT_TRUE(file->execDirect(keep ? QStringLiteral("CREATE TRIGGER KeepRows BEFORE DELETE ON "
                                                           "Data BEGIN SELECT RAISE(ABORT, 'kept'); END")
                                          : QStringLiteral("DROP TRIGGER KeepRows")));
    }
    static QByteArray bytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(TransferImportTest, FiledRecordsAreStoredAndLeaveTheFile)
{
    const QString path = write({measurement(1, 46000.25, 2, QStringLiteral("loud")),
                                note(2, 46001.75, QStringLiteral("belt replaced")),
                                measurement(3, 46002.5, 4, QString())});
    auto result = file(path, QStringLiteral("K1"), pumpH);
    EXPECT_EQ(result.outcome, Outcome::Filed) << result.error.toStdString();
    EXPECT_EQ(dataRows(pumpH), QStringLiteral("46000.25/46100.5/2/0"));
    EXPECT_EQ(keys(path), QStringLiteral("B2 K3"));

    // The note's day comes from the record's date, not from any text of it.
    result = file(path, QStringLiteral("B2"), pump);
    EXPECT_EQ(result.outcome, Outcome::Filed) << result.error.toStdString();
    EXPECT_EQ(notes(pump), QStringLiteral("46000:loud|46001:belt replaced"));
    EXPECT_EQ(keys(path), QStringLiteral("K3"));

    // A record that is gone from the file stores nothing.
    result = file(path, QStringLiteral("K1"), pumpV);
    EXPECT_EQ(result.outcome, Outcome::NotRead);
    EXPECT_EQ(dataRows(pumpV), QString());
}

// A note from another program enters as the text it is, even when it reads like rich text.
TEST_F(TransferImportTest, ForeignNoteTextStaysPlainText)
{
    const QStringList texts{QStringLiteral("{\\rtf1\\ansi {\\b bold}\\par}"),
                            QStringLiteral("\\par\\b0 }{ pump"), QStringLiteral("{\\object\\objdata 0102}")};
    QList<TransferFile::Row> rows;
    for (int i = 0; i < texts.size(); ++i)
        rows << note(i + 1, 46000 + i, texts[i]);
    const QString path = write(rows);
    for (int i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i].toStdString());
        ASSERT_EQ(file(path, QStringLiteral("B%1").arg(i + 1), fan).outcome, Outcome::Filed);
        EXPECT_TRUE(notes(fan).endsWith(QString::number(46000 + i) + QLatin1Char(':') + texts[i]))
            << notes(fan).toStdString();
    }
}

// A note, a measurement and a record without values under one number: each is read, stored and
// deleted as itself, whichever comes first in the file.
TEST_F(TransferImportTest, RecordsSharingANumberAreFiledEachByItsKind)
{
    const QString path = write({note(5, 46000.5, QStringLiteral("belt replaced")),
                                measurement(5, 46000.25, 3, QStringLiteral("loud")),
                                measurement(5, 46000.75, 4, QStringLiteral("idle"), 1)});
    ASSERT_EQ(keys(path), QStringLiteral("B5 K5 R5"));

    auto result = file(path, QStringLiteral("K5"), pumpH);
    ASSERT_EQ(result.outcome, Outcome::Filed) << result.error.toStdString();
    EXPECT_EQ(dataRows(pumpH), QStringLiteral("46000.25/46100.5/3/0"));
    EXPECT_EQ(notes(pump), QStringLiteral("46000:loud"));
    EXPECT_EQ(keys(path), QStringLiteral("B5 R5"));

    result = file(path, QStringLiteral("R5"), pumpH);
    ASSERT_EQ(result.outcome, Outcome::Filed) << result.error.toStdString();
    EXPECT_EQ(dataRows(pumpH), QStringLiteral("46000.25/46100.5/3/0 46000.75/46100.5/4/1"));
    EXPECT_EQ(keys(path), QStringLiteral("B5"));

    // The measurement is gone: its number does not lead to the note.
    EXPECT_EQ(file(path, QStringLiteral("K5"), pumpV).outcome, Outcome::NotRead);
    EXPECT_EQ(keys(path), QStringLiteral("B5"));

    ASSERT_EQ(file(path, QStringLiteral("B5"), pump).outcome, Outcome::Filed);
    EXPECT_EQ(notes(pump), QStringLiteral("46000:loud\nidle\nbelt replaced"));
    EXPECT_EQ(keys(path), QString());
}

// The database turns read-only after two records: those two are stored and gone from the file,
// the rest stay in the file and nothing of them is in the database.
TEST_F(TransferImportTest, ARefusingDatabaseKeepsTheRecordsNotStoredInTheFile)
{
    const QString path = write({measurement(1, 46000.25), note(2, 46000.5, QStringLiteral("first")),
                                measurement(3, 46001.25), note(4, 46001.5, QStringLiteral("second"))});
    ASSERT_EQ(file(path, QStringLiteral("K1"), pumpH).outcome, Outcome::Filed);
    ASSERT_EQ(file(path, QStringLiteral("B2"), pump).outcome, Outcome::Filed);
    const QString notesBefore = notes(pump);

    ASSERT_TRUE(db->execDirect(QStringLiteral("PRAGMA query_only = ON")));
    const auto measured = file(path, QStringLiteral("K3"), pumpH);
    EXPECT_EQ(measured.outcome, Outcome::NotStored);
    EXPECT_FALSE(measured.error.isEmpty());
    const auto noted = file(path, QStringLiteral("B4"), pump);
    EXPECT_EQ(noted.outcome, Outcome::NotStored);
    ASSERT_TRUE(db->execDirect(QStringLiteral("PRAGMA query_only = OFF")));

    EXPECT_EQ(keys(path), QStringLiteral("K3 B4"));
    EXPECT_EQ(dataRows(pumpH), QStringLiteral("46000.25/46100.5/2/0"));
    EXPECT_EQ(notes(pump), notesBefore);

    // Once the database takes writes again the rest is filed.
    EXPECT_EQ(file(path, QStringLiteral("K3"), pumpH).outcome, Outcome::Filed);
    EXPECT_EQ(file(path, QStringLiteral("B4"), pump).outcome, Outcome::Filed);
    EXPECT_EQ(keys(path), QString());
}

// Whether a record is stored never depends on the texts the day's note holds already: a note of
// several lines filed again from the same file adds nothing, as it has left the file, and a
// different record whose text is a paragraph of the note is stored all the same.
TEST_F(TransferImportTest, EachRecordIsStoredOnceWhateverItsText)
{
    const QList<TransferFile::Row> rows{note(1, 46000.5, QStringLiteral("checked\nbearing warm")),
                                        measurement(2, 46000.25, 2, QStringLiteral("loud"))};
    const QString path = write(rows);
    const QString copy = write(rows, QStringLiteral("copy.tr3"));
    ASSERT_EQ(file(path, QStringLiteral("B1"), pump).outcome, Outcome::Filed);
    ASSERT_EQ(file(path, QStringLiteral("K2"), pumpH).outcome, Outcome::Filed);
    EXPECT_EQ(file(path, QStringLiteral("B1"), pump).outcome, Outcome::NotRead);
    EXPECT_EQ(file(path, QStringLiteral("K2"), pumpH).outcome, Outcome::NotRead);
    EXPECT_EQ(notes(pump), QStringLiteral("46000:checked\nbearing warm\nloud"));

    const QString other = write({note(7, 46000.9, QStringLiteral("loud"))}, QStringLiteral("other.tr3"));
    ASSERT_EQ(file(other, QStringLiteral("B7"), pump).outcome, Outcome::Filed);
    EXPECT_EQ(notes(pump), QStringLiteral("46000:checked\nbearing warm\nloud\nloud"));
    EXPECT_EQ(keys(other), QString());

    // A copy of the file: its measurement replaces the stored row of the same direction, kind
    // and date instead of adding a second one.
    ASSERT_EQ(file(copy, QStringLiteral("K2"), pumpH).outcome, Outcome::Filed);
    EXPECT_EQ(dataRows(pumpH), QStringLiteral("46000.25/46100.5/2/0"));
}

// The file refuses to give a record up: the database keeps nothing of it either, and once the
// file lets it go it is filed once.
TEST_F(TransferImportTest, ARecordTheFileKeepsIsNotStored)
{
    const QString path = write({measurement(1, 46000.25, 2, QStringLiteral("loud")),
                                note(2, 46000.5, QStringLiteral("checked"))});
    keepRows(path, true);
    for (const auto &[key, target] : {std::pair{QStringLiteral("K1"), pumpH},
                                      std::pair{QStringLiteral("B2"), pump}}) {
        SCOPED_TRACE(key.toStdString());
        const auto kept = file(path, key, target);
        EXPECT_EQ(kept.outcome, Outcome::NotStored);
        EXPECT_TRUE(kept.error.contains(QLatin1String("kept"))) << kept.error.toStdString();
    }
    EXPECT_EQ(dataRows(pumpH), QString());
    EXPECT_EQ(notes(pump), QString());
    EXPECT_EQ(keys(path), QStringLiteral("K1 B2"));

    keepRows(path, false);
    EXPECT_EQ(file(path, QStringLiteral("B2"), pump).outcome, Outcome::Filed);
    EXPECT_EQ(file(path, QStringLiteral("K1"), pumpH).outcome, Outcome::Filed);
    EXPECT_EQ(dataRows(pumpH), QStringLiteral("46000.25/46100.5/2/0"));
    EXPECT_EQ(notes(pump), QStringLiteral("46000:checked\nloud"));
    EXPECT_EQ(keys(path), QString());
}

// A measurement without all three totals is no Data row: it is not filed, keeps its place in
// the file, and the reason is given; a record without values is stored whatever its totals. A
// direction or machine that is not in the database refuses the record.
TEST_F(TransferImportTest, MeasurementsWithoutValuesStayInTheFile)
{
    const QString path = write({measurement(1, 46000.25, 0, QStringLiteral("no signal")),
                                measurement(2, 46000.5, 0, QStringLiteral("stopped"), 1),
                                measurement(3, 46000.75), note(4, 46000, QStringLiteral("x"))});
    const auto skipped = file(path, QStringLiteral("K1"), fanH);
    EXPECT_EQ(skipped.outcome, Outcome::NotTaken);
    EXPECT_TRUE(skipped.error.contains(QLatin1String("total is 0"))) << skipped.error.toStdString();
    EXPECT_EQ(dataRows(fanH), QString());
    EXPECT_EQ(notes(fan), QString());

    EXPECT_EQ(file(path, QStringLiteral("R2"), fanH).outcome, Outcome::Filed);
    EXPECT_EQ(dataRows(fanH), QStringLiteral("46000.5/46100.5/0/1"));

    for (const QString &key : {QStringLiteral("K3"), QStringLiteral("B4")}) {
        const auto nowhere = file(path, key, 999999);
        EXPECT_EQ(nowhere.outcome, Outcome::NotStored) << key.toStdString();
        EXPECT_TRUE(nowhere.error.contains(QLatin1String("no longer in the database")))
            << nowhere.error.toStdString();
    }
    EXPECT_EQ(keys(path), QStringLiteral("K1 K3 B4"));
}

// A disk that fills while a record is filed, as the database's own limit or as the limit of
// every file the program writes: the engine's reason (never that of the roll-back that found
// the transaction ended already), a refusal of the whole database (a run of records stops
// there), nothing of the record stored and the file as it was.
TEST_F(TransferImportTest, AFullDiskGivesTheEnginesReasonAndKeepsTheRecord)
{
    MeasurementRecord wide = values(46000.25, 2);
    wide.NoLines = 64 * 1024;
    wide.SpecData = QByteArray(wide.NoLines * 4, '\x01');
    struct Case {
        const char *what;
        std::function<TransferImport::Result(const QString &path)> fileWhileFull;
        const char *reason;
    };
    const Case cases[] = {
        {"the database may not grow",
         [&](const QString &path) {
             const int pages = db->scalar(QStringLiteral("PRAGMA page_count")).toInt();
             EXPECT_TRUE(db->query(QStringLiteral("PRAGMA main.max_page_count = %1").arg(pages + 1)));
             const auto refused = file(path, QStringLiteral("K1"), pumpH);
             EXPECT_TRUE(db->query(QStringLiteral("PRAGMA main.max_page_count = 1073741823")));
             return refused;
         },
         "database or disk is full"},
        // Here the journal of the record's deletion from the file is the first write refused.
        {"no file may grow",
         [&](const QString &path) {
             const FileSizeLimit full(128 * 1024);
             return file(path, QStringLiteral("K1"), pumpH);
         },
         "disk"},
    };
    int round = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = write({TransferFile::Row{1, 0, wide, QStringLiteral("loud")},
                                    note(2, 46000.5, QStringLiteral("checked"))},
                                   QStringLiteral("full%1.tr3").arg(++round));
        const QByteArray fileBefore = bytes(path);
        const TransferImport::Result refused = c.fileWhileFull(path);
        EXPECT_EQ(refused.outcome, Outcome::NotStored);
        EXPECT_TRUE(refused.error.contains(QLatin1String(c.reason))) << refused.error.toStdString();
        EXPECT_FALSE(refused.error.contains(QLatin1String("rollback"))) << refused.error.toStdString();
        EXPECT_TRUE(refused.databaseWide);
        EXPECT_TRUE(bytes(path) == fileBefore);
        EXPECT_EQ(dataRows(pumpH), QString());
        EXPECT_EQ(notes(pump), QString());

        EXPECT_EQ(file(path, QStringLiteral("K1"), pumpH).outcome, Outcome::Filed);
        EXPECT_EQ(dataRows(pumpH), QStringLiteral("46000.25/46100.5/2/0"));
        EXPECT_EQ(keys(path), QStringLiteral("B2"));
        ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM Data")));
        ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM NotePad")));
    }
}

// The records of the listed file are never taken from another file put at its path, and a path
// whose file has gone is not made again.
TEST_F(TransferImportTest, AFileReplacedSinceItWasOpenedGivesNoRecord)
{
    const QString path = write({measurement(1, 46000.25)});
    const QString other = write({measurement(1, 46001.25, 5)}, QStringLiteral("other.tr3"));
    const auto listed = modDatabaseDAO::OpenedTransferFile::open(path);
    ASSERT_TRUE(listed);
    ASSERT_TRUE(QFile::remove(path));
    const TransferImport::Target direction{true, pumpH};
    const modDatabaseDAO::RecordRef k1{Kind::Measurement, 1};
    auto result = TransferImport::FileRecord(*db, *listed, k1, direction, OpenedAt);
    EXPECT_EQ(result.outcome, Outcome::NotRead);
    EXPECT_FALSE(QFileInfo::exists(path));

    ASSERT_TRUE(QFile::rename(other, path));
    result = TransferImport::FileRecord(*db, *listed, k1, direction, OpenedAt);
    EXPECT_EQ(result.outcome, Outcome::NotRead);
    EXPECT_TRUE(result.error.contains(QLatin1String("no longer the file"))) << result.error.toStdString();
    EXPECT_EQ(dataRows(pumpH), QString());
    EXPECT_EQ(keys(path), QStringLiteral("K1"));
}

// A file kept in write-ahead-log mode would commit apart from the database; it is switched to a
// rollback journal when it is opened for filing.
TEST_F(TransferImportTest, AFileInWriteAheadLogModeIsFiledInOneCommit)
{
    const QString path = write({measurement(1, 46000.25)});
    {
        const auto raw = SqlConnection::openSqlite(path, nullptr);
        ASSERT_TRUE(raw);
        ASSERT_TRUE(raw->execDirect(QStringLiteral("PRAGMA journal_mode = WAL")));
        ASSERT_EQ(raw->scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    }
    const auto opened = modDatabaseDAO::OpenedTransferFile::open(path);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->connection().scalar(QStringLiteral("PRAGMA journal_mode")).toString(),
              QStringLiteral("delete"));
    const auto result = TransferImport::FileRecord(*db, *opened, {Kind::Measurement, 1},
                                                   {true, pumpH}, OpenedAt);
    EXPECT_EQ(result.outcome, Outcome::Filed) << result.error.toStdString();
    EXPECT_EQ(keys(path), QString());
}

// A measurement database that another program switched to a write-ahead log commits apart from
// an attached file: each record is committed to the database first and removed from the file
// after, and the import says so before any record is filed.
TEST_F(TransferImportTest, ADatabaseInWriteAheadLogModeFilesEachRecordThenRemovesIt)
{
    EXPECT_EQ(TransferImport::FilesInOneTransaction(*db), true);
    RecordingConnection server(ServerKind::NetworkSqlServer);
    EXPECT_EQ(TransferImport::FilesInOneTransaction(server), false);

    ASSERT_TRUE(db->execDirect(QStringLiteral("PRAGMA journal_mode = WAL")));
    ASSERT_EQ(db->scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    EXPECT_EQ(TransferImport::FilesInOneTransaction(*db), false);
    const QString path = write({measurement(1, 46000.25), note(2, 46000.5, QStringLiteral("belt replaced"))});
    EXPECT_EQ(file(path, QStringLiteral("K1"), pumpH).outcome, Outcome::Filed);
    EXPECT_EQ(file(path, QStringLiteral("B2"), pump).outcome, Outcome::Filed);
    EXPECT_EQ(keys(path), QString());
    EXPECT_EQ(dataRows(pumpH), QStringLiteral("46000.25/46100.5/2/0"));
    EXPECT_EQ(notes(pump), QStringLiteral("46000:loud\nbelt replaced"));
}

// On a database that commits apart from the file, a record whose removal from the file failed
// after its commit (as a kill between the two leaves it) is in both; filed again, it is stored
// once: its measurement replaces its own row, and a note text that the day's note holds as
// whole paragraphs is not appended again. That holds for any record filed there, so a second
// record with the very same text adds nothing to the day's note, while one whose text is only a
// part of a paragraph is appended.
TEST_F(TransferImportTest, OnADatabaseThatCommitsApartARecordFiledAgainIsStoredOnce)
{
    ASSERT_TRUE(db->execDirect(QStringLiteral("PRAGMA journal_mode = WAL")));
    const QString path = write({measurement(1, 46000.25, 2, QStringLiteral("loud")),
                                note(2, 46000.5, QStringLiteral("belt replaced\nbearing warm")),
                                note(3, 46000.6, QStringLiteral("belt replaced\nbearing warm")),
                                note(4, 46000.7, QStringLiteral("belt")),
                                measurement(5, 46000.75, 3, QStringLiteral("loud"))});
    keepRows(path, true);
    EXPECT_EQ(file(path, QStringLiteral("K1"), pumpH).outcome, Outcome::NotRemoved);
    EXPECT_EQ(file(path, QStringLiteral("B2"), pump).outcome, Outcome::NotRemoved);
    EXPECT_EQ(keys(path), QStringLiteral("K1 B2 B3 B4 K5"));
    keepRows(path, false);

    for (const QString &key : {QStringLiteral("K1"), QStringLiteral("B2")}) {
        const auto result = file(path, key, key.startsWith(QLatin1Char('K')) ? pumpH : pump);
        EXPECT_EQ(result.outcome, Outcome::Filed) << key.toStdString() << result.error.toStdString();
    }
    EXPECT_EQ(dataRows(pumpH), QStringLiteral("46000.25/46100.5/2/0"));
    EXPECT_EQ(notes(pump), QStringLiteral("46000:loud\nbelt replaced\nbearing warm"));

    for (const QString &key : {QStringLiteral("B3"), QStringLiteral("B4")})
        EXPECT_EQ(file(path, key, pump).outcome, Outcome::Filed) << key.toStdString();
    EXPECT_EQ(file(path, QStringLiteral("K5"), pumpV).outcome, Outcome::Filed);
    EXPECT_EQ(keys(path), QString());
    EXPECT_EQ(dataRows(pumpV), QStringLiteral("46000.75/46100.5/3/0"));
    EXPECT_EQ(notes(pump), QStringLiteral("46000:loud\nbelt replaced\nbearing warm\nbelt"));
}

// The listed file stays attached to the database's connection from one record to the next; a
// connection that lost it (opened again since) has it attached again, and another listed file
// takes its place rather than joining it.
TEST_F(TransferImportTest, TheListedFileStaysAttachedAndIsAttachedAgainWhereLost)
{
    const auto attachedFiles = [&] {
        QStringList names;
        const auto rows = db->query(QStringLiteral("SELECT name FROM pragma_database_list"));
        for (int r = 0; rows && r < rows->size(); ++r)
            if (rows->value(r, 0).toString() != QStringLiteral("main"))
                names << rows->value(r, 0).toString();
        return names;
    };
    const QString path = write({measurement(1, 46000.25), measurement(2, 46001.25), measurement(3, 46002.25)});
    const auto listed = modDatabaseDAO::OpenedTransferFile::open(path);
    ASSERT_TRUE(listed);
    const auto fileOnto = [&](modDatabaseDAO::OpenedTransferFile &from, qint32 id, qint32 direction) {
        return TransferImport::FileRecord(*db, from, {Kind::Measurement, id}, {true, direction}, OpenedAt)
            .outcome;
    };
    EXPECT_EQ(fileOnto(*listed, 1, pumpH), Outcome::Filed);
    EXPECT_EQ(attachedFiles(), QStringList{listed->attachName()});
    EXPECT_EQ(fileOnto(*listed, 2, pumpH), Outcome::Filed);

    EXPECT_TRUE(TransferImport::DetachTransferFiles(*db));
    EXPECT_EQ(attachedFiles(), QStringList());
    EXPECT_EQ(fileOnto(*listed, 3, pumpH), Outcome::Filed);
    EXPECT_EQ(attachedFiles(), QStringList{listed->attachName()});

    const QString otherPath = write({measurement(1, 46003.25)}, QStringLiteral("other.tr3"));
    const auto other = modDatabaseDAO::OpenedTransferFile::open(otherPath);
    ASSERT_TRUE(other);
    EXPECT_EQ(fileOnto(*other, 1, pumpV), Outcome::Filed);
    EXPECT_EQ(attachedFiles(), QStringList{other->attachName()});
    EXPECT_EQ(keys(path), QString());
    EXPECT_EQ(keys(otherPath), QString());
    EXPECT_EQ(dataRows(pumpH), QStringLiteral("46000.25/46100.5/2/0 46001.25/46100.5/2/0 46002.25/46100.5/2/0"));
}

// A database server cannot commit together with the file: the record is committed there first
// and leaves the file only then, so a refused commit keeps it in the file, and a file that keeps
// it after the commit is said.
TEST_F(TransferImportTest, OnAServerTheRecordLeavesTheFileAfterTheCommit)
{
    RecordingConnection server(ServerKind::NetworkSqlServer);
    server.onQuery(QStringLiteral("FROM Direction"), ResultSet{{QStringLiteral("n")}, {{1}}});
    server.onQuery(QStringLiteral("Point.MachineID"),
                   ResultSet{{QStringLiteral("MachineID"), QStringLiteral("DirectionID")}, {{pump, pumpH}}});
    const QString path = write({measurement(1, 46000.25), measurement(2, 46001.25), measurement(3, 46002.25)});

    auto result = file(server, path, QStringLiteral("K1"), pumpH);
    EXPECT_EQ(result.outcome, Outcome::Filed) << result.error.toStdString();
    EXPECT_EQ(keys(path), QStringLiteral("K2 K3"));
    EXPECT_EQ(server.statementTexts().filter(QStringLiteral("INSERT INTO Data")).size(), 1);
    ASSERT_FALSE(server.log().isEmpty());
    EXPECT_EQ(server.log().back().call, RecordingConnection::Call::Commit);

    server.failCommit(QStringLiteral("the link to the server is lost"));
    result = file(server, path, QStringLiteral("K2"), pumpH);
    EXPECT_EQ(result.outcome, Outcome::NotStored);
    EXPECT_TRUE(result.error.contains(QLatin1String("link to the server"))) << result.error.toStdString();
    EXPECT_EQ(keys(path), QStringLiteral("K2 K3"));

    server.failCommit(QString());
    keepRows(path, true);
    result = file(server, path, QStringLiteral("K3"), pumpH);
    EXPECT_EQ(result.outcome, Outcome::NotRemoved);
    EXPECT_TRUE(result.error.contains(QLatin1String("kept"))) << result.error.toStdString();
    keepRows(path, false);

    // Filed again, its note text, which the day's note holds already, is not written again.
    server.onQuery(QStringLiteral("NotePad.Notes"),
                   ResultSet{{QStringLiteral("MachineID"), QStringLiteral("NoteDate"), QStringLiteral("Notes")},
                             {{pump, 46002, QStringLiteral("checked\nloud")}}});
    server.clearLog();
    result = file(server, path, QStringLiteral("K3"), pumpH);
    EXPECT_EQ(result.outcome, Outcome::Filed) << result.error.toStdString();
    EXPECT_EQ(server.statementTexts().filter(QStringLiteral("INSERT INTO Data")).size(), 1);
    EXPECT_EQ(server.statementTexts().filter(QStringLiteral("NotePad SET")).size(), 0);
    EXPECT_EQ(server.statementTexts().filter(QStringLiteral("INTO NotePad")).size(), 0);
    EXPECT_EQ(keys(path), QStringLiteral("K2"));

    // A note the server does not give is no reason to risk writing it twice: the record stays.
    server.failWhen(QStringLiteral("SELECT NotePad.Notes"), QStringLiteral("the link to the server is lost"));
    result = file(server, path, QStringLiteral("K2"), pumpH);
    EXPECT_EQ(result.outcome, Outcome::NotStored);
    EXPECT_TRUE(result.error.contains(QLatin1String("link to the server"))) << result.error.toStdString();
    EXPECT_EQ(keys(path), QStringLiteral("K2"));
}

} // namespace
