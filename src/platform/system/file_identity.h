// Which file a path leads to: its device and inode, so that code that holds a file open can tell
// whether the path still names that file or another one was put in its place.
#pragma once

#include <QString>
#include <optional>

namespace Platform {

struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileIdentity &) const = default;
};

// The file the path leads to now, links followed; nullopt when there is none.
std::optional<FileIdentity> FileIdentityOf(const QString &path);

} // namespace Platform
