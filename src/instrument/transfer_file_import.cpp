#include "instrument/transfer_file_import.h"

#include "documents/machine_notes.h"
#include "platform/rtf/rich_text_document.h"
#include "platform/sql/connection.h"

#include <cmath>
#include <limits>

namespace TransferImport {

namespace {

// Whether the machine's note of the day already holds the text as one of its paragraphs.
// nullopt when the note cannot be read.
std::optional<bool> noteHolds(Connection &connection, qint32 machineId, double date,
                              const QString &text)
{
    const QString wanted = text.trimmed();
    if (wanted.isEmpty())
        return false;
    const auto rows = connection.query(
        QStringLiteral("SELECT Notes FROM NotePad WHERE MachineID = ? AND NoteDate >= ? AND "
                       "NoteDate < ?"),
        {machineId, std::floor(date), std::floor(date) + 1});
    if (!rows)
        return std::nullopt;
    for (int r = 0; r < rows->size(); ++r) {
        RichTextDocument note;
        note.setTextRTF(rows->value(r, 0).toString());
        const QString plain = note.Text();
        if (plain.split(QLatin1Char('\n')).contains(wanted) || plain.trimmed() == wanted)
            return true;
    }
    return false;
}

Result refused(Connection &connection)
{
    Result result;
    result.outcome = Outcome::NotStored;
    result.error = connection.lastError();
    if (result.error.isEmpty())
        result.error = QStringLiteral("The database did not take the record.");
    result.databaseWide = connection.lastErrorIsDatabaseWide();
    return result;
}

// The record leaves the file once the database holds it.
Result removeFiled(Connection &file, qint32 recordId)
{
    Result result;
    QString why;
    const auto removed = modDatabaseDAO::DeleteTransferFileRecord(file, recordId, &why);
    if (removed && *removed) {
        result.outcome = Outcome::Filed;
        return result;
    }
    result.outcome = Outcome::NotRemoved;
    result.error = removed ? QStringLiteral("The record is no longer in the transfer file.") : why;
    return result;
}

} // namespace

namespace {

std::optional<qint32> idOfKey(const QString &key, QChar letter)
{
    if (key.size() < 2 || key.at(0) != letter)
        return std::nullopt;
    for (qsizetype i = 1; i < key.size(); ++i)
        if (!key.at(i).isDigit())
            return std::nullopt;
    bool ok = false;
    const qlonglong id = key.mid(1).toLongLong(&ok);
    if (!ok || id > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(id);
}

} // namespace

std::optional<Target> TargetOf(modDatabaseDAO::TransferKind kind, const QString &nodeKey,
                               const QString &parentKey, const QString &grandparentKey)
{
    if (!TransferFile::IsNote(kind)) {
        if (const auto direction = idOfKey(nodeKey, QLatin1Char('D')))
            return Target{true, *direction};
        return std::nullopt;
    }
    std::optional<qint32> machine;
    if (nodeKey.startsWith(QLatin1Char('M')))
        machine = idOfKey(nodeKey, QLatin1Char('M'));
    else if (nodeKey.startsWith(QLatin1Char('S')) && idOfKey(nodeKey, QLatin1Char('S')))
        machine = idOfKey(parentKey, QLatin1Char('M'));
    else if (nodeKey.startsWith(QLatin1Char('D')) && idOfKey(nodeKey, QLatin1Char('D')))
        machine = idOfKey(grandparentKey, QLatin1Char('M'));
    if (!machine)
        return std::nullopt;
    return Target{false, *machine};
}

std::optional<int> PositionAfterRemoval(int removed, int remaining)
{
    const int position = removed <= 2 ? removed : removed - 1;
    if (position < 1 || position > remaining)
        return std::nullopt;
    return position;
}

std::optional<qint32> MachineOfDirection(Connection &connection, qint32 directionId)
{
    const auto rows = connection
                          .prepared(QStringLiteral(
                              "SELECT Point.MachineID FROM Direction INNER JOIN Point ON "
                              "Point.PointID = Direction.PointID WHERE Direction.DirectionID = ?"))
                          .query({directionId});
    if (!rows || rows->isEmpty())
        return std::nullopt;
    return rows->value(0, 0).toInt();
}

Result FileMeasurement(Connection &connection, const QString &path, qint32 recordId,
                       qint32 directionId, double openedAt)
{
    QString why;
    const auto file = modDatabaseDAO::OpenTransferFile(path, &why);
    if (!file)
        return Result{Outcome::NotRead, why, false};
    return FileMeasurement(connection, *file, recordId, directionId, openedAt);
}

Result FileNote(Connection &connection, const QString &path, qint32 recordId, qint32 machineId)
{
    QString why;
    const auto file = modDatabaseDAO::OpenTransferFile(path, &why);
    if (!file)
        return Result{Outcome::NotRead, why, false};
    return FileNote(connection, *file, recordId, machineId);
}

Result FileMeasurement(Connection &connection, Connection &file, qint32 recordId,
                       qint32 directionId, double openedAt)
{
    MeasurementRecord record;
    QString why;
    if (!modDatabaseDAO::ReadTransferFileRecord(file, recordId, record, nullptr, &why))
        return Result{Outcome::NotRead, why.isEmpty() ? QStringLiteral("The record is no longer in the transfer file.") : why, false};
    record.TransDate = openedAt;

    const bool stored = inTransaction(connection, [&] {
        const auto machine = MachineOfDirection(connection, directionId);
        if (!machine)
            return false;
        // The note went in with the first import of this record.
        const auto held = noteHolds(connection, *machine, record.MeasDate, record.Note);
        if (!held)
            return false;
        if (*held)
            record.Note.clear();
        // The note is appended last and passes its failures over: an error left on the
        // connection after the store is its failure.
        return modDatabase::SaveSpectrumRecord(connection, directionId, record)
            && connection.lastError().isEmpty();
    });
    if (!stored)
        return refused(connection);
    return removeFiled(file, recordId);
}

Result FileNote(Connection &connection, Connection &file, qint32 recordId, qint32 machineId)
{
    MeasurementRecord record;
    QString why;
    if (!modDatabaseDAO::ReadTransferFileRecord(file, recordId, record, nullptr, &why))
        return Result{Outcome::NotRead, why.isEmpty() ? QStringLiteral("The record is no longer in the transfer file.") : why, false};
    // A note from another program is plain text whatever it looks like.
    QString text = TransferFile::NoteTextOf(record.SpecData);

    const bool stored = inTransaction(connection, [&] {
        const auto machine = connection.query(QStringLiteral("SELECT MachineID FROM Machine WHERE MachineID = ?"),
                                              {machineId});
        if (!machine || machine->isEmpty())
            return false;
        const auto held = noteHolds(connection, machineId, record.MeasDate, text);
        if (!held)
            return false;
        if (*held)
            return true;
        modDatabase::AppendNote(connection, machineId, record.MeasDate, text,
                                modDatabase::NoteText::Plain);
        return connection.lastError().isEmpty();
    });
    if (!stored)
        return refused(connection);
    return removeFiled(file, recordId);
}

} // namespace TransferImport
