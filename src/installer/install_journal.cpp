/*
 * Writes the install journal as JSON and reads it back with checks, and builds the paths and
 * folder handles it lives under. The chain runs program folder, work folder, backup folder,
 * journal. openFolders holds each level open in turn, notInPlace later checks that the names still
 * lead to those handles, and write and read go only through the backup folder's handle. read
 * refuses a journal naming a target or new folder that is not a plain relative path, or a backup
 * whose name is neither empty nor up to six digits. digestBefore and openBackup use a Target's
 * recorded digest, falling back to its backup, to learn what stood before the install.
 */
#include "installer/install_journal.h"

#include "installer/install_marker.h"
#include "installer/own_paths.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <unistd.h>

namespace InstallJournal {

namespace {

// A journal holds a few dozen names; anything much larger is no journal of ours.
constexpr qint64 LargestJournal = 1 << 20;

// A path inside the program folder: relative, with no empty, "." or ".." part.
bool isInside(const QString &relative)
{
    // Accepts "bin/app.dll" but refuses "/etc/x", "bin\\app", and anything with an empty part such
    // as "bin//app" or "bin/", or with a "." or ".." part such as "./a" or "a/../b".
    if (relative.isEmpty() || relative.startsWith(QLatin1Char('/'))
        || relative.contains(QLatin1Char('\\')))
        return false;
    for (const QString &part : relative.split(QLatin1Char('/')))
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    return true;
}

bool isBackupName(const QString &name)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,6}$"));
    // Empty means the target was new and has no backup. "7" and "123456" pass; "1234567", "a1" and
    // "../x" fail.
    return name.isEmpty() || digits.match(name).hasMatch();
}

} // namespace

QString identityText(const Platform::FileIdentity &identity)
{
    return QStringLiteral("%1:%2").arg(identity.device).arg(identity.inode);
}

std::optional<Platform::FileIdentity> identityOf(const QString &text)
{
    // "2049:131" gives device 2049 and inode 131. "2049" has one part, so neither flag is set and
    // the result is nullopt; "x:131" fails on the device parse.
    const QStringList parts = text.split(QLatin1Char(':'));
    bool deviceOk = false;
    bool inodeOk = false;
    Platform::FileIdentity identity;
    if (parts.size() == 2) {
        identity.device = parts[0].toULongLong(&deviceOk);
        identity.inode = parts[1].toULongLong(&inodeOk);
    }
    if (!deviceOk || !inodeOk)
        return std::nullopt;
    return identity;
}

QString placedText(const PlacedFile &placed)
{
    return QStringLiteral("%1:%2").arg(identityText(placed.identity)).arg(placed.modified);
}

std::optional<PlacedFile> placedOf(const QString &text)
{
    // The split is at the last colon, because the identity holds one colon itself: "2049:131:1700"
    // gives identity "2049:131" and modified 1700. Text with no colon, including the empty text of
    // an absent "placed", has last −1 and ends in nullopt at the check below.
    const qsizetype last = text.lastIndexOf(QLatin1Char(':'));
    bool modifiedOk = false;
    const qint64 modified = text.mid(last + 1).toLongLong(&modifiedOk);
    const std::optional<Platform::FileIdentity> identity = identityOf(text.left(last));
    if (last < 0 || !modifiedOk || !identity)
        return std::nullopt;
    return PlacedFile{*identity, modified};
}

QString workFolder(const QString &programFolder)
{
    return programFolder + QLatin1Char('/') + QLatin1String(WorkFolder);
}

QString backupFolder(const QString &programFolder)
{
    return workFolder(programFolder) + QLatin1Char('/') + QLatin1String(BackupFolder);
}

QString path(const QString &programFolder)
{
    return backupFolder(programFolder) + QLatin1Char('/') + QLatin1String(FileName);
}

Found look(const QString &programFolder)
{
    // The order of checks matters: nothing at the name gives None with no reason, anything but a
    // regular file gives Refused, and only then is the file read.
    Found found;
    const FolderHandle backups = FolderHandle::openPath(programFolder)
                                     .below(QLatin1String(WorkFolder) + QLatin1Char('/')
                                            + QLatin1String(BackupFolder));
    const QLatin1String name(FileName);
    const QString shown = path(programFolder);
    if (backups.kindAt(name) == FolderHandle::Kind::Nothing)
        return found;
    if (const QString other = OwnPaths::notAFile(backups, name); !other.isEmpty()) {
        found.kind = Found::Kind::Refused;
        found.reason = QStringLiteral("%1 is %2, not the installer's journal.").arg(shown, other);
        return found;
    }
    const std::optional<Journal> journal = read(backups, shown, &found.reason);
    // Damaged covers both a file that cannot be read and content that fails the checks; read has
    // already put the reason into found.reason.
    found.kind = journal ? Found::Kind::Read : Found::Kind::Damaged;
    if (journal)
        found.journal = *journal;
    return found;
}

bool exists(const QString &programFolder)
{
    // The work folder and the backup folder are opened as folders themselves: a journal that
    // only a link at either name leads to was not written by the installer.
    const FolderHandle backups = FolderHandle::openPath(programFolder)
                                     .below(QLatin1String(WorkFolder) + QLatin1Char('/')
                                            + QLatin1String(BackupFolder));
    return standsIn(backups);
}

std::optional<Folders> openFolders(const QString &programFolder, QString *error)
{
    Folders folders;
    // Each level is opened below the previous one, and the first failure returns nullopt. For the
    // work and backup folders, ownFolder writes the error text.
    folders.root = FolderHandle::openPath(programFolder);
    if (!folders.root.isOpen()) {
        *error = QStringLiteral("%1 cannot be opened: %2").arg(programFolder, lastSystemError());
        return std::nullopt;
    }
    folders.work = OwnPaths::ownFolder(folders.root, QLatin1String(WorkFolder),
                                       workFolder(programFolder), error);
    if (!folders.work.isOpen())
        return std::nullopt;
    folders.backups = OwnPaths::ownFolder(folders.work, QLatin1String(BackupFolder),
                                          backupFolder(programFolder), error);
    if (!folders.backups.isOpen())
        return std::nullopt;
    return folders;
}

QString notInPlace(const Folders &folders, const QString &programFolder)
{
    // The work folder is checked first. If its name no longer leads to the held handle, the backup
    // folder below it is not looked at.
    if (!folders.root.holds(QLatin1String(WorkFolder), folders.work))
        return OwnPaths::takenFolder(folders.root, QLatin1String(WorkFolder),
                                     workFolder(programFolder));
    // A backup folder not yet opened is skipped, so Folders with only root and work open can still
    // be checked.
    if (folders.backups.isOpen()
        && !folders.work.holds(QLatin1String(BackupFolder), folders.backups))
        return OwnPaths::takenFolder(folders.work, QLatin1String(BackupFolder),
                                     backupFolder(programFolder));
    return {};
}

bool write(const FolderHandle &backups, const QString &shownAs, const Journal &journal,
           QString *error)
{
    QJsonArray targets;
    for (const Target &target : journal.targets) {
        QJsonObject entry{{QStringLiteral("file"), target.relative},
                          {QStringLiteral("backup"), target.backup}};
        // Optional fields are left out when unknown, and read turns each absence back into the
        // same value. A missing "new" becomes an empty array, a missing "placed" becomes nullopt
        // through placedOf(""), and a missing "before" is not a string, so it becomes nullopt. A
        // known but empty "before" is written as "", so it comes back as an empty digest, not
        // nullopt.
        if (!target.brought.isEmpty())
            entry.insert(QStringLiteral("new"), QString::fromLatin1(target.brought));
        if (target.placed)
            entry.insert(QStringLiteral("placed"), placedText(*target.placed));
        if (target.before)
            entry.insert(QStringLiteral("before"), QString::fromLatin1(*target.before));
        targets.append(entry);
    }
    const QByteArray text =
        QJsonDocument(QJsonObject{{QStringLiteral("install"), journal.install},
                                  {QStringLiteral("targets"), targets},
                                  {QStringLiteral("newFolders"),
                                   QJsonArray::fromStringList(journal.newFolders)}})
            .toJson();
    QString reason;
    if (backups.placeBytes(text, backups, QLatin1String(FileName), &reason))
        return true;
    *error = QStringLiteral("%1: %2").arg(shownAs, reason);
    return false;
}

bool write(const QString &programFolder, const Journal &journal, QString *error)
{
    const std::optional<Folders> folders = openFolders(programFolder, error);
    // When the folders cannot be opened, openFolders has already set *error and nothing is
    // written.
    return folders && write(folders->backups, path(programFolder), journal, error);
}

bool standsIn(const FolderHandle &backups)
{
    return backups.kindAt(QLatin1String(FileName)) != FolderHandle::Kind::Nothing;
}

std::optional<QByteArray> digestBefore(const FolderHandle &backups, const Target &target)
{
    // A digest recorded in the journal is preferred over reading the backup, which journals older
    // than that field need.
    if (target.before)
        return target.before;
    // An empty backup name marks a new file, so the empty digest means nothing stood there before.
    if (target.backup.isEmpty())
        return QByteArray();
    bool hardLink = false;
    const int backup = backups.openOwnFile(target.backup, &hardLink);
    if (backup < 0)
        return std::nullopt;
    const std::optional<QByteArray> digest = InstallMarker::digestOf(backup);
    ::close(backup);
    return digest;
}

int openBackup(const FolderHandle &backups, const QString &programFolder, const Target &target,
               QString *fault)
{
    const QString shown = backupFolder(programFolder) + QLatin1Char('/') + target.backup;
    // A backup with another name is none the installer made.
    bool hardLink = false;
    const int backup = backups.openOwnFile(target.backup, &hardLink);
    if (backup < 0) {
        // The reasons are tried in a fixed order: a second name (hard link), then a non-file at
        // the name, then nothing there at all, else a generic read failure.
        const QString kind = OwnPaths::notAFile(backups, target.backup);
        *fault = hardLink ? hardLinkRefusal(shown)
            : !kind.isEmpty()
            ? notAFileRefusal(QStringLiteral("its backup ") + shown, kind)
            : backups.kindAt(target.backup) == FolderHandle::Kind::Nothing
            ? QStringLiteral("its backup %1 is missing").arg(shown)
            : QStringLiteral("its backup %1 cannot be read").arg(shown);
        return -1;
    }
    // Journals without a recorded "before" digest open the backup without this check.
    if (target.before) {
        const std::optional<QByteArray> digest = InstallMarker::digestOf(backup);
        // When the digest differs or cannot be taken, the descriptor is closed here, so a −1
        // return never leaves an open file for the caller.
        if (!digest || *digest != *target.before) {
            *fault = digest ? QStringLiteral("its backup %1 holds other bytes than the file had "
                                             "before the installation")
                                  .arg(shown)
                            : QStringLiteral("its backup %1 cannot be read").arg(shown);
            ::close(backup);
            return -1;
        }
    }
    return backup;
}

std::optional<Journal> read(const FolderHandle &backups, const QString &shownAs, QString *error)
{
    // Read through no link: a journal planted elsewhere could name any file to put back.
    // Nor through another name: a journal with one is none the installer wrote.
    bool hardLink = false;
    // A failed open gives a negative descriptor, and the error below then distinguishes a
    // hard-linked journal from one that cannot be read.
    const int file = backups.openOwnFile(QLatin1String(FileName), &hardLink);
    const std::optional<QByteArray> bytes =
        file >= 0 ? readUpTo(file, LargestJournal) : std::nullopt;
    if (!bytes || bytes->size() > LargestJournal) {
        *error = hardLink ? hardLinkRefusal(shownAs)
                          : QStringLiteral("%1 cannot be read.").arg(shownAs);
        return std::nullopt;
    }
    QJsonParseError parsed;
    const QJsonObject root = QJsonDocument::fromJson(*bytes, &parsed).object();
    Journal journal;
    journal.install = root.value(QStringLiteral("install")).toString();
    // A parse error makes the document's object empty, so the loops below add nothing and the
    // journal is reported damaged.
    bool sound = parsed.error == QJsonParseError::NoError;
    for (const QJsonValue &value : root.value(QStringLiteral("targets")).toArray()) {
        const QJsonObject target = value.toObject();
        const QJsonValue before = target.value(QStringLiteral("before"));
        journal.targets.push_back(
            {target.value(QStringLiteral("file")).toString(),
             target.value(QStringLiteral("backup")).toString(),
             target.value(QStringLiteral("new")).toString().toLatin1(),
             placedOf(target.value(QStringLiteral("placed")).toString()),
             before.isString() ? std::optional(before.toString().toLatin1()) : std::nullopt});
        // One bad target or new folder marks the whole journal damaged; no partly valid journal is
        // returned.
        sound = sound && isInside(journal.targets.back().relative)
            && isBackupName(journal.targets.back().backup);
    }
    for (const QJsonValue &value : root.value(QStringLiteral("newFolders")).toArray()) {
        journal.newFolders << value.toString();
        sound = sound && isInside(journal.newFolders.last());
    }
    if (!sound) {
        *error = QStringLiteral("%1 is damaged.").arg(shownAs);
        return std::nullopt;
    }
    return journal;
}

} // namespace InstallJournal
