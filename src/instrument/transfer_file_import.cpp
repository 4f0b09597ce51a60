#include "instrument/transfer_file_import.h"

#include "documents/machine_notes.h"
#include "instrument/transfer_file_attach.h"
#include "instrument/transfer_file_refiling.h"
#include "platform/sql/connection.h"
#include "platform/sql/lock_wait.h"

#include <QDir>
#include <algorithm>
#include <limits>
#include <tuple>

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

// The refusal of a record because another program holds a file locked. The transfer file is
// attached to the database's connection, whose engine does not say which of the two it found
// locked: the transfer file is named when it alone is locked, else the measurement database.
Result lockedRefusal(Connection &database, modDatabaseDAO::OpenedTransferFile &file,
                     const QString &why)
{
    Result result{Outcome::NotStored, why, true};
    LockWait::NoWait noWait;
    const QString look = QStringLiteral("SELECT COUNT(*) FROM sqlite_master");
    Connection &own = file.connection();
    if (!own.query(look) && own.lastErrorIsLocked() && database.query(look))
        result.error = QStringLiteral("The transfer file \"%1\" is locked by another program.")
                           .arg(QDir::toNativeSeparators(file.path()));
    return result;
}

Result notInTheFile()
{
    return Result{Outcome::NotRead, QStringLiteral("The record is no longer in the transfer file."),
                  false};
}

// The refusal of a record the database did not take: the engine's reason, or that the direction
// or machine the record goes to is no longer there (the database's own rules refuse a row of
// neither).
Result refusedStore(Connection &database, const QString &table, qint32 id)
{
    const Result result = refused(database);
    if (result.databaseWide)
        return result;
    const auto rows = database
                          .prepared(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %1ID = ?").arg(table))
                          .query({id});
    if (!rows || rows->value(0, 0).toInt() > 0)
        return result;
    return Result{Outcome::NotStored,
                  QStringLiteral("The %1 the record goes to is no longer in the database.")
                      .arg(table.toLower()),
                  false};
}

// Reads the record from the file's `table` on the connection `file`; a result when it cannot.
std::optional<Result> readRecord(Connection &file, const modDatabaseDAO::TransferTable &table,
                                 RecordRef ref, MeasurementRecord &record, qint64 *place = nullptr)
{
    QString why;
    if (modDatabaseDAO::ReadTransferFileRecord(file, table, ref, record, &why, place))
        return std::nullopt;
    return why.isEmpty() ? notInTheFile() : Result{Outcome::NotRead, why, false};
}

// How a record's note text joins the machine's note of its day.
enum class NoteJoin {
    Always,      // the record cannot be in the database yet: its text is appended
    OnceOnly,    // an earlier run may have stored it: a text the day's note holds is not appended
};

// Whether the text stands in the machine's note of the day already, where that counts; nullopt
// when the note cannot be read.
std::optional<bool> alreadyNoted(Connection &database, NoteJoin join, qint32 machineId, double date,
                                 const QString &text)
{
    if (join == NoteJoin::Always || machineId == 0 || text.trimmed().isEmpty())
        return false;
    return DayNoteHoldsText(database, machineId, date, text);
}

// Stores a record read from the file in the database, in the transaction the caller holds open
// on the database. Every write ends at the first refusal: after a full disk or a lock SQLite
// may have ended the transaction itself, and a statement sent after it would commit on its own.
Result store(Connection &database, MeasurementRecord &record, Target target, double openedAt,
             NoteJoin join)
{
    if (target.direction) {
        record.TransDate = openedAt;
        if (!modDatabase::IsStoredAsRow(record))
            return Result{Outcome::NotTaken,
                          QStringLiteral("The measurement has no values to store: its "
                                         "displacement, velocity or acceleration total is 0."),
                          false};
        // Filed again, the measurement replaces its own row; its note goes in once.
        std::optional<bool> noted = false;
        if (join == NoteJoin::OnceOnly && !record.Note.trimmed().isEmpty()) {
            const std::optional<qint32> machine = MachineOfDirection(database, target.id);
            noted = machine ? alreadyNoted(database, join, *machine, record.MeasDate, record.Note)
                            : std::nullopt;
        }
        if (!noted)
            return refusedStore(database, QStringLiteral("Direction"), target.id);
        if (*noted)
            record.Note.clear();
        if (!modDatabase::SaveSpectrumRecord(database, target.id, record))
            return refusedStore(database, QStringLiteral("Direction"), target.id);
        return Result{Outcome::Filed, {}, false};
    }
    // A note from another program is plain text whatever it looks like.
    QString text = TransferFile::NoteTextOf(record.SpecData);
    const std::optional<bool> noted = alreadyNoted(database, join, target.id, record.MeasDate, text);
    if (!noted)
        return refusedStore(database, QStringLiteral("Machine"), target.id);
    if (*noted)
        return Result{Outcome::Filed, {}, false};
    if (!modDatabase::AppendNote(database, target.id, record.MeasDate, text,
                                 modDatabase::NoteText::Plain))
        return refusedStore(database, QStringLiteral("Machine"), target.id);
    return Result{Outcome::Filed, {}, false};
}

// Stored and committed first, then deleted from the file: a program killed between the two
// leaves the record in both, and filing it again must not add its note text a second time.
Result fileApart(Connection &database, modDatabaseDAO::OpenedTransferFile &file, RecordRef ref,
                 Target target, double openedAt)
{
    Result result;
    bool ran = false;
    const bool stored = inTransaction(database, [&] {
        ran = true;
        MeasurementRecord record;
        const auto unread = readRecord(file.connection(), file.table(), ref, record);
        result = unread ? *unread : store(database, record, target, openedAt, NoteJoin::OnceOnly);
        return result.outcome == Outcome::Filed;
    });
    if (ran && result.outcome != Outcome::Filed)
        return result;
    if (!stored)
        return refused(database);
    QString why;
    const auto removed =
        modDatabaseDAO::DeleteTransferFileRecord(file.connection(), file.table(), ref, &why);
    if (removed && *removed)
        return result;
    return Result{Outcome::NotRemoved,
                  removed ? QStringLiteral("The record is no longer in the transfer file.") : why,
                  false};
}

// The stored rows and the record's deletion from the attached file in one transaction. nullopt,
// with nothing done, when the file is not attached to the database's connection (as after the
// connection was opened again).
std::optional<Result> fileTogether(Connection &database, modDatabaseDAO::OpenedTransferFile &file,
                                   RecordRef ref, Target target, double openedAt)
{
    Transaction transaction(database);
    if (!transaction.isOpen())
        return refused(database);
    const modDatabaseDAO::TransferTable &table = file.attachedTable();
    MeasurementRecord record;
    qint64 place = 0;
    std::optional<Result> unread = readRecord(database, table, ref, record, &place);
    if (unread && database.lastErrorIsLocked()) {
        const QString why = database.lastError();
        transaction.rollback();
        return lockedRefusal(database, file, why);
    }
    if (unread && unread->outcome == Outcome::NotRead && IsAttached(database, file) == false) {
        transaction.rollback();
        return std::nullopt;
    }
    Result result = unread ? *unread : store(database, record, target, openedAt, NoteJoin::Always);
    if (result.outcome == Outcome::Filed) {
        QString why;
        if (!modDatabaseDAO::DeleteTransferFileRow(database, table, place, &why))
            result = Result{Outcome::NotStored, why, database.lastErrorIsDatabaseWide()};
    }
    if (result.outcome != Outcome::Filed) {
        const bool locked = database.lastErrorIsLocked();
        const QString why = database.lastError();
        transaction.rollback();
        return locked ? lockedRefusal(database, file, why) : result;
    }
    if (!transaction.commit())
        return database.lastErrorIsLocked() ? lockedRefusal(database, file, database.lastError())
                                            : refused(database);
    return result;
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
    // An attached file is the listed one only while the path still leads to it.
    if (!file.stillAtPath()) {
        // A clean-up: a file the detach leaves attached goes when the connection closes.
        std::ignore = DetachTransferFiles(database);
        return Result{Outcome::NotRead, ReplacedFileText(file), false};
    }
    // The file stays attached from one record to the next; it is attached again where the
    // connection no longer has it (opened again since).
    const auto fileAttached = [&]() -> std::optional<Result> {
        if (!*file.commitsTogether())
            return fileApart(database, file, record, target, openedAt);
        return fileTogether(database, file, record, target, openedAt);
    };
    if (file.commitsTogether())
        if (auto filed = fileAttached())
            return *filed;
    QString why;
    bool locked = false;
    if (!AttachTransferFile(database, file, &why, &locked))
        return locked ? lockedRefusal(database, file, why) : Result{Outcome::NotRead, why, false};
    if (auto filed = fileAttached())
        return *filed;
    return Result{Outcome::NotRead, QStringLiteral("The transfer file cannot be attached."), false};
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

int ListWidening(int wanted, int designedList, int designedWindow, int screenWidth)
{
    const int widening = std::max(0, wanted - designedList);
    if (screenWidth <= 0)
        return widening;
    return std::min(widening, std::max(0, screenWidth * 4 / 5 - designedWindow));
}

} // namespace TransferImport
