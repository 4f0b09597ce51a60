// The listed transfer file attached to the measurement database's SQLite connection for the
// filing of a record, so that the stored rows and the record's deletion from the file are one
// transaction: SQLite commits the files of a transaction together when both keep a rollback
// journal, and a program killed at any moment leaves the record in the file or in the database,
// never in both and never in neither.
#pragma once

#include "instrument/transfer_file.h"

namespace TransferImport {

class AttachedTransferFile {
public:
    // The schema under which the database's connection reaches the attached file.
    static const QString Schema;

    // Attaches the file when the database is an SQLite file outside a transaction and the path
    // still names the file that was listed. `commitsTogether` then says whether both files keep
    // a rollback journal; a file in another journal mode is attached but commits by itself.
    AttachedTransferFile(Connection &database, const modDatabaseDAO::OpenedTransferFile &file);
    // Detaches the file.
    ~AttachedTransferFile();
    AttachedTransferFile(const AttachedTransferFile &) = delete;
    AttachedTransferFile &operator=(const AttachedTransferFile &) = delete;

    bool isAttached() const { return m_attached; }
    bool commitsTogether() const { return m_together; }
    // Why the file is not attached.
    const QString &error() const { return m_error; }

private:
    bool attach(const modDatabaseDAO::OpenedTransferFile &file);
    // Whether the path names another file than the listed one; `error` then says so.
    bool replaced(const modDatabaseDAO::OpenedTransferFile &file);
    QString journalMode(const QString &schema);

    Connection &m_database;
    bool m_attached = false;
    bool m_together = false;
    QString m_error;
};

} // namespace TransferImport
