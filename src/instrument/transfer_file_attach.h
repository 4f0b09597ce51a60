// A listed transfer file attached to the measurement database's SQLite connection, so that the
// rows a record becomes and the record's deletion from the file are one transaction: SQLite
// commits the files of a transaction together when both keep a rollback journal, and a program
// killed at any moment leaves the record in the file or in the database, never in both and
// never in neither. The file stays attached for the records filed after it, until another
// transfer file is attached, DetachTransferFiles runs or the connection closes.
#pragma once

#include "instrument/transfer_file.h"

namespace TransferImport {

// Attaches the file under its own name when the database is an SQLite file outside a
// transaction and the path still names the file that was listed, detaching any other transfer
// file first; false with `error` otherwise, and `locked` set when the reason is a lock another
// program holds. The file is never attached twice: where the connection cannot tell what it has
// attached, nothing is attached.
[[nodiscard]] bool AttachTransferFile(Connection &database, modDatabaseDAO::OpenedTransferFile &file,
                        QString *error, bool *locked = nullptr);

// Whether the file is attached to the connection; nullopt when the connection cannot tell.
[[nodiscard]] std::optional<bool> IsAttached(Connection &database, const modDatabaseDAO::OpenedTransferFile &file);

// Detaches every transfer file from the connection (outside a transaction); false when the
// connection cannot tell which are attached or one of them stays attached.
[[nodiscard]] bool DetachTransferFiles(Connection &database);

// Whether a record filed into the database leaves the transfer file in the same transaction: on
// an SQLite database in a rollback-journal mode. A database that keeps a write-ahead log (another
// program may have switched it so) commits apart from the files attached to it, and a database
// server is no file at all: there a record is committed first and removed from the file after.
// nullopt when the database cannot say now (locked by another program); it is not waited for.
[[nodiscard]] std::optional<bool> FilesInOneTransaction(Connection &database);

// What the import window says while a record is committed first and removed from the file after.
QString StoredThenRemovedText();

// The refusal of a path that no longer names the listed file.
QString ReplacedFileText(const modDatabaseDAO::OpenedTransferFile &file);

} // namespace TransferImport
