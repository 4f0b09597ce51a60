// Filing the records of a transfer file into a real measurement database: what is stored, what
// leaves the file, a database that refuses in the middle, and the same file imported twice.
#include "documents/machine_notes.h"
#include "instrument/transfer_file.h"
#include "instrument/transfer_file_import.h"
#include "platform/rtf/rich_text_document.h"
#include "routes/route_database.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

using TransferImport::Outcome;

MeasurementRecord importMeasurement(double date, float rms, const QString &note)
{
    MeasurementRecord r;
    r.MeasDate = date;
    r.NoLines = 2;
    r.BandWidth = 5;
    r.TotalRMSD = rms;
    r.TotalRMSV = rms;
    r.TotalRMSA = rms;
    for (float line : {0.5f, 1.5f})
        r.SpecData.append(reinterpret_cast<const char *>(&line), 4);
    r.Note = note;
    return r;
}

class TransferImportTest : public RouteDatabase {
protected:
    QTemporaryDir dir;
    static constexpr double OpenedAt = 46100.5;

    QString write(const QList<TransferFile::Row> &rows, const QString &name = QStringLiteral("in.tr3"))
    {
        QString error;
        EXPECT_TRUE(TransferFile::Write(dir.filePath(name), rows, &error)) << error.toStdString();
        return dir.filePath(name);
    }
    static TransferFile::Row measurement(qint32 id, double date, float rms = 2,
                                         const QString &note = QStringLiteral("loud"))
    {
        return TransferFile::Row{id, 0, importMeasurement(date, rms, note), note};
    }
    static TransferFile::Row note(qint32 id, double date, const QString &text)
    {
        MeasurementRecord r;
        r.MeasDate = date;
        r.SpecData = TransferFile::NoteBytes(text);
        return TransferFile::Row{id, 2, r, QVariant()};
    }
    static QString keys(const QString &file)
    {
        QStringList out;
        for (const auto &item : modDatabaseDAO::ReadTransferFileRecords(file).items)
            out << item.key;
        return out.join(QLatin1Char(' '));
    }
    // The plain text of the machine's notes, each prefixed by its day.
    QString notes(qint32 machineId)
    {
        QStringList out;
        const auto rows = db->query(QStringLiteral("SELECT NoteDate, Notes FROM NotePad WHERE "
                                                   "MachineID = ? ORDER BY NoteDate"), {machineId});
        EXPECT_TRUE(rows);
        for (int r = 0; rows && r < rows->size(); ++r) {
            RichTextDocument doc;
            doc.setTextRTF(rows->value(r, 1).toString());
            out << QString::number(rows->value(r, 0).toDouble()) + QLatin1Char(':')
                       + doc.Text().trimmed();
        }
        return out.join(QLatin1Char('|'));
    }
    QString dataRows(qint32 directionId)
    {
        QStringList out;
        const auto rows = db->query(QStringLiteral("SELECT MeasDate, TransDate, TotalRMSV FROM Data "
                                                   "WHERE DirectionID = ? ORDER BY MeasDate"),
                                    {directionId});
        EXPECT_TRUE(rows);
        for (int r = 0; rows && r < rows->size(); ++r)
            out << QStringLiteral("%1/%2/%3").arg(rows->value(r, 0).toDouble(), 0, 'g', 12).arg(rows->value(r, 1).toDouble(), 0, 'g', 12).arg(rows->value(r, 2).toDouble(), 0, 'g', 12);
        return out.join(QLatin1Char(' '));
    }
};

TEST_F(TransferImportTest, FiledRecordsAreStoredAndLeaveTheFile)
{
    const QString file = write({measurement(1, 46000.25, 2, QStringLiteral("loud")),
                                note(2, 46001.75, QStringLiteral("belt replaced")),
                                measurement(3, 46002.5, 4, QString())});
    auto result = TransferImport::FileMeasurement(*db, file, 1, pumpH, OpenedAt);
    EXPECT_EQ(result.outcome, Outcome::Filed) << result.error.toStdString();
    EXPECT_EQ(dataRows(pumpH), QStringLiteral("46000.25/46100.5/2"));
    EXPECT_EQ(keys(file), QStringLiteral("B2 K3"));

    // The note's day comes from the record's date, not from any text of it.
    result = TransferImport::FileNote(*db, file, 2, pump);
    EXPECT_EQ(result.outcome, Outcome::Filed) << result.error.toStdString();
    EXPECT_EQ(notes(pump), QStringLiteral("46000:loud|46001:belt replaced"));
    EXPECT_EQ(keys(file), QStringLiteral("K3"));

    // A record that is gone from the file stores nothing.
    result = TransferImport::FileMeasurement(*db, file, 1, pumpV, OpenedAt);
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
    const QString file = write(rows);
    for (int i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i].toStdString());
        ASSERT_EQ(TransferImport::FileNote(*db, file, i + 1, fan).outcome, Outcome::Filed);
        EXPECT_TRUE(notes(fan).endsWith(QString::number(46000 + i) + QLatin1Char(':') + texts[i]))
            << notes(fan).toStdString();
    }
}

// The database turns read-only after two records: those two are stored and gone from the file,
// the rest stay in the file and nothing of them is in the database.
TEST_F(TransferImportTest, ARefusingDatabaseKeepsTheRecordsNotStoredInTheFile)
{
    const QString file = write({measurement(1, 46000.25), note(2, 46000.5, QStringLiteral("first")),
                                measurement(3, 46001.25), note(4, 46001.5, QStringLiteral("second"))});
    ASSERT_EQ(TransferImport::FileMeasurement(*db, file, 1, pumpH, OpenedAt).outcome, Outcome::Filed);
    ASSERT_EQ(TransferImport::FileNote(*db, file, 2, pump).outcome, Outcome::Filed);
    const QString notesBefore = notes(pump);

    ASSERT_TRUE(db->execDirect(QStringLiteral("PRAGMA query_only = ON")));
    const auto measured = TransferImport::FileMeasurement(*db, file, 3, pumpH, OpenedAt);
    EXPECT_EQ(measured.outcome, Outcome::NotStored);
    EXPECT_FALSE(measured.error.isEmpty());
    const auto noted = TransferImport::FileNote(*db, file, 4, pump);
    EXPECT_EQ(noted.outcome, Outcome::NotStored);
    ASSERT_TRUE(db->execDirect(QStringLiteral("PRAGMA query_only = OFF")));

    EXPECT_EQ(keys(file), QStringLiteral("K3 B4"));
    EXPECT_EQ(dataRows(pumpH), QStringLiteral("46000.25/46100.5/2"));
    EXPECT_EQ(notes(pump), notesBefore);

    // Once the database takes writes again the rest is filed.
    EXPECT_EQ(TransferImport::FileMeasurement(*db, file, 3, pumpH, OpenedAt).outcome, Outcome::Filed);
    EXPECT_EQ(TransferImport::FileNote(*db, file, 4, pump).outcome, Outcome::Filed);
    EXPECT_EQ(keys(file), QString());
}

// A copy of a file imported after the file itself, and a file that could not give its records
// up after they were stored: each record is stored once.
TEST_F(TransferImportTest, TheSameFileTwiceStoresEachRecordOnce)
{
    const QList<TransferFile::Row> rows{measurement(1, 46000.25, 2, QStringLiteral("loud")),
                                        note(2, 46000.5, QStringLiteral("checked"))};
    const QString file = write(rows);
    const QString copy = write(rows, QStringLiteral("copy.tr3"));
    for (const QString &f : {file, copy}) {
        EXPECT_EQ(TransferImport::FileMeasurement(*db, f, 1, pumpH, OpenedAt).outcome, Outcome::Filed);
        EXPECT_EQ(TransferImport::FileNote(*db, f, 2, pump).outcome, Outcome::Filed);
    }
    EXPECT_EQ(dataRows(pumpH), QStringLiteral("46000.25/46100.5/2"));
    EXPECT_EQ(notes(pump), QStringLiteral("46000:loud\nchecked"));

    // A file that refuses to give its records up keeps them; filing them again adds nothing.
    const QString locked = write(rows, QStringLiteral("locked.tr3"));
    const QString keep = QStringLiteral("CREATE TRIGGER KeepRows BEFORE DELETE ON Data BEGIN "
                                        "SELECT RAISE(ABORT, 'kept'); END");
    ASSERT_TRUE(SqlConnection::openSqlite(locked, nullptr)->execDirect(keep));
    const auto kept = TransferImport::FileNote(*db, locked, 2, pump);
    EXPECT_EQ(kept.outcome, Outcome::NotRemoved);
    EXPECT_FALSE(kept.error.isEmpty());
    EXPECT_EQ(TransferImport::FileMeasurement(*db, locked, 1, pumpH, OpenedAt).outcome,
              Outcome::NotRemoved);
    ASSERT_TRUE(SqlConnection::openSqlite(locked, nullptr)->execDirect(QStringLiteral("DROP TRIGGER KeepRows")));
    EXPECT_EQ(keys(locked), QStringLiteral("K1 B2"));
    EXPECT_EQ(TransferImport::FileNote(*db, locked, 2, pump).outcome, Outcome::Filed);
    EXPECT_EQ(TransferImport::FileMeasurement(*db, locked, 1, pumpH, OpenedAt).outcome, Outcome::Filed);
    EXPECT_EQ(dataRows(pumpH), QStringLiteral("46000.25/46100.5/2"));
    EXPECT_EQ(notes(pump), QStringLiteral("46000:loud\nchecked"));
}

// A measurement without all three totals is not a Data row, but its note is filed and it
// leaves the file; a direction that is not in the database refuses the record.
TEST_F(TransferImportTest, UnmeasuredRecordsFileTheirNoteAndUnknownTargetsRefuse)
{
    const QString file = write({measurement(1, 46000.25, 0, QStringLiteral("no signal")),
                                measurement(2, 46000.25), note(3, 46000, QStringLiteral("x"))});
    EXPECT_EQ(TransferImport::FileMeasurement(*db, file, 1, fanH, OpenedAt).outcome, Outcome::Filed);
    EXPECT_EQ(dataRows(fanH), QString());
    EXPECT_EQ(notes(fan), QStringLiteral("46000:no signal"));

    EXPECT_EQ(TransferImport::FileMeasurement(*db, file, 2, 999999, OpenedAt).outcome, Outcome::NotStored);
    EXPECT_EQ(TransferImport::FileNote(*db, file, 3, 999999).outcome, Outcome::NotStored);
    EXPECT_EQ(keys(file), QStringLiteral("K2 B3"));
}

} // namespace
