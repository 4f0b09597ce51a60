/*
 * Reads a file's device and inode numbers through stat, lstat or fstat and turns them into a
 * FileIdentity. An empty path, a negative handle or a failed call gives nullopt.
 */
#include "platform/system/file_identity.h"

#include <QFile>
#include <sys/stat.h>

namespace Platform {

namespace {

FileIdentity identityOf(const struct stat &info)
{
    return FileIdentity{quint64(info.st_dev), quint64(info.st_ino)};
}

} // namespace

std::optional<FileIdentity> FileIdentityOf(const QString &path)
{
    struct stat info{};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return identityOf(info);
}

std::optional<FileIdentity> RegularFileIdentityAt(const QString &path)
{
    struct stat info{};
    // lstat does not follow a link, so a link at the name fails S_ISREG even when it leads to a
    // regular file.
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &info) != 0
        || !S_ISREG(info.st_mode))
        return std::nullopt;
    return identityOf(info);
}

std::optional<FileIdentity> FileIdentityOfHandle(int handle)
{
    struct stat info{};
    if (handle < 0 || ::fstat(handle, &info) != 0)
        return std::nullopt;
    return identityOf(info);
}

} // namespace Platform
