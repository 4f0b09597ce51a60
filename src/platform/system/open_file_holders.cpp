#include "platform/system/open_file_holders.h"

#include "platform/system/file_identity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

namespace Platform {

QList<qint64> OtherProcessesHolding(const QString &path)
{
    QList<qint64> holders;
    const std::optional<FileIdentity> target = FileIdentityOf(path);
    if (!target)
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
            if (FileIdentityOf(fds.filePath(fd)) == target) {
                holders << pid;
                break;
            }
        }
    }
    return holders;
}

} // namespace Platform
