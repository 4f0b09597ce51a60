// Files one record of a transfer file into the measurement database: a measurement as a Data
// row of a direction, a note onto a machine's note of its day. On an SQLite database the file is
// attached to the database's connection (and stays so for the next records) and the stored rows
// and the record's deletion from the file commit as one, so that each record ends up in the file
// or in the database, exactly once. On a database server, and on an SQLite database that keeps a
// write-ahead log, the record is stored and committed first and then deleted from the file; a
// record that a stop between the two left in both is filed again without its note text a second
// time, as a measurement replaces its own row.
#pragma once

#include "instrument/transfer_file.h"

class Connection;

namespace TransferImport {

enum class Outcome {
    Filed,        // stored and removed from the file
    NotRead,      // the record could not be read from the listed file; nothing changed
    NotTaken,     // a measurement without values to store; nothing changed, it stays in the file
    NotStored,    // the database or the file refused; nothing changed, it stays in the file
    NotRemoved,   // on a database server: stored, but the file kept the record
};

struct [[nodiscard]] Result {
    Outcome outcome = Outcome::NotRead;
    QString error;               // why, for every outcome but Filed
    // The refusal concerns the whole database (locked, read-only, full): every further record
    // would be refused the same way, so a run of records stops here.
    bool databaseWide = false;
};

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

// Files the record of the file onto its target: a measurement (`openedAt` becomes its transfer
// date) onto a direction, a note onto a machine.
[[nodiscard]] Result FileRecord(Connection &database, modDatabaseDAO::OpenedTransferFile &file,
                  modDatabaseDAO::RecordRef record, Target target, double openedAt);

// The list position (from 1) selected after the item at `removed` left a list that now holds
// `remaining` items: the one that followed for the first two places, else the one before;
// nullopt when that place is past the end.
std::optional<int> PositionAfterRemoval(int removed, int remaining);

// The row (from 0) that a mouse button released over row `hit` of a list of `rows` rows brings
// into view: the one after it when the pointer is in the lower half of the list, the one before
// it in the upper half; nullopt when there is no such row.
std::optional<int> RowToShowAfterMouseUp(int hit, int rows, bool lowerHalf);

// How many pixels wider than designed the record list is made so that its rows show whole
// (`wanted` its width for that): none when they fit, and never so much that the window would
// take more than four fifths of a screen `screenWidth` wide (0: no screen known, no bound).
int ListWidening(int wanted, int designedList, int designedWindow, int screenWidth);

} // namespace TransferImport
