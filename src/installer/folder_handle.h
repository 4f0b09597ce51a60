// A folder of the installer's held open by a handle: what is read, made, renamed or removed in it
// happens in that very folder, whatever is put at its name meanwhile, and no link is followed.
#pragma once

#include "platform/system/file_identity.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <sys/types.h>

// A regular file as a rename keeps it: which file it is, and when its bytes were last written
// (in nanoseconds), so that a file made later at the number of a freed one is told apart.
struct PlacedFile {
    Platform::FileIdentity identity;
    qint64 modified = 0;
    bool operator==(const PlacedFile &) const = default;
};

// The open file `file` as placed; nullopt when the handle is not open.
[[nodiscard]] std::optional<PlacedFile> placedFileOf(int file);

class FolderHandle {
public:
    // What stands at a name in a folder, a link not followed.
    enum class Kind { Nothing, Folder, Link, Other };

    FolderHandle() = default;
    ~FolderHandle();
    FolderHandle(FolderHandle &&other) noexcept;
    FolderHandle &operator=(FolderHandle &&other) noexcept;
    FolderHandle(const FolderHandle &) = delete;
    FolderHandle &operator=(const FolderHandle &) = delete;

    // The folder at `path`, links on the way followed: the program folder as the user named it.
    // Not open when there is none.
    [[nodiscard]] static FolderHandle openPath(const QString &path);

    bool isOpen() const { return handle_ >= 0; }
    int handle() const { return handle_; }
    [[nodiscard]] std::optional<Platform::FileIdentity> identity() const;

    [[nodiscard]] Kind kindAt(const QString &name) const;
    // Whether `name` in this folder is, itself and not through a link, the folder `other` holds.
    [[nodiscard]] bool holds(const QString &name, const FolderHandle &other) const;

    // The folder `name` in this folder, opened only when it is a folder itself, not a link.
    [[nodiscard]] FolderHandle folder(const QString &name) const;
    // The folder `relative` below this one ("/" between its parts; empty: this folder itself),
    // each part opened as a folder itself: not open when a part is a link, no folder or missing.
    [[nodiscard]] FolderHandle below(const QString &relative) const;
    // Makes the folder `name`; false when anything stands there.
    [[nodiscard]] bool makeFolder(const QString &name) const;

    // Opens the regular file `name` for reading, never through a link and without waiting on a
    // pipe (openForReading); -1 when there is none.
    [[nodiscard]] int openFile(const QString &name) const;
    // openFile() of a file the installer made itself: -1 also when the file has another name
    // (a hard link), anywhere; *hardLink tells that case.
    [[nodiscard]] int openOwnFile(const QString &name, bool *hardLink) const;
    // The length of the regular file `name` itself (not of what a link there leads to); nullopt
    // when no regular file stands there.
    [[nodiscard]] std::optional<qint64> fileSize(const QString &name) const;
    // Makes a new file for writing, with the owner's permissions only, under a name no one can
    // predict that starts with `prefix`; -1 with the reason in *error. *name is its name.
    [[nodiscard]] int makeFile(const QString &prefix, QString *name, QString *error) const;

    // Fills a new file made here (makeFile) through `fill`, gives it `mode`, flushes it to the
    // disk and renames it to the name `target` in `into`, which it flushes. The target is then
    // the old file or the whole new one; on any failure the new file goes again. What stands at
    // `target` after the rename must be the very file filled, else it fails.
    // `exclusive`: the rename takes the name only where nothing stands there yet.
    using Fill = std::function<bool(int file, QString *error)>;
    [[nodiscard]] bool place(const QString &prefix, const Fill &fill, mode_t mode, const FolderHandle &into,
               const QString &target, QString *error, bool exclusive = false) const;
    // Gives the finished file at `path` the permissions `mode`, flushes it to the disk and renames
    // it to `name` here, then flushes this folder: `name` is the old file or the whole new one.
    // The file is opened first, never through a link, and only that very file is changed: a link
    // or anything else at `path` is refused with nothing changed, and so is a file with more than
    // one name (a hard link: another name may be outside); a file put at `path` between the open
    // and the rename is refused after it (what then stands at `name` is not the file).
    [[nodiscard]] bool moveIn(const QString &path, const QString &name, mode_t mode, QString *error) const;
    // place() of a copy of the open regular file `source`, with its permissions; *length (when
    // given) is the length of the copy written.
    [[nodiscard]] bool placeCopy(int source, const FolderHandle &into, const QString &target, QString *error,
                   qint64 *length = nullptr) const;
    // A new file made here (makeFile) that holds a copy of the open regular file `source`, open
    // for reading and writing (the caller closes it); -1 with the reason in *error, and no file
    // left, when it cannot be made whole.
    [[nodiscard]] int makeCopy(int source, const QString &prefix, QString *name, QString *error) const;
    // place() of `bytes`, readable by the owner only.
    [[nodiscard]] bool placeBytes(const QByteArray &bytes, const FolderHandle &into, const QString &target,
                    QString *error, bool exclusive = false) const;

    // Removes `name`: a file or a link itself, a folder with everything in it (links in it
    // removed, never followed). True when nothing stands there afterwards.
    [[nodiscard]] bool remove(const QString &name, QString *error) const;
    // Empties `inner` and removes it when it is still the folder `name` here.
    [[nodiscard]] bool removeEmptied(const QString &name, const FolderHandle &inner, QString *error) const;
    // The names in the folder ("." and ".." left out); nullopt when it cannot be listed.
    [[nodiscard]] std::optional<QStringList> names() const;
    // Removes everything in the folder; the folder stays.
    [[nodiscard]] bool empty(QString *error) const;
    // Flushes the folder's entries (names made, renamed or removed) to the disk.
    [[nodiscard]] bool flush(QString *error) const;

    // A path that leads to this folder through its handle, for calls that only take paths (the
    // cabinet reader, file copies): it keeps leading here when the folder's name is taken by
    // something else. Valid while the handle is open.
    QString pathThroughHandle() const;

private:
    explicit FolderHandle(int handle) : handle_(handle) {}

    int handle_ = -1;
};

// How the names of the part files placeCopy() makes begin.
inline constexpr char CopyPartPrefix[] = "part.";

// The system's reason for the last failed call.
QString lastSystemError();

// Opens the regular file `name` in the folder `folder` (AT_FDCWD: `name` is a path) for reading:
// only a regular file is opened at all, and that without waiting (a pipe put at its name in
// between is let go at once, never read). A link at `name` is followed only when `followLinks`.
// -1 when no regular file stands there.
[[nodiscard]] int openForReading(int folder, const QString &name, bool followLinks = false);

// What a file of the mode `mode` is, in words, when it is no regular file ("a link", "a folder",
// "a named pipe", "a socket", "a device"); empty for a regular file.
QString notAFileKind(mode_t mode);

// The refusal of `kind` (notAFileKind) where the installer expected a file, naming `shownAs`.
QString notAFileRefusal(const QString &shownAs, const QString &kind);

// Reads at most `limit` bytes and one more of the open file `file`, which it closes; nullopt when
// it cannot be read.
[[nodiscard]] std::optional<QByteArray> readUpTo(int file, qint64 limit);

// The refusal of a file with more than one name where the installer expected a file of its own
// or one it reads, naming `shownAs`.
QString hardLinkRefusal(const QString &shownAs);
