// Putting a finished file in place of another so that a crash or a power loss afterwards finds
// either the old file or the whole new one, never a new name over data still in the cache.
#pragma once

#include <QString>

namespace Platform {

// Flushes `from` to the disk, renames it over `to` in one step and flushes the folder that holds
// the new name. False with the reason in `error` when any step fails; `to` is then unchanged
// unless the rename itself happened and only the folder's flush failed.
bool DurableRename(const QString &from, const QString &to, QString *error);

// Flushes the entries of `folder` (names made, renamed or removed in it) to the disk.
bool FlushFolder(const QString &folder, QString *error);

} // namespace Platform
