// A measurement database with a small hierarchy and transfer files written beside it, for the
// tests of filing transfer-file records into the database.
#pragma once

#include "instrument/transfer_file.h"
#include "instrument/transfer_file_import.h"
#include "platform/rtf/rich_text_document.h"
#include "routes/route_database.h"

#include <QTemporaryDir>

// Test base that writes transfer files into a temporary directory and reads back what filing left
// in the database and in the file.
class TransferImportFixture : public RouteDatabase {
protected:
    using Outcome = TransferImport::Outcome;
    using Kind = modDatabaseDAO::TransferKind;
    QTemporaryDir dir;
    // Passed to every FileRecord call; filed Data rows show it as their TransDate, as in
    // "46000.25/46100.5/2/0".
    static constexpr double OpenedAt = 46100.5;

    // Builds a measurement with two spectral lines and all three totals set to `rms`, so an `rms`
    // of 0 gives a record with zero totals.
    static MeasurementRecord values(double date, float rms)
    {
        MeasurementRecord r;
        r.MeasDate = date;
        r.NoLines = 2;
        r.BandWidth = 5;
        r.TotalRMSD = rms;
        r.TotalRMSV = rms;
        r.TotalRMSA = rms;
        // Each float is appended as its raw 4 bytes in native order, so SpecData holds 8 bytes to
        // match NoLines = 2.
        for (float line : {0.5f, 1.5f})
            r.SpecData.append(reinterpret_cast<const char *>(&line), 4);
        return r;
    }
    // The text becomes both the record's Note and the row's fourth field. A nonzero flag such as 1
    // lists the record under an R key instead of a K key.
    static TransferFile::Row measurement(qint32 id, double date, float rms = 2,
                                         const QString &note = QStringLiteral("loud"), int flag = 0)
    {
        MeasurementRecord r = values(date, rms);
        r.Note = note;
        return TransferFile::Row{id, flag, r, note};
    }
    // A note carries no values, only its date and its text encoded into SpecData. Its flag
    // defaults to 2 and its fourth field is left empty.
    static TransferFile::Row note(qint32 id, double date, const QString &text, int flag = 2)
    {
        MeasurementRecord r;
        r.MeasDate = date;
        r.SpecData = TransferFile::NoteBytes(text);
        return TransferFile::Row{id, flag, r, QVariant()};
    }

    // A failed write is only reported, and the path is still returned so the test goes on to its
    // own checks.
    QString write(const QList<TransferFile::Row> &rows, const QString &name = QStringLiteral("in.tr3"))
    {
        QString error;
        EXPECT_TRUE(TransferFile::Write(dir.filePath(name), rows, &error)) << error.toStdString();
        return dir.filePath(name);
    }

    // Files one record of the file at `path` as the import window does: onto a direction for a
    // measurement, a machine for a note.
    TransferImport::Result file(Connection &database, const QString &path, const QString &key,
                                qint32 targetId)
    {
        const auto ref = TransferFile::ParseKey(key);
        EXPECT_TRUE(ref) << key.toStdString();
        QString error;
        const auto opened = modDatabaseDAO::OpenedTransferFile::open(path, &error);
        // Returns NotRead either when the key does not parse or when the file will not open. The
        // error then holds only what open reported.
        if (!ref || !opened)
            return TransferImport::Result{Outcome::NotRead, error, false};
        // The target is a direction when the record is a measurement and a machine when it is a
        // note.
        const TransferImport::Target target{!TransferFile::IsNote(ref->kind), targetId};
        return TransferImport::FileRecord(database, *opened, *ref, target, OpenedAt);
    }
    TransferImport::Result file(const QString &path, const QString &key, qint32 targetId)
    {
        return file(*db, path, key, targetId);
    }

    // Keys are joined by single spaces in the order the file lists them. An empty file gives an
    // empty string.
    static QString keys(const QString &path)
    {
        QStringList out;
        for (const auto &item : modDatabaseDAO::ReadTransferFileRecords(path).items)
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
            // The day is printed as a plain number, so 46000 reads "46000:".
            out << QString::number(rows->value(r, 0).toDouble()) + QLatin1Char(':')
                       + doc.Text().trimmed();
        }
        return out.join(QLatin1Char('|'));
    }
    // "MeasDate/TransDate/TotalRMSV/FlagByte" of each row of the direction, by date.
    QString dataRows(qint32 directionId)
    {
        QStringList out;
        const auto rows = db->query(QStringLiteral("SELECT MeasDate, TransDate, TotalRMSV, FlagByte "
                                                   "FROM Data WHERE DirectionID = ? ORDER BY MeasDate, FlagByte"),
                                    {directionId});
        EXPECT_TRUE(rows);
        // Twelve significant digits keep values such as 46000.25 whole. Rows come sorted by date
        // and then flag, so equal dates stay in a fixed order.
        for (int r = 0; rows && r < rows->size(); ++r)
            out << QStringLiteral("%1/%2/%3/%4")
                       .arg(rows->value(r, 0).toDouble(), 0, 'g', 12)
                       .arg(rows->value(r, 1).toDouble(), 0, 'g', 12)
                       .arg(rows->value(r, 2).toDouble(), 0, 'g', 12)
                       .arg(rows->value(r, 3).toInt());
        return out.join(QLatin1Char(' '));
    }
};
