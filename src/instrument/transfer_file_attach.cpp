#include "instrument/transfer_file_attach.h"

#include <QDir>

namespace TransferImport {

const QString AttachedTransferFile::Schema = QStringLiteral("transferfile");

AttachedTransferFile::AttachedTransferFile(Connection &database,
                                           const modDatabaseDAO::OpenedTransferFile &file)
    : m_database(database)
{
    m_attached = attach(file);
    m_together = m_attached && TransferFile::CommitsWithOthers(journalMode(QStringLiteral("main")))
                 && TransferFile::CommitsWithOthers(journalMode(Schema));
}

AttachedTransferFile::~AttachedTransferFile()
{
    if (m_attached)
        m_database.execDirect(QStringLiteral("DETACH DATABASE ") + Schema);
}

bool AttachedTransferFile::attach(const modDatabaseDAO::OpenedTransferFile &file)
{
    if (!m_database.isAccess() || m_database.transactionDepth() > 0) {
        m_error = QStringLiteral("The transfer file can only be attached to an SQLite database "
                                 "outside a transaction.");
        return false;
    }
    // Attaching would create a missing file, and another file put at the path would have its
    // records taken for the listed ones.
    if (replaced(file))
        return false;
    // Left attached by an earlier filing whose detach was refused.
    if (m_database.scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_database_list WHERE name = ?"),
                          {Schema}).toInt() > 0)
        m_database.execDirect(QStringLiteral("DETACH DATABASE ") + Schema);
    if (!m_database.exec(QStringLiteral("ATTACH DATABASE ? AS ") + Schema, {file.path()})) {
        m_error = QStringLiteral("The transfer file \"%1\" cannot be opened: %2")
                      .arg(QDir::toNativeSeparators(file.path()), m_database.lastError());
        return false;
    }
    // The file may have been replaced between the look and the attach.
    if (replaced(file)) {
        m_database.execDirect(QStringLiteral("DETACH DATABASE ") + Schema);
        return false;
    }
    return true;
}

bool AttachedTransferFile::replaced(const modDatabaseDAO::OpenedTransferFile &file)
{
    if (file.stillAtPath())
        return false;
    m_error = QStringLiteral("The transfer file \"%1\" is no longer the file that is listed: "
                             "choose it again.")
                  .arg(QDir::toNativeSeparators(file.path()));
    return true;
}

QString AttachedTransferFile::journalMode(const QString &schema)
{
    return m_database.scalar(QStringLiteral("PRAGMA %1.journal_mode").arg(schema)).toString();
}

} // namespace TransferImport
