// Repair and compaction of a database file, and the index statistics of a server database.
#pragma once

#include <QString>
#include <functional>

class Connection;

namespace modMaintenance {

// How a repair and compact ended.
struct [[nodiscard]] CompactOutcome {
    bool done = false;
    bool compactStage = false;   // the failure came in the compact stage (else the repair stage)
    QString error;               // why it failed
    int errorNumber = 0;         // the failure's number: the engine's result code
    qint64 initialBytes = 0;
    qint64 finalBytes = 0;
    bool reopened = false;       // the database is open again afterwards
    // Why the folder did not reach the disk after the copy took the database's name (the run is
    // done, but a power loss may bring back the old file); empty when it did.
    QString notFlushed;
};

// Repairs and compacts the database file at `path`. `connection` (the database's connection,
// may be null) is closed first. The file must open as a database (else the repair fails); then
// VACUUM INTO a working file made exclusively beside the database, under a name no one can
// predict, rebuilds every table and index (a damaged table fails the compact stage); the engine
// opens the working file under a refusal of links, so a link swapped in for it fails the run
// instead of being written through. The copy is checked whole, flushed to the disk and renamed
// over the database in one step, but only while its name still stands for the file made here. A failure at any point leaves the database file
// as it was, and no working file or journal stays; working files of a run stopped by a kill are
// removed by the next run. `reopen` is called at the end, and its answer is whether the database
// is open again. A database another program holds (a write lock, or merely the file open) is not
// closed at all: the run is refused and `reopened` tells whether the connection is still open.
// `beforeCopy`, when given, is called with the working file's name after it is made and before
// the engine opens it: tests do there what another program could do at that moment.
CompactOutcome RepairAndCompact(Connection *connection, const QString &path,
                                const std::function<bool()> &reopen,
                                const std::function<void(const QString &)> &beforeCopy = {});

// A file size in Mb, as the report shows it ("10.0 Mb"; thousands grouped).
QString FileSizeText(qint64 bytes);

// The message of a finished run: the two sizes after success (and the line that tells a folder
// the disk did not take), else the stage that failed, the line "Error number: " with its number,
// and its description.
QString CompactReport(const CompactOutcome &outcome);
// The stage that failed, as the report's first line says it ("Repair unsuccessful!").
QString CompactFailureText(const CompactOutcome &outcome);

} // namespace modMaintenance

namespace modDatabase {

// Brings the statistics of every index of a SQL Server database up to date ("EXEC
// sp_updatestats"). False when the server refused it (the connection's lastError() says why) or
// reported 0 affected rows, and, without sending anything, on another engine.
[[nodiscard]] bool UpdateStatistics(Connection &connection);

} // namespace modDatabase
