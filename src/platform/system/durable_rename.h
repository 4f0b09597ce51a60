// Putting a finished file in place of another so that a crash or a power loss afterwards finds
// either the old file or the whole new one, never a new name over data still in the cache.
#pragma once

#include <QString>

namespace Platform {

// How a durable replacement ended.
enum class Replacement {
    NotReplaced,   // the file could not be flushed or renamed: `to` keeps what it had
    Replaced,      // the new file stands at `to`, and the disk holds the change
    NotFlushed,    // the new file stands at `to`, but the folder's flush failed: a power loss
                   // may still bring back what stood there before
};

// Flushes `from` to the disk, renames it over `to` in one step and flushes the folder that holds
// the new name. Anything but Replaced comes with the reason in `error`: that of the flush or the
// rename that failed.
Replacement DurableReplace(const QString &from, const QString &to, QString *error);

// DurableReplace for callers that take only a whole success: false with the reason in `error`
// when any step fails; `to` is then unchanged unless the rename itself happened and only the
// folder's flush failed.
[[nodiscard]] bool DurableRename(const QString &from, const QString &to, QString *error);

// Flushes the entries of `folder` (names made, renamed or removed in it) to the disk.
[[nodiscard]] bool FlushFolder(const QString &folder, QString *error);

// What flushes a folder's entries: FlushFolder, unless another was put in its place.
using FolderFlusher = bool (*)(const QString &folder, QString *error);

// Puts `flusher` in the place of FlushFolder for every later folder flush and returns the one it
// replaces; null puts FlushFolder back. Tests stand in a failing disk with it, which nothing
// else can make fail on demand.
FolderFlusher ReplaceFolderFlusher(FolderFlusher flusher);

} // namespace Platform
