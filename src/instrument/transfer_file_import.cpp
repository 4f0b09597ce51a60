#include "instrument/transfer_file_import.h"

#include "documents/machine_notes.h"
#include "instrument/transfer_file_attach.h"
#include "platform/sql/connection.h"

#include <limits>

namespace TransferImport {

namespace {

using modDatabaseDAO::RecordRef;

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

Result notInTheFile()
{
    return Result{Outcome::NotRead, QStringLiteral("The record is no longer in the transfer file."),
                  false};
}

// The refusal when the direction or machine a record goes to is not in the database (or cannot
// be looked up); nullopt when it is there.
std::optional<Result> targetMissing(Connection &database, const QString &table, qint32 id)
{
    const auto rows = database
                          .prepared(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %1ID = ?").arg(table))
                          .query({id});
    if (!rows)
        return refused(database);
    if (rows->value(0, 0).toInt() > 0)
        return std::nullopt;
    return Result{Outcome::NotStored,
                  QStringLiteral("The %1 the record goes to is no longer in the database.")
                      .arg(table.toLower()),
                  false};
}

// Reads the record from the file's table under `schema` of `file` and stores it in the
// database, in the transaction the caller holds open on the database. Every write ends at the
// first refusal: after a full disk or a lock SQLite may have ended the transaction itself, and
// a statement sent after it would commit on its own.
Result readAndStore(Connection &database, Connection &file, const QString &schema, RecordRef ref,
                    Target target, double openedAt)
{
    MeasurementRecord record;
    QString why;
    if (!modDatabaseDAO::ReadTransferFileRecord(file, schema, ref, record, &why))
        return why.isEmpty() ? notInTheFile() : Result{Outcome::NotRead, why, false};
    if (target.direction) {
        record.TransDate = openedAt;
        if (!modDatabase::IsStoredAsRow(record))
            return Result{Outcome::NotTaken,
                          QStringLiteral("The measurement has no values to store: its "
                                         "displacement, velocity or acceleration total is 0."),
                          false};
        if (const auto absent = targetMissing(database, QStringLiteral("Direction"), target.id))
            return *absent;
        if (!modDatabase::SaveSpectrumRecord(database, target.id, record))
            return refused(database);
        return Result{Outcome::Filed, {}, false};
    }
    if (const auto absent = targetMissing(database, QStringLiteral("Machine"), target.id))
        return *absent;
    // A note from another program is plain text whatever it looks like.
    QString text = TransferFile::NoteTextOf(record.SpecData);
    if (!modDatabase::AppendNote(database, target.id, record.MeasDate, text,
                                 modDatabase::NoteText::Plain))
        return refused(database);
    return Result{Outcome::Filed, {}, false};
}

// The stored rows and the record's deletion from the attached file in one transaction.
Result fileTogether(Connection &database, RecordRef ref, Target target, double openedAt)
{
    Transaction transaction(database);
    if (!transaction.isOpen())
        return refused(database);
    const QString &file = AttachedTransferFile::Schema;
    Result result = readAndStore(database, database, file, ref, target, openedAt);
    if (result.outcome == Outcome::Filed) {
        QString why;
        const auto removed = modDatabaseDAO::DeleteTransferFileRecord(database, file, ref, &why);
        if (!removed)
            result = Result{Outcome::NotStored, why, database.lastErrorIsDatabaseWide()};
        else if (!*removed)
            result = notInTheFile();
    }
    if (result.outcome != Outcome::Filed) {
        transaction.rollback();
        return result;
    }
    if (!transaction.commit())
        return refused(database);
    return result;
}

// Stored and committed first, then deleted from the file: a program killed between the two
// leaves the record in both.
Result fileApart(Connection &database, modDatabaseDAO::OpenedTransferFile &file, RecordRef ref,
                 Target target, double openedAt)
{
    Result result;
    bool ran = false;
    const bool stored = inTransaction(database, [&] {
        ran = true;
        result = readAndStore(database, file.connection(), modDatabaseDAO::TransferFileAlone, ref,
                              target, openedAt);
        return result.outcome == Outcome::Filed;
    });
    if (ran && result.outcome != Outcome::Filed)
        return result;
    if (!stored)
        return refused(database);
    QString why;
    const auto removed = modDatabaseDAO::DeleteTransferFileRecord(
        file.connection(), modDatabaseDAO::TransferFileAlone, ref, &why);
    if (removed && *removed)
        return result;
    return Result{Outcome::NotRemoved,
                  removed ? QStringLiteral("The record is no longer in the transfer file.") : why,
                  false};
}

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

Result FileRecord(Connection &database, modDatabaseDAO::OpenedTransferFile &file, RecordRef record,
                  Target target, double openedAt)
{
    if (target.direction == TransferFile::IsNote(record.kind))
        return Result{Outcome::NotStored,
                      QStringLiteral("A measurement is filed onto a direction, a note onto a machine."),
                      false};
    if (!database.isAccess())
        return fileApart(database, file, record, target, openedAt);
    const AttachedTransferFile attached(database, file);
    if (!attached.isAttached())
        return Result{Outcome::NotRead, attached.error(), false};
    return attached.commitsTogether() ? fileTogether(database, record, target, openedAt)
                                      : fileApart(database, file, record, target, openedAt);
}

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

std::optional<int> RowToShowAfterMouseUp(int hit, int rows, bool lowerHalf)
{
    const int row = lowerHalf ? hit + 1 : hit - 1;
    if (hit < 0 || hit >= rows || row < 0 || row >= rows)
        return std::nullopt;
    return row;
}

} // namespace TransferImport
