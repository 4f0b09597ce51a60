#include "installer/cab_lumavex.h"

#include "installer/folder_handle.h"
#include "platform/system/open_file_holders.h"

#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <unistd.h>

namespace modCabLumavex {

namespace {

QString preparedPath(const QString &path)
{
    QString prepared = StripQuotes(path);
    if (prepared.endsWith(QLatin1Char('/')) || prepared.endsWith(QLatin1Char('\\')))
        prepared.chop(1);
    return prepared;
}

} // namespace

QString StripQuotes(const QString &text)
{
    QString trimmed = text.trimmed();
    if (trimmed.size() >= 2 && trimmed.startsWith(QLatin1Char('"'))
        && trimmed.endsWith(QLatin1Char('"')))
        trimmed = trimmed.mid(1, trimmed.size() - 2);
    return trimmed;
}

void AddTrailingSlash(QString &text)
{
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    if (!text.endsWith(QLatin1Char('/')) && !text.endsWith(QLatin1Char('\\')))
        text += QLatin1Char('/');
}

QString NormalizePath(const QString &text)
{
    QString path = text.trimmed();
    AddTrailingSlash(path);
    return path;
}

bool FileExists(const QString &path)
{
    const QString prepared = preparedPath(path);
    if (prepared.isEmpty())
        return false;
    // Opened without waiting: a pipe at the name is no file, and is never waited on.
    const int file = openForReading(AT_FDCWD, prepared, true);
    if (file < 0)
        return false;
    ::close(file);
    return true;
}

bool FolderExists(const QString &path)
{
    return QFileInfo(path).isDir();
}

bool IsFileInUse(const QString &path)
{
    const QString prepared = preparedPath(path);
    if (!QFileInfo(prepared).isFile())
        return false;
    // A running program may keep its database open between statements without any lock; a file
    // renamed over it then would leave that program working in the old one.
    if (!Platform::OtherProcessesHolding(prepared).isEmpty())
        return true;
    // The processes of other users are not listed; a lock they hold still shows.
    const int fd = openForReading(AT_FDCWD, prepared, true);
    if (fd < 0)
        return false;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0; // the whole file, every byte a database engine might lock
    const bool locked = ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return locked;
}

} // namespace modCabLumavex
