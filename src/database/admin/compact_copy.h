// The engine's work of a compaction, on connections of their own that open no name that is, or
// passes through, a symbolic link: a link swapped in for the working file between its making and
// the engine's open is refused, never written through.
#pragma once

#include <QString>
#include <optional>

namespace modMaintenance {

// A failure as the engine gave it: its extended result code and its words.
struct EngineFailure {
    int number = 0;
    QString text;
};

// Writes the rebuilt copy of the database file `database` into `copy`, which must not exist or be
// empty (VACUUM INTO). Both names are taken as they are, without resolving any link in them: a
// name that is or goes through a link fails with the engine's SQLITE_CANTOPEN codes. Nothing on
// success.
[[nodiscard]] std::optional<EngineFailure> CopyRebuilt(const QString &database, const QString &copy);

// What a finished copy holds by its own account.
struct CopyFacts {
    qint64 objects = 0;    // tables and indexes of its schema
    qint64 pages = 0;      // its pages, and their size: together its whole length
    qint64 pageSize = 0;
};

// Reads the facts of the database file `copy`, opened read-only and under the same refusal of
// links; the engine's failure when it cannot.
struct CopyReading {
    std::optional<CopyFacts> facts;
    EngineFailure failure;
};
CopyReading ReadCopy(const QString &copy);

} // namespace modMaintenance
