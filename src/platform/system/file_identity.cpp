#include "platform/system/file_identity.h"

#include <QFile>
#include <sys/stat.h>

namespace Platform {

std::optional<FileIdentity> FileIdentityOf(const QString &path)
{
    struct stat info{};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return FileIdentity{quint64(info.st_dev), quint64(info.st_ino)};
}

} // namespace Platform
