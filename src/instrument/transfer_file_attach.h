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
// file first; false with `error` otherwise.
bool AttachTransferFile(Connection &database, modDatabaseDAO::OpenedTransferFile &file,
                        QString *error);

// Whether the file is attached to the connection.
bool IsAttached(Connection &database, const modDatabaseDAO::OpenedTransferFile &file);

// Detaches every transfer file from the connection (outside a transaction).
void DetachTransferFiles(Connection &database);

// The refusal of a path that no longer names the listed file.
QString ReplacedFileText(const modDatabaseDAO::OpenedTransferFile &file);

} // namespace TransferImport
