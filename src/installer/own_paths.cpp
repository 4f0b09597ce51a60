/*
 * Checks, before the installer empties, fills or writes anything, that what stands at a name is a
 * real folder or a regular file of its own, without following a link. Checks against a held-open
 * FolderHandle use fstatat on its handle with AT_SYMLINK_NOFOLLOW, so they see the entry in that
 * folder itself. Checks against a plain path use lstat. Each refusal is text for the user naming
 * the shown path, and is empty when nothing is wrong, so callers test it with isEmpty.
 */
#include "installer/own_paths.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace OwnPaths {

namespace {

// lstat reports a link as itself, so a link leading nowhere still counts as standing there. Any
// failure, a missing path included, gives false.
bool status(const QString &path, struct stat *info)
{
    return ::lstat(QFile::encodeName(path).constData(), info) == 0;
}

// The refusal of what stands where a folder is expected, `kind` in words (empty: a file).
QString notAFolder(const QString &shownAs, const QString &kind)
{
    return QStringLiteral("%1 is %2, not a folder: remove it and try again.")
        .arg(shownAs, kind.isEmpty() ? QStringLiteral("a file") : kind);
}

} // namespace

QString folderOf(const QString &relative)
{
    // lastIndexOf gives -1 when there is no '/', and qMax turns that into an empty result; for
    // "a/b/c" the index is 3, giving "a/b".
    return relative.left(qMax<qsizetype>(0, relative.lastIndexOf(QLatin1Char('/'))));
}

QString fileNameOf(const QString &relative)
{
    // Without a '/', -1 + 1 is 0 and the whole name is kept; for "a/b/c", mid(4) gives "c".
    return relative.mid(relative.lastIndexOf(QLatin1Char('/')) + 1);
}

QString linkRefusal(const QString &shownAs)
{
    return QStringLiteral("%1 is a link. The installer writes through no link: remove it and try "
                          "again.")
        .arg(shownAs);
}

FolderHandle ownFolder(const FolderHandle &parent, const QString &name, const QString &shownAs,
                       QString *error)
{
    FolderHandle opened = parent.folder(name);
    if (opened.isOpen())
        return opened;
    // The reason is taken at once after the failed open, before the checks below run.
    const QString reason = lastSystemError();
    switch (parent.kindAt(name)) {
    case FolderHandle::Kind::Nothing:
        *error = QStringLiteral("%1 is missing.").arg(shownAs);
        break;
    case FolderHandle::Kind::Link:
        *error = linkRefusal(shownAs);
        break;
    case FolderHandle::Kind::Other:
        *error = notAFolder(shownAs, notAFile(parent, name));
        break;
    // Here it is a real folder that still would not open, so only the system's reason can say why.
    case FolderHandle::Kind::Folder:
        *error = QStringLiteral("%1 cannot be opened: %2").arg(shownAs, reason);
        break;
    }
    return {};
}

QString notAFile(const FolderHandle &folder, const QString &name)
{
    struct stat info {};
    // A folder that is not open, or a failed fstatat such as nothing at the name, gives empty,
    // just as a regular file does.
    if (!folder.isOpen()
        || ::fstatat(folder.handle(), QFile::encodeName(name).constData(), &info,
                     AT_SYMLINK_NOFOLLOW)
            != 0)
        return {};
    return notAFileKind(info.st_mode);
}

bool hasOtherNames(const FolderHandle &folder, const QString &name)
{
    struct stat info {};
    return folder.isOpen()
        && ::fstatat(folder.handle(), QFile::encodeName(name).constData(), &info,
                     AT_SYMLINK_NOFOLLOW)
        == 0
        && S_ISREG(info.st_mode) && info.st_nlink > 1;
}

QString notOwnFile(const FolderHandle &folder, const QString &name, const QString &shownAs)
{
    if (folder.kindAt(name) == FolderHandle::Kind::Link)
        return linkRefusal(shownAs);
    if (hasOtherNames(folder, name))
        return hardLinkRefusal(shownAs);
    if (const QString kind = notAFile(folder, name); !kind.isEmpty())
        return notAFileRefusal(shownAs, kind);
    return {};
}

bool isOwnPart(const FolderHandle &folder, const QString &name, const QString &prefix)
{
    // The prefix is escaped so that its characters match literally; the stat runs only once the
    // name fits the pattern.
    const QRegularExpression part(
        QStringLiteral("^%1[A-Za-z0-9]{6}$").arg(QRegularExpression::escape(prefix)));
    struct stat info {};
    return part.match(name).hasMatch() && folder.isOpen()
        && ::fstatat(folder.handle(), QFile::encodeName(name).constData(), &info,
                     AT_SYMLINK_NOFOLLOW)
        == 0
        && S_ISREG(info.st_mode) && info.st_nlink == 1 && info.st_uid == ::geteuid();
}

bool standsThere(const QString &path)
{
    struct stat info {};
    return status(path, &info);
}

bool isLink(const QString &path)
{
    struct stat info {};
    return status(path, &info) && S_ISLNK(info.st_mode);
}

QString folderRefusal(const QString &path, const QString &shownAs)
{
    struct stat info {};
    // lstat sees a link to a folder as a link, so it is refused rather than passed as a folder.
    if (!status(path, &info) || S_ISDIR(info.st_mode))
        return {};
    if (S_ISLNK(info.st_mode))
        return linkRefusal(shownAs);
    return notAFolder(shownAs, notAFileKind(info.st_mode));
}

QString takenFolder(const FolderHandle &parent, const QString &name, const QString &shownAs)
{
    // Taken while the installer worked: whatever the user does next, the installer touches
    // nothing through it.
    if (parent.kindAt(name) == FolderHandle::Kind::Link)
        return QStringLiteral("%1 is a link. The installer follows no link: it leaves what the "
                              "link leads to as it is.")
            .arg(shownAs);
    return QStringLiteral("%1 is no longer the folder the installer made: it leaves it as it is.")
        .arg(shownAs);
}

QString linkOnTheWay(const QString &root, const QString &relative)
{
    // SkipEmptyParts makes "a//b" walk as "a/b".
    const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString path = root;
    QString shown;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        path += QLatin1Char('/') + parts[i];
        shown += (shown.isEmpty() ? QString() : QStringLiteral("/")) + parts[i];
        // Every part but the last may be missing or a real folder. The last may be anything but a
        // link. For "x/y/f", root/x and root/x/y go through folderRefusal, and root/x/y/f through
        // isLink. A missing folder part passes, and the parts below it are then missing too.
        if (i + 1 < parts.size()) {
            const QString refused = folderRefusal(path, shown);
            if (!refused.isEmpty())
                return refused;
            continue;
        }
        if (isLink(path))
            return linkRefusal(shown);
    }
    return {};
}

} // namespace OwnPaths
