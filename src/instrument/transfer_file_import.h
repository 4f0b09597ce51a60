// Files one record of a transfer file into the measurement database: a measurement as a Data
// row of a direction, a note onto a machine's note of its day. The record leaves the file only
// after its database work was committed, each record in a transaction of its own; a text that
// the day's note already holds is not appended again, so importing the same file twice stores
// each record once.
#pragma once

#include "instrument/transfer_file.h"

class Connection;

namespace TransferImport {

enum class Outcome {
    Filed,            // stored and removed from the file
    NotRead,          // the record could not be read from the file; nothing changed
    NotStored,        // the database refused; the record stays in the file
    NotRemoved,       // stored, but the file kept the record (it will not be stored twice)
};

struct Result {
    Outcome outcome = Outcome::NotRead;
    QString error;          // why, for every outcome but Filed
    bool databaseWide = false;   // the database refuses every write (locked, read-only)
};

// A measurement record onto a direction; `openedAt` becomes its transfer date.
Result FileMeasurement(Connection &connection, const QString &path, qint32 recordId,
                       qint32 directionId, double openedAt);

// A note record onto a machine.
Result FileNote(Connection &connection, const QString &path, qint32 recordId, qint32 machineId);

// The same on a transfer file that the caller holds open (OpenTransferFile) for a run of records.
Result FileMeasurement(Connection &connection, Connection &file, qint32 recordId,
                       qint32 directionId, double openedAt);
Result FileNote(Connection &connection, Connection &file, qint32 recordId, qint32 machineId);

// Where a record goes when it is filed onto a node of the database tree: a measurement onto a
// direction "D"; a note onto a machine "M", or the machine above a vibration point "S" (its
// parent) or a direction (its grandparent). nullopt for any other pair, and for keys that are
// not a letter with a 32-bit id.
struct Target {
    bool direction = false;   // a DirectionID, else a MachineID
    qint32 id = 0;
};
std::optional<Target> TargetOf(modDatabaseDAO::TransferKind kind, const QString &nodeKey,
                               const QString &parentKey, const QString &grandparentKey);

// The list position (from 1) selected after the item at `removed` left a list that now holds
// `remaining` items: the one that followed for the first two places, else the one before;
// nullopt when that place is past the end.
std::optional<int> PositionAfterRemoval(int removed, int remaining);

// The machine above a direction, nullopt when there is none or on failure.
std::optional<qint32> MachineOfDirection(Connection &connection, qint32 directionId);

} // namespace TransferImport
