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
[[nodiscard]] std::optional<FileIdentity> FileIdentityOf(const QString &path);

// The regular file that stands at the name itself, a link not followed; nullopt when there is
// none, or a link, a folder or anything else stands there.
[[nodiscard]] std::optional<FileIdentity> RegularFileIdentityAt(const QString &path);

// The file an open handle refers to; nullopt when the handle is not open.
[[nodiscard]] std::optional<FileIdentity> FileIdentityOfHandle(int handle);

} // namespace Platform
