#include "instrument/transfer_file_attach.h"

#include "platform/sql/lock_wait.h"
#include "platform/sql/super_journals.h"

#include <QDir>
#include <tuple>

namespace TransferImport {

namespace {

std::optional<QString> journalMode(Connection &database, const QString &schema)
{
    const auto rows = database.query(QStringLiteral("PRAGMA %1.journal_mode").arg(schema));
    if (!rows)
        return std::nullopt;
    return rows->value(0, 0).toString();
}

std::optional<QStringList> attachedTransferFiles(Connection &database)
{
    const auto rows = database.query(QStringLiteral("SELECT name FROM pragma_database_list"));
    if (!rows)
        return std::nullopt;
    QStringList names;
    for (int r = 0; r < rows->size(); ++r) {
        const QString name = rows->value(r, 0).toString();
        if (name.startsWith(modDatabaseDAO::AttachedTransferFilePrefix))
            names << name;
    }
    return names;
}

} // namespace

std::optional<bool> FilesInOneTransaction(Connection &database)
{
    if (!database.isAccess())
        return false;
    LockWait::NoWait noWait;
    const auto mode = journalMode(database, QStringLiteral("main"));
    if (!mode)
        return std::nullopt;
    return TransferFile::CommitsWithOthers(*mode);
}

QString StoredThenRemovedText()
{
    return QStringLiteral("This database commits apart from the transfer file: each record is "
                          "stored first and removed from the file after. A program stopped "
                          "between the two leaves the record in both; filing it again does not "
                          "store it a second time.");
}

QString ReplacedFileText(const modDatabaseDAO::OpenedTransferFile &file)
{
    return QStringLiteral("The transfer file \"%1\" is no longer the file that is listed: choose "
                          "it again.")
        .arg(QDir::toNativeSeparators(file.path()));
}

std::optional<bool> IsAttached(Connection &database, const modDatabaseDAO::OpenedTransferFile &file)
{
    const auto rows =
        database.prepared(QStringLiteral("SELECT COUNT(*) FROM pragma_database_list WHERE name = ?"))
            .query({file.attachName()});
    if (!rows)
        return std::nullopt;
    return rows->value(0, 0).toInt() > 0;
}

bool DetachTransferFiles(Connection &database)
{
    if (!database.isAccess())
        return true;
    const auto names = attachedTransferFiles(database);
    if (!names)
        return false;
    // Every file is tried; one that stays attached fails the whole.
    bool detached = true;
    for (const QString &name : *names)
        detached = database.execDirect(QStringLiteral("DETACH DATABASE ") + name) && detached;
    return detached;
}

bool AttachTransferFile(Connection &database, modDatabaseDAO::OpenedTransferFile &file,
                        QString *error, bool *locked)
{
    if (locked)
        *locked = false;
    const auto fail = [&](const QString &why, bool lockedNow = false) {
        if (error)
            *error = why;
        if (locked)
            *locked = lockedNow;
        return false;
    };
    if (!database.isAccess() || database.transactionDepth() > 0)
        return fail(QStringLiteral("The transfer file can only be attached to an SQLite database "
                                   "outside a transaction."));
    // Attaching would create a missing file, and another file put at the path would have its
    // records taken for the listed ones.
    if (!file.stillAtPath())
        return fail(ReplacedFileText(file));
    if (!DetachTransferFiles(database))
        return fail(database.lastError(), database.lastErrorIsLocked());
    // A program killed while it committed a record of an attached file may have left SQLite's
    // record of that commit beside the database; the file's own journal, rolled back when the
    // file was opened for listing, no longer needs it.
    SqliteFiles::RemoveStaleSuperJournals(database.connectionText());
    if (!database.exec(QStringLiteral("ATTACH DATABASE ? AS ") + file.attachName(), {file.path()}))
        return fail(QStringLiteral("The transfer file \"%1\" cannot be opened: %2")
                        .arg(QDir::toNativeSeparators(file.path()), database.lastError()),
                    database.lastErrorIsLocked());
    // The file may have been replaced between the look and the attach.
    if (!file.stillAtPath()) {
        // A clean-up: a file the detach leaves attached goes when the connection closes.
        std::ignore = DetachTransferFiles(database);
        return fail(ReplacedFileText(file));
    }
    // How the two commit together is read from both; a database that cannot say (locked by
    // another program) decides nothing yet.
    const auto databaseMode = journalMode(database, QStringLiteral("main"));
    const auto fileMode = databaseMode ? journalMode(database, file.attachName()) : std::nullopt;
    if (!fileMode) {
        const QString why = database.lastError();
        const bool lockedNow = database.lastErrorIsLocked();
        // A clean-up: a file the detach leaves attached goes when the connection closes.
        std::ignore = DetachTransferFiles(database);
        return fail(why, lockedNow);
    }
    file.setCommitsTogether(TransferFile::CommitsWithOthers(*databaseMode)
                            && TransferFile::CommitsWithOthers(*fileMode));
    return true;
}

} // namespace TransferImport
