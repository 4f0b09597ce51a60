/*
 * Makes a file replacement survive a crash in three steps: flush the new file's data, rename it
 * over the target, then flush the folder that holds the new name. The folder flush goes through a
 * function pointer held in an atomic, so a flusher swapped in from another thread is seen by later
 * calls. A null pointer means FlushFolder. flushToDisk opens a path only to fsync it, and serves
 * both the file and its folder.
 */
#include "platform/system/durable_rename.h"

#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace Platform {

namespace {

// Null selects FlushFolder; ReplaceFolderFlusher swaps this value atomically.
std::atomic<FolderFlusher> folderFlusher{nullptr};

bool flushToDisk(const QString &path, int flags, QString *error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        // The message is built before close, so errno still holds the code of the failed open or
        // fsync.
        if (error)
            *error = QStringLiteral("%1 cannot be written to the disk: %2")
                         .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    ::close(fd);
    return true;
}

} // namespace

Replacement DurableReplace(const QString &from, const QString &to, QString *error)
{
    // Flushing first keeps the new name from ever pointing at data still in the cache.
    if (!flushToDisk(from, O_RDONLY, error))
        return Replacement::NotReplaced;
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        if (error)
            *error = QStringLiteral("%1 cannot replace %2: %3")
                         .arg(from, to, QString::fromLocal8Bit(std::strerror(errno)));
        return Replacement::NotReplaced;
    }
    // The pointer is loaded once, so a concurrent swap cannot change the flusher partway through
    // the call.
    const FolderFlusher flush = folderFlusher.load();
    // The rename has already happened here, so a failed folder flush gives NotFlushed rather than
    // NotReplaced.
    return (flush ? flush : FlushFolder)(QFileInfo(to).absolutePath(), error)
               ? Replacement::Replaced
               : Replacement::NotFlushed;
}

bool DurableRename(const QString &from, const QString &to, QString *error)
{
    return DurableReplace(from, to, error) == Replacement::Replaced;
}

bool FlushFolder(const QString &folder, QString *error)
{
    return flushToDisk(folder, O_RDONLY | O_DIRECTORY, error);
}

FolderFlusher ReplaceFolderFlusher(FolderFlusher flusher)
{
    return folderFlusher.exchange(flusher);
}

} // namespace Platform
