#include "instrument/transfer_file_attach.h"

#include <QDir>

namespace TransferImport {

namespace {

QString journalMode(Connection &database, const QString &schema)
{
    return database.scalar(QStringLiteral("PRAGMA %1.journal_mode").arg(schema)).toString();
}

QStringList attachedTransferFiles(Connection &database)
{
    QStringList names;
    const auto rows = database.query(QStringLiteral("SELECT name FROM pragma_database_list"));
    for (int r = 0; rows && r < rows->size(); ++r) {
        const QString name = rows->value(r, 0).toString();
        if (name.startsWith(modDatabaseDAO::AttachedTransferFilePrefix))
            names << name;
    }
    return names;
}

} // namespace

QString ReplacedFileText(const modDatabaseDAO::OpenedTransferFile &file)
{
    return QStringLiteral("The transfer file \"%1\" is no longer the file that is listed: choose "
                          "it again.")
        .arg(QDir::toNativeSeparators(file.path()));
}

bool IsAttached(Connection &database, const modDatabaseDAO::OpenedTransferFile &file)
{
    return database
               .prepared(QStringLiteral("SELECT COUNT(*) FROM pragma_database_list WHERE name = ?"))
               .query({file.attachName()})
               .value_or(ResultSet())
               .value(0, 0)
               .toInt()
           > 0;
}

void DetachTransferFiles(Connection &database)
{
    if (!database.isAccess())
        return;
    for (const QString &name : attachedTransferFiles(database))
        database.execDirect(QStringLiteral("DETACH DATABASE ") + name);
}

bool AttachTransferFile(Connection &database, modDatabaseDAO::OpenedTransferFile &file,
                        QString *error)
{
    const auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!database.isAccess() || database.transactionDepth() > 0)
        return fail(QStringLiteral("The transfer file can only be attached to an SQLite database "
                                   "outside a transaction."));
    // Attaching would create a missing file, and another file put at the path would have its
    // records taken for the listed ones.
    if (!file.stillAtPath())
        return fail(ReplacedFileText(file));
    DetachTransferFiles(database);
    if (!database.exec(QStringLiteral("ATTACH DATABASE ? AS ") + file.attachName(), {file.path()}))
        return fail(QStringLiteral("The transfer file \"%1\" cannot be opened: %2")
                        .arg(QDir::toNativeSeparators(file.path()), database.lastError()));
    // The file may have been replaced between the look and the attach.
    if (!file.stillAtPath()) {
        DetachTransferFiles(database);
        return fail(ReplacedFileText(file));
    }
    file.setCommitsTogether(TransferFile::CommitsWithOthers(journalMode(database, QStringLiteral("main")))
                            && TransferFile::CommitsWithOthers(journalMode(database, file.attachName())));
    return true;
}

} // namespace TransferImport
