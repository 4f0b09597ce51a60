#include "platform/system/open_file_holders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

QList<qint64> OtherProcessesHolding(const QString &path)
{
    QList<qint64> holders;
    struct stat target{};
    if (::stat(QFile::encodeName(path).constData(), &target) != 0)
        return holders;
    const qint64 self = ::getpid();
    const QDir proc(QStringLiteral("/proc"));
    for (const QString &entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isProcess = false;
        const qint64 pid = entry.toLongLong(&isProcess);
        if (!isProcess || pid == self)
            continue;
        // The descriptors of another user's process are not readable: such a process is not
        // seen, and the listing simply comes back empty.
        const QDir fds(proc.filePath(entry + QStringLiteral("/fd")));
        for (const QString &fd : fds.entryList(QDir::Files | QDir::System)) {
            struct stat open{};
            if (::stat(QFile::encodeName(fds.filePath(fd)).constData(), &open) == 0
                && open.st_dev == target.st_dev && open.st_ino == target.st_ino) {
                holders << pid;
                break;
            }
        }
    }
    return holders;
}

} // namespace Platform
