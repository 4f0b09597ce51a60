/*
 * Holds a folder open by a descriptor and does every read, make, rename and removal relative to it
 * with the POSIX *at calls, so a name swapped meanwhile cannot redirect them. New content goes
 * through place(): makeFile picks a fresh owner-only name, the Fill callback writes it, then
 * fchmod and fsync, a rename into the target folder, a device and inode check of what landed
 * there, and a flush of that folder. moveIn does the same for a finished file named by path.
 * remove, removeEmptied and empty call one another to clear folder trees. A FolderHandle owns its
 * descriptor: it can only be moved, and it closes the descriptor when destroyed.
 */
#include "installer/folder_handle.h"

#include "platform/system/working_file.h"

#include <QFile>
#include <QStringList>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// makeFile gives up after this many names that already exist; any other error stops it at once.
constexpr int FreshNameTries = 100;

QByteArray encoded(const QString &name)
{
    return QFile::encodeName(name);
}

QString failedOn(const QString &name)
{
    return QStringLiteral("%1: %2").arg(name, lastSystemError());
}

// write may take fewer bytes than asked, so the loop goes on from where it stopped. A return of 0
// counts as failure, else the loop could spin forever.
bool writeAll(int file, const char *data, qint64 size, QString *error)
{
    while (size > 0) {
        const ssize_t written = ::write(file, data, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            *error = lastSystemError();
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

// Copies from the source's current offset to its end, which read reports as 0; callers seek the
// source to 0 first.
bool copyAll(int source, int target, QString *error)
{
    // A 64 KiB block on the stack, the most read takes per round.
    char block[1 << 16];
    for (;;) {
        const ssize_t read = ::read(source, block, sizeof block);
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0) {
            *error = lastSystemError();
            return false;
        }
        if (read == 0)
            return true;
        if (!writeAll(target, block, read, error))
            return false;
    }
}

// Renames `from` in `fromFolder` to `to` in `toFolder` only where nothing stands at `to`.
int renameExclusive(int fromFolder, const QByteArray &from, int toFolder, const QByteArray &to)
{
    // RENAME_NOREPLACE makes the rename fail with EEXIST where a name already stands.
    if (::renameat2(fromFolder, from.constData(), toFolder, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // Only EINVAL and ENOSYS mean the call or flag is unsupported; any other errno, EEXIST
    // included, is left for the caller.
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    // A file system without the exclusive rename: a new name is exclusive too.
    if (::linkat(fromFolder, from.constData(), toFolder, to.constData(), 0) != 0)
        return -1;
    ::unlinkat(fromFolder, from.constData(), 0);
    return 0;
}

} // namespace

// Reads one byte past `limit` so the caller can tell an over-long file: with a limit of 10 and a
// 15-byte file, 11 bytes come back. The descriptor is closed on every path, by QFile once it is
// opened.
std::optional<QByteArray> readUpTo(int file, qint64 limit)
{
    QFile in;
    if (file < 0 || !in.open(file, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (file >= 0)
            ::close(file);
        return std::nullopt;
    }
    const QByteArray bytes = in.read(limit + 1);
    if (in.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

// The stat before the open keeps a pipe or device from being opened at all. O_NONBLOCK keeps the
// open from hanging if a pipe is put at the name in between, and the fstat checks that the opened
// file is regular. Blocking is then restored for plain reads.
int openForReading(int folder, const QString &name, bool followLinks)
{
    const QByteArray path = encoded(name);
    const int follow = followLinks ? 0 : AT_SYMLINK_NOFOLLOW;
    struct stat before {};
    if (::fstatat(folder, path.constData(), &before, follow) != 0 || !S_ISREG(before.st_mode))
        return -1;
    const int file = ::openat(folder, path.constData(),
                              O_RDONLY | O_NONBLOCK | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW));
    struct stat opened {};
    if (file >= 0
        && (::fstat(file, &opened) != 0 || !S_ISREG(opened.st_mode)
            || ::fcntl(file, F_SETFL, ::fcntl(file, F_GETFL) & ~O_NONBLOCK) != 0)) {
        ::close(file);
        return -1;
    }
    return file;
}

// Anything not matched here, a block or character device, is called a device.
QString notAFileKind(mode_t mode)
{
    if (S_ISREG(mode))
        return {};
    if (S_ISLNK(mode))
        return QStringLiteral("a link");
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("a device");
}

QString notAFileRefusal(const QString &shownAs, const QString &kind)
{
    return QStringLiteral("%1 is %2, not a file. The installer opens no such thing: remove it and "
                          "try again.")
        .arg(shownAs, kind);
}

// Reads errno, so it must come before any other call that may change it.
QString lastSystemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

QString hardLinkRefusal(const QString &shownAs)
{
    return QStringLiteral("%1 has another name (a hard link). The installer writes through no "
                          "link: remove it and try again.")
        .arg(shownAs);
}

// -1 marks a handle that is not open; only an open one is closed.
FolderHandle::~FolderHandle()
{
    if (handle_ >= 0)
        ::close(handle_);
}

// The source is left not open, so only one object closes the descriptor.
FolderHandle::FolderHandle(FolderHandle &&other) noexcept : handle_(other.handle_)
{
    other.handle_ = -1;
}

// Without the self check, a self-move would close the descriptor and then keep it.
FolderHandle &FolderHandle::operator=(FolderHandle &&other) noexcept
{
    if (this != &other) {
        if (handle_ >= 0)
            ::close(handle_);
        handle_ = other.handle_;
        other.handle_ = -1;
    }
    return *this;
}

// An empty path gives a handle that is not open, without calling open. open follows links on the
// way.
FolderHandle FolderHandle::openPath(const QString &path)
{
    if (path.isEmpty())
        return {};
    return FolderHandle(::open(encoded(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

// Nanoseconds since the epoch: 2 s and 5 ns give 2000000005. nullopt when the identity or the
// fstat fails.
std::optional<PlacedFile> placedFileOf(int file)
{
    struct stat info {};
    const std::optional<Platform::FileIdentity> identity = Platform::FileIdentityOfHandle(file);
    if (!identity || ::fstat(file, &info) != 0)
        return std::nullopt;
    return PlacedFile{*identity, qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

std::optional<Platform::FileIdentity> FolderHandle::identity() const
{
    return Platform::FileIdentityOfHandle(handle_);
}

// AT_SYMLINK_NOFOLLOW makes a link at `name` give nullopt, even when it leads to a file.
std::optional<qint64> FolderHandle::fileSize(const QString &name) const
{
    struct stat info {};
    if (handle_ < 0
        || ::fstatat(handle_, encoded(name).constData(), &info, AT_SYMLINK_NOFOLLOW) != 0
        || !S_ISREG(info.st_mode))
        return std::nullopt;
    return qint64(info.st_size);
}

// A stat that fails, for a missing name or any other reason, counts as Nothing. Files, pipes and
// devices all count as Other.
FolderHandle::Kind FolderHandle::kindAt(const QString &name) const
{
    struct stat info {};
    if (handle_ < 0
        || ::fstatat(handle_, encoded(name).constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return Kind::Nothing;
    if (S_ISDIR(info.st_mode))
        return Kind::Folder;
    return S_ISLNK(info.st_mode) ? Kind::Link : Kind::Other;
}

// Compares the device and inode at `name`, not followed, with the held folder's identity. The
// check fails when the name now holds another folder, a link or nothing, or when either handle is
// not open.
bool FolderHandle::holds(const QString &name, const FolderHandle &other) const
{
    struct stat info {};
    const std::optional<Platform::FileIdentity> held = other.identity();
    return handle_ >= 0 && held
        && ::fstatat(handle_, encoded(name).constData(), &info, AT_SYMLINK_NOFOLLOW) == 0
        && S_ISDIR(info.st_mode)
        && Platform::FileIdentity{quint64(info.st_dev), quint64(info.st_ino)} == *held;
}

// O_DIRECTORY refuses anything but a folder, and O_NOFOLLOW refuses a link as the last part.
FolderHandle FolderHandle::folder(const QString &name) const
{
    if (handle_ < 0)
        return {};
    return FolderHandle(::openat(handle_, encoded(name).constData(),
                                 O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

// Starts from a dup, so the result owns its own descriptor and this one stays open. Empty parts
// are skipped, so "a//b" opens a, then b. Once one part fails, each later folder() call on the
// closed handle gives a handle that is not open.
FolderHandle FolderHandle::below(const QString &relative) const
{
    FolderHandle reached(handle_ >= 0 ? ::dup(handle_) : -1);
    for (const QString &part : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        reached = reached.folder(part);
    return reached;
}

// mkdirat fails with EEXIST over anything standing, a link included. The 0777 mode is narrowed by
// the umask.
bool FolderHandle::makeFolder(const QString &name) const
{
    return handle_ >= 0 && ::mkdirat(handle_, encoded(name).constData(), 0777) == 0;
}

int FolderHandle::openFile(const QString &name) const
{
    return handle_ >= 0 ? openForReading(handle_, name) : -1;
}

// Any count other than 1 refuses the file. *hardLink is set only above 1, so a failed fstat, with
// its count still zero, refuses without telling of a link.
int FolderHandle::openOwnFile(const QString &name, bool *hardLink) const
{
    *hardLink = false;
    const int file = openFile(name);
    struct stat info {};
    if (file >= 0 && (::fstat(file, &info) != 0 || info.st_nlink != 1)) {
        *hardLink = info.st_nlink > 1;
        ::close(file);
        return -1;
    }
    return file;
}

// O_EXCL with O_CREAT makes the name new to this call; an existing name only moves on to the next
// try.
int FolderHandle::makeFile(const QString &prefix, QString *name, QString *error) const
{
    for (int i = 0; i < FreshNameTries && handle_ >= 0; ++i) {
        *name = prefix + Platform::UnpredictableName(6);
        // O_EXCL refuses any name that exists, a link that leads nowhere included.
        const int file = ::openat(handle_, encoded(*name).constData(),
                                  O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (file >= 0)
            return file;
        if (errno != EEXIST) {
            *error = failedOn(*name);
            return -1;
        }
    }
    *error = QStringLiteral("%1: no free name was found").arg(prefix);
    return -1;
}

// The part file lives in this folder and the target in `into`. renameat needs both on the same
// file system, or the rename fails.
bool FolderHandle::place(const QString &prefix, const Fill &fill, mode_t mode,
                         const FolderHandle &into, const QString &target, QString *error,
                         bool exclusive) const
{
    QString part;
    const int file = makeFile(prefix, &part, error);
    if (file < 0)
        return false;
    bool done = fill(file, error);
    // The mode comes only after filling, so the file stays 0600 while its bytes are written. fsync
    // puts those bytes on disk before the rename can show them under `target`.
    if (done && (::fchmod(file, mode) != 0 || ::fsync(file) != 0)) {
        *error = failedOn(target);
        done = false;
    }
    if (done) {
        done = (exclusive ? renameExclusive(handle_, encoded(part), into.handle_, encoded(target))
                          : ::renameat(handle_, encoded(part).constData(), into.handle_,
                                       encoded(target).constData()))
            == 0;
        // errno is read right after the failed rename, before any other call can change it.
        if (!done && exclusive && errno == EEXIST)
            *error = QStringLiteral("%1 stands already.").arg(target);
        else if (!done)
            *error =
                QStringLiteral("%1 cannot replace %2: %3").arg(part, target, lastSystemError());
        else
            part.clear();
    }
    // What the rename took is what stood at the part's name then: it must be the file filled.
    struct stat filled {};
    struct stat placed {};
    // Compares the descriptor that was filled with what now stands at `target`, by device and
    // inode.
    if (done
        && (::fstat(file, &filled) != 0
            || ::fstatat(into.handle_, encoded(target).constData(), &placed, AT_SYMLINK_NOFOLLOW)
                != 0
            || placed.st_dev != filled.st_dev || placed.st_ino != filled.st_ino)) {
        *error = QStringLiteral("%1 was exchanged for another file while it was put in place.")
                     .arg(target);
        done = false;
    }
    ::close(file);
    // A part still named, whether unfilled or not renamed, is removed, so no stray file stays
    // behind.
    if (!done) {
        if (!part.isEmpty())
            ::unlinkat(handle_, encoded(part).constData(), 0);
        return false;
    }
    // Flushing the target folder makes the rename itself last; place reports that flush's result.
    return into.flush(error);
}

bool FolderHandle::moveIn(const QString &path, const QString &name, mode_t mode,
                          QString *error) const
{
    // The permissions and the flush go to the file held open here, never to a name, so that
    // nothing put at `path` meanwhile is changed.
    const int file = openForReading(AT_FDCWD, path);
    struct stat opened {};
    if (file < 0 || ::fstat(file, &opened) != 0) {
        // lstat is used here only to word the refusal, never to decide what gets changed.
        struct stat standing {};
        const QString kind = ::lstat(encoded(path).constData(), &standing) == 0
            ? notAFileKind(standing.st_mode)
            : QString();
        *error = kind.isEmpty() ? failedOn(path) : notAFileRefusal(path, kind);
        if (file >= 0)
            ::close(file);
        return false;
    }
    // A file with another name is none the installer made: that name may be outside, and the
    // file must keep its permissions and stay where it is.
    if (opened.st_nlink != 1) {
        *error = hardLinkRefusal(path);
        ::close(file);
        return false;
    }
    // fchmod and fsync act on the open descriptor, not on the name.
    const bool flushed = ::fchmod(file, mode) == 0 && ::fsync(file) == 0;
    if (!flushed)
        *error =
            QStringLiteral("%1 cannot be written to the disk: %2").arg(path, lastSystemError());
    // The rename still goes by `path`, so the check after it is what ties the result to the
    // flushed file.
    const bool moved = flushed
        && ::renameat(AT_FDCWD, encoded(path).constData(), handle_, encoded(name).constData())
            == 0;
    if (flushed && !moved)
        *error = QStringLiteral("%1 cannot replace %2: %3").arg(path, name, lastSystemError());
    // What the rename took is what stood at `path` then: it must be the file flushed above.
    struct stat placed {};
    // Same device and inode at `name` as the file opened at the start, or the move counts as
    // failed.
    const bool same = moved
        && ::fstatat(handle_, encoded(name).constData(), &placed, AT_SYMLINK_NOFOLLOW) == 0
        && placed.st_dev == opened.st_dev && placed.st_ino == opened.st_ino;
    if (moved && !same)
        *error = QStringLiteral("%1 was exchanged for another file while it was put in place.")
                     .arg(path);
    ::close(file);
    return same && flush(error);
}

bool FolderHandle::placeCopy(int source, const FolderHandle &into, const QString &target,
                             QString *error, qint64 *length) const
{
    struct stat info {};
    // Refused before any part file is made. `07777` keeps the permission bits, setuid, setgid and
    // sticky included, and drops the file type.
    if (::fstat(source, &info) != 0 || !S_ISREG(info.st_mode)) {
        *error = QStringLiteral("%1 is no file").arg(target);
        return false;
    }
    return place(
        QLatin1String(CopyPartPrefix),
        [&](int file, QString *fillError) {
            struct stat copied {};
            // The source may have been read already; the copy has to start from its first byte.
            if (::lseek(source, 0, SEEK_SET) != 0) {
                *fillError = lastSystemError();
                return false;
            }
            if (!copyAll(source, file, fillError))
                return false;
            // The length is taken from the copy as written; -1 when that fstat fails.
            if (length)
                *length = ::fstat(file, &copied) == 0 ? qint64(copied.st_size) : -1;
            return true;
        },
        info.st_mode & 07777, into, target, error);
}

// Unlike place(), the copy is neither given a mode nor flushed here. It stays 0600 under its fresh
// name.
int FolderHandle::makeCopy(int source, const QString &prefix, QString *name,
                           QString *error) const
{
    struct stat info {};
    if (::fstat(source, &info) != 0 || !S_ISREG(info.st_mode)
        || ::lseek(source, 0, SEEK_SET) != 0) {
        *error = lastSystemError();
        return -1;
    }
    const int file = makeFile(prefix, name, error);
    if (file < 0)
        return -1;
    // On a failed copy, the file is closed and its name unlinked, so nothing partial stays.
    if (copyAll(source, file, error))
        return file;
    ::close(file);
    ::unlinkat(handle_, encoded(*name).constData(), 0);
    return -1;
}

// The part names begin with the target's name and a dot.
bool FolderHandle::placeBytes(const QByteArray &bytes, const FolderHandle &into,
                              const QString &target, QString *error, bool exclusive) const
{
    return place(
        target + QLatin1Char('.'),
        [&](int file, QString *fillError) {
            return writeAll(file, bytes.constData(), bytes.size(), fillError);
        },
        0600, into, target, error, exclusive);
}

bool FolderHandle::remove(const QString &name, QString *error) const
{
    // remove, empty and removeEmptied call one another, so a folder tree is cleared depth first.
    switch (kindAt(name)) {
    case Kind::Nothing:
        // Nothing standing already meets the promise that nothing stands afterwards.
        return true;
    case Kind::Folder: {
        const FolderHandle inner = folder(name);
        if (!inner.isOpen()) {
            *error = failedOn(name);
            return false;
        }
        return removeEmptied(name, inner, error);
    }
    case Kind::Link:
    case Kind::Other:
        // unlinkat removes the name itself: a link goes, what it leads to stays.
        if (::unlinkat(handle_, encoded(name).constData(), 0) != 0 && errno != ENOENT) {
            *error = failedOn(name);
            return false;
        }
        return true;
    }
    // Reached only for a Kind value outside the four cases.
    return false;
}

// The folder is checked only after emptying, so a folder put at `name` meanwhile is left alone.
// AT_REMOVEDIR still fails if something new appears inside.
bool FolderHandle::removeEmptied(const QString &name, const FolderHandle &inner,
                                 QString *error) const
{
    if (!inner.empty(error))
        return false;
    if (!holds(name, inner)) {
        *error = QStringLiteral("%1: another folder took its name").arg(name);
        return false;
    }
    if (::unlinkat(handle_, encoded(name).constData(), AT_REMOVEDIR) != 0) {
        *error = failedOn(name);
        return false;
    }
    return true;
}

// fdopendir takes over its descriptor, and closedir closes it, hence the dup.
std::optional<QStringList> FolderHandle::names() const
{
    // The listing reads through a handle of its own, which the listing closes.
    const int listed = handle_ >= 0 ? ::dup(handle_) : -1;
    DIR *listing = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!listing) {
        if (listed >= 0)
            ::close(listed);
        return std::nullopt;
    }
    ::rewinddir(listing);
    QStringList names;
    while (const dirent *entry = ::readdir(listing)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (name != QLatin1String(".") && name != QLatin1String(".."))
            names << name;
    }
    ::closedir(listing);
    return names;
}

// Stops at the first name that cannot be removed, leaving it and the rest in place.
bool FolderHandle::empty(QString *error) const
{
    const std::optional<QStringList> listed = names();
    if (!listed) {
        *error = failedOn(pathThroughHandle());
        return false;
    }
    for (const QString &name : *listed)
        if (!remove(name, error))
            return false;
    return true;
}

// A handle that is not open fails here too, with the text built from the current errno.
bool FolderHandle::flush(QString *error) const
{
    if (handle_ >= 0 && ::fsync(handle_) == 0)
        return true;
    *error = QStringLiteral("the folder cannot be written to the disk: %1").arg(lastSystemError());
    return false;
}

// The Linux /proc link for this descriptor, so a handle of 7 gives "/proc/self/fd/7".
QString FolderHandle::pathThroughHandle() const
{
    return QStringLiteral("/proc/self/fd/%1").arg(handle_);
}
