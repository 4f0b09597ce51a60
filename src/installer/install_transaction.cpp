#include "installer/install_transaction.h"

#include "installer/cab_lumavex.h"
#include "installer/earlier_install.h"
#include "installer/install_journal.h"
#include "installer/own_paths.h"
#include "installer/work_folder.h"
#include "installer/work_record.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <tuple>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file the install adds is readable by all, as the program's other files are.
constexpr mode_t newFileMode = 0644;

using OwnPaths::fileNameOf;
using OwnPaths::folderOf;

// The folders on the way to the file `relative`, from the top: "a", "a/b" for "a/b/c".
QStringList foldersOnTheWay(const QString &relative)
{
    QStringList folders;
    QString folder;
    for (const QString &part : folderOf(relative).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        folder += (folder.isEmpty() ? QString() : QStringLiteral("/")) + part;
        folders << folder;
    }
    return folders;
}

// Opens the regular file at `path` for reading, never through a link at its name nor waiting on
// a pipe; -1 when it cannot.
int openWithoutLink(const QString &path)
{
    return openForReading(AT_FDCWD, path);
}

const QLatin1String workName(InstallJournal::WorkFolder);
const QLatin1String backupName(InstallJournal::BackupFolder);
const QLatin1String journalName(InstallJournal::FileName);

} // namespace

bool InstallTransaction::allowed(const StepHook &hook, const QString &change, QString *error)
{
    if (!hook || hook(change, error))
        return true;
    if (error->isEmpty())
        *error = change + QStringLiteral(": stopped");
    return false;
}

InstallTransaction::InstallTransaction(QString installFolder, StepHook hook)
    : installFolder_(QDir::cleanPath(std::move(installFolder))), hook_(std::move(hook))
{
}

InstallTransaction::~InstallTransaction()
{
    if (open_) {
        QString ignored;
        // Nobody is left to tell; the journal makes the next start put back what this could not.
        std::ignore = rollback(&ignored);
    }
}

bool InstallTransaction::step(const QString &change, QString *error) const
{
    return allowed(hook_, change, error);
}

void InstallTransaction::note(const QString &relative, const FolderHandle *ready,
                              const QString &readyName)
{
    for (const Noted &noted : noted_)
        if (noted.relative == relative)
            return;
    noted_.push_back({relative, {}, newFileMode, ready, readyName});
}

bool InstallTransaction::begin(QString *file, QString *error)
{
    // An install's state on disk comes in this order, and goes in the reverse order (commit(),
    // putBackFrom()): the backups, the marker that names the install, the journal that names
    // the backups. A kill between any two steps leaves what the next start reads right: before
    // the journal every file is as before, and a journal whose install no marker names is put
    // back only where the files show it.
    InstallJournal::Journal journal;
    if (!checkNoted(file, error) || !makeBackupFolder(error) || !keepBackups(file, &journal, error))
        return false;
    file->clear();
    return writeMarker(error) && writeJournal(journal, error);
}

bool InstallTransaction::checkNoted(QString *file, QString *error)
{
    // Every file is checked before the first backup: a refused one stops the install at once.
    for (Noted &noted : noted_) {
        *file = noted.relative;
        const QFileInfo info(installFolder_ + QLatin1Char('/') + noted.relative);
        *error = OwnPaths::linkOnTheWay(installFolder_, noted.relative);
        struct stat status {};
        const bool stands = ::lstat(QFile::encodeName(info.filePath()).constData(), &status) == 0;
        // Only a regular file is replaced: a pipe, a folder or a device stays as it is, named.
        if (error->isEmpty() && stands && !S_ISREG(status.st_mode))
            *error = notAFileRefusal(noted.relative, notAFileKind(status.st_mode));
        // A file with another name would be cut from it by the rename, and the new file given
        // the mode of a file that may be someone else's, outside: it stays as it is.
        if (error->isEmpty() && stands && status.st_nlink > 1)
            *error = hardLinkRefusal(noted.relative);
        // A file marked read-only stays as it is, also for a user whom the system would let
        // write.
        if (error->isEmpty() && stands
            && (!info.isWritable() || !(info.permissions() & QFile::WriteOwner)))
            *error = QStringLiteral("%1: Access is denied.").arg(noted.relative);
        if (!error->isEmpty())
            return false;
        if (stands)
            noted.mode = status.st_mode & 0777;
    }
    file->clear();
    return true;
}

bool InstallTransaction::makeBackupFolder(QString *error)
{
    const QString backups = InstallJournal::backupFolder(installFolder_);
    folders_.root = FolderHandle::openPath(installFolder_);
    folders_.work = OwnPaths::ownFolder(folders_.root, workName,
                                        InstallJournal::workFolder(installFolder_), error);
    if (!folders_.work.isOpen() || !step(QStringLiteral("make the backup folder"), error))
        return false;
    // After each step the folders must still be those opened here, at their names: what is
    // written goes nowhere else.
    *error = InstallJournal::notInPlace(folders_, installFolder_);
    if (!error->isEmpty())
        return false;
    if (!folders_.work.makeFolder(backupName)
        || !(folders_.backups = folders_.work.folder(backupName)).isOpen()) {
        *error = QStringLiteral("%1: the folder cannot be created: %2").arg(backups, lastSystemError());
        return false;
    }
    // A kill here leaves the backup folder made and not yet recorded: empty, which the next
    // start removes as the installer's own.
    if (!step(QStringLiteral("note the backup folder"), error))
        return false;
    if (!WorkRecord::noteFolder(folders_.work, backupName, folders_.backups, error)) {
        *error = QStringLiteral("%1: %2").arg(InstallJournal::workFolder(installFolder_), *error);
        return false;
    }
    return true;
}

bool InstallTransaction::keepBackups(QString *file, InstallJournal::Journal *journal,
                                     QString *error)
{
    // The marker names each file with a digest of it as it was and of the file made ready for
    // it: a later start tells which files stand new without the work folder.
    marker_ = InstallMarker::Marker{InstallMarker::newInstall(), false, {}};
    journal->install = marker_.install;
    for (size_t i = 0; i < noted_.size(); ++i) {
        Noted &noted = noted_[i];
        InstallMarker::File entry{noted.relative, {}, {}};
        std::optional<PlacedFile> placed;
        if (noted.ready) {
            *file = noted.relative;
            bool hardLink = false;
            const int ready = noted.ready->openOwnFile(noted.readyName, &hardLink);
            const std::optional<QByteArray> digest =
                ready >= 0 ? InstallMarker::digestOf(ready) : std::nullopt;
            const QString reason = lastSystemError();
            placed = placedFileOf(ready);
            if (ready >= 0)
                ::close(ready);
            if (!digest) {
                // What stands there is named, by the path the user knows once shown.
                const QString shown =
                    noted.ready->pathThroughHandle() + QLatin1Char('/') + noted.readyName;
                *error = OwnPaths::notOwnFile(*noted.ready, noted.readyName, shown);
                if (error->isEmpty() && noted.ready->kindAt(noted.readyName)
                        == FolderHandle::Kind::Nothing)
                    *error = QStringLiteral("%1 is missing.").arg(shown);
                if (error->isEmpty())
                    *error = QStringLiteral("%1: %2").arg(shown, reason);
                return false;
            }
            entry.brought = *digest;
        }
        const QString target = installFolder_ + QLatin1Char('/') + noted.relative;
        if (OwnPaths::standsThere(target)) {
            *file = noted.relative;
            noted.backup = QString::number(i);
            if (!step(QStringLiteral("back up ") + noted.relative, error))
                return false;
            *error = InstallJournal::notInPlace(folders_, installFolder_);
            if (!error->isEmpty())
                return false;
            const int source = openWithoutLink(target);
            if (source < 0) {
                *error = QStringLiteral("%1: %2").arg(noted.relative, lastSystemError());
                return false;
            }
            const std::optional<QByteArray> before = InstallMarker::digestOf(source);
            const bool kept = before
                && folders_.backups.placeCopy(source, folders_.backups, noted.backup, error);
            ::close(source);
            if (!before)
                *error = QStringLiteral("%1: %2").arg(noted.relative, lastSystemError());
            if (!kept)
                return false;
            entry.before = *before;
        }
        marker_.files.push_back(entry);
        journal->targets.push_back({noted.relative, noted.backup, entry.brought, placed});
        // The folders the file needs and the program folder lacks are made, and removed again
        // when the install is put back.
        for (const QString &folder : foldersOnTheWay(noted.relative))
            if (!OwnPaths::standsThere(installFolder_ + QLatin1Char('/') + folder)
                && !newFolders_.contains(folder))
                newFolders_ << folder;
    }
    journal->newFolders = newFolders_;
    return true;
}

bool InstallTransaction::writeMarker(QString *error)
{
    if (!step(QStringLiteral("write the marker"), error)
        || !InstallMarker::write(folders_.root, installFolder_, marker_, true, error))
        return false;
    markerWritten_ = true;
    return true;
}

bool InstallTransaction::finishMarker(QString *error)
{
    // From here no start puts the journal back, whatever becomes of it, and none reports the
    // install as interrupted.
    InstallMarker::Marker finished = marker_;
    finished.finished = true;
    return step(QStringLiteral("finish the install"), error)
        && InstallMarker::write(folders_.root, installFolder_, finished, false, error);
}

bool InstallTransaction::removeMarker(const FolderHandle &root, const QString &programFolder,
                                      const QString &install, const StepHook &hook)
{
    QString ignored;
    return allowed(hook, QStringLiteral("remove the marker"), &ignored)
        && InstallMarker::remove(root, programFolder, install, &ignored);
}

bool InstallTransaction::writeJournal(const InstallJournal::Journal &journal, QString *error)
{
    if (!step(QStringLiteral("write the journal"), error))
        return false;
    *error = InstallJournal::notInPlace(folders_, installFolder_);
    if (!error->isEmpty())
        return false;
    const bool written = InstallJournal::write(
        folders_.backups, InstallJournal::path(installFolder_), journal, error);
    // A journal renamed into place whose folder could not be flushed still counts.
    begun_ = InstallJournal::standsIn(folders_.backups);
    return written;
}

bool InstallTransaction::removeJournal(const InstallJournal::Folders &folders,
                                       const QString &programFolder, const StepHook &hook,
                                       QString *error)
{
    if (!allowed(hook, QStringLiteral("remove the journal"), error))
        return false;
    // A backup folder taken from its place is refused: the journal in it is not the installer's
    // to remove any more.
    *error = InstallJournal::notInPlace(folders, programFolder);
    if (!error->isEmpty())
        return false;
    if (::unlinkat(folders.backups.handle(), journalName.data(), 0) != 0) {
        *error = QStringLiteral("%1 cannot be removed.").arg(InstallJournal::path(programFolder));
        return false;
    }
    return folders.backups.flush(error);
}

bool InstallTransaction::makeFolders(const QString &relative, QString *error)
{
    for (const QString &folder : foldersOnTheWay(relative)) {
        const QString path = installFolder_ + QLatin1Char('/') + folder;
        if (OwnPaths::standsThere(path) || !newFolders_.contains(folder))
            continue;
        if (!step(QStringLiteral("make the folder ") + folder, error))
            return false;
        // Made in its parent held open; whatever was put at its name meanwhile stays as it is.
        const FolderHandle parent = folders_.root.below(folderOf(folder));
        if (!parent.makeFolder(fileNameOf(folder))) {
            *error = OwnPaths::linkOnTheWay(installFolder_, folder + QStringLiteral("/x"));
            if (error->isEmpty())
                *error = QStringLiteral("%1: the folder cannot be created").arg(folder);
            return false;
        }
        if (!parent.flush(error))
            return false;
    }
    return true;
}

bool InstallTransaction::replace(const QString &staged, const QString &relative, QString *error)
{
    const auto noted = std::find_if(noted_.begin(), noted_.end(),
                                    [&](const Noted &n) { return n.relative == relative; });
    if (!begun_ || noted == noted_.end()) {
        *error = QStringLiteral("%1: not noted before the install began").arg(relative);
        return false;
    }
    if (!makeFolders(relative, error))
        return false;
    *error = OwnPaths::linkOnTheWay(installFolder_, relative);
    if (!error->isEmpty() || !step(QStringLiteral("replace ") + relative, error))
        return false;
    // The file goes into its folder as held open now, so a link put on its way after the check
    // leads it nowhere else.
    const FolderHandle into = folders_.root.below(folderOf(relative));
    if (!into.isOpen()) {
        *error = OwnPaths::linkOnTheWay(installFolder_, relative);
        if (error->isEmpty())
            *error = QStringLiteral("%1: its folder cannot be opened").arg(relative);
        return false;
    }
    if (into.moveIn(staged, fileNameOf(relative), noted->mode, error))
        return true;
    // A link put in place of the file made ready is left as it is, and what it leads to too.
    if (OwnPaths::isLink(staged))
        *error = OwnPaths::linkRefusal(staged);
    // Paths inside the program folder are named from it: the reason fits the window.
    error->replace(installFolder_ + QLatin1Char('/'), QString());
    return false;
}

bool InstallTransaction::rollback(QString *error)
{
    open_ = false;
    if (!begun_) {
        // No file was replaced: the marker stands for nothing. (One that stays is cleared by the
        // next start, which finds every file as it names it before.)
        if (markerWritten_)
            std::ignore = removeMarker(folders_.root, installFolder_, marker_.install, hook_);
        return true;
    }
    *error = InstallJournal::notInPlace(folders_, installFolder_);
    return error->isEmpty() && putBackFrom(installFolder_, folders_, hook_, error);
}

InstallTransaction::Commit InstallTransaction::commit(QString *error)
{
    open_ = false;
    if (!begun_)
        return Commit::Done;
    if (!finishMarker(error))
        return Commit::Failed;
    // The journal, the backups and the marker are only in the way now: what is not removed here
    // the next start clears. A work folder or backup folder taken from its place keeps the
    // journal, which is no longer the installer's to remove or read: every new file is in place
    // by now.
    QString notRemoved;
    if (!removeJournal(folders_, installFolder_, hook_, &notRemoved)) {
        *error = InstallJournal::notInPlace(folders_, installFolder_);
        return error->isEmpty() ? Commit::Done : Commit::FolderTaken;
    }
    std::ignore = removeMarker(folders_.root, installFolder_, marker_.install, hook_);
    return Commit::Done;
}

bool InstallTransaction::removeBackups(QString *refusal)
{
    // From here the install is whole; the backups are only in the way, and a removal that fails
    // is left to the next start.
    QString ignored;
    if (!begun_ || !step(QStringLiteral("remove the backups"), &ignored))
        return true;
    *refusal = InstallJournal::notInPlace(folders_, installFolder_);
    if (!refusal->isEmpty())
        return false;
    // The backups are moved already; an emptied folder that stays is removed at the next start.
    std::ignore = folders_.work.removeEmptied(backupName, folders_.backups, &ignored);
    return true;
}

InstallTransaction::Earlier InstallTransaction::putBack(const QString &installFolder,
                                                        const StepHook &hook, QString *error)
{
    const QString root = QDir::cleanPath(installFolder);
    InstallMarker::removeLeftOverParts(FolderHandle::openPath(root));
    const EarlierInstall::Assessment earlier = EarlierInstall::assess(root);
    switch (earlier.found) {
    case EarlierInstall::Found::Nothing:
        WorkFolder::removeLeftOver(root, hook);
        return Earlier::None;
    case EarlierInstall::Found::LeftOver:
        clear(root, earlier.install, hook);
        return Earlier::None;
    case EarlierInstall::Found::Told:
        *error = earlier.text;
        return Earlier::Told;
    case EarlierInstall::Found::ToPutBack:
        break;
    }
    const std::optional<InstallJournal::Folders> folders = InstallJournal::openFolders(root, error);
    if (!folders || !putBackFrom(root, *folders, hook, error))
        return Earlier::Failed;
    // An install that had replaced no file yet changed nothing that was put back: only what it
    // left was cleared.
    return earlier.asBefore ? Earlier::None : Earlier::PutBack;
}

void InstallTransaction::clear(const QString &root, const QString &install,
                               const StepHook &hook)
{
    QString ignored;
    // The journal goes only when it is that install's: another one is told, and left.
    const InstallJournal::Found journal = InstallJournal::look(root);
    if (journal.kind != InstallJournal::Found::Kind::None) {
        const std::optional<InstallJournal::Folders> folders =
            InstallJournal::openFolders(root, &ignored);
        if (journal.kind != InstallJournal::Found::Kind::Read
            || journal.journal.install != install || !folders
            || !removeJournal(*folders, root, hook, &ignored))
            return;
        std::ignore = folders->work.removeEmptied(backupName, folders->backups, &ignored);
    }
    if (!removeMarker(FolderHandle::openPath(root), root, install, hook))
        return;
    WorkFolder::removeLeftOver(root, hook);
}

bool InstallTransaction::putBackFrom(const QString &root, const InstallJournal::Folders &folders,
                                     const StepHook &hook, QString *error)
{
    if (!InstallJournal::standsIn(folders.backups))
        return true;
    const std::optional<InstallJournal::Journal> journal =
        InstallJournal::read(folders.backups, InstallJournal::path(root), error);
    if (!journal)
        return false;
    QStringList failed;
    for (auto it = journal->targets.rbegin(); it != journal->targets.rend(); ++it) {
        const QString target = root + QLatin1Char('/') + it->relative;
        const QString name = fileNameOf(it->relative);
        // The folders on the way must still be real, and are held open from here; the file itself
        // may be anything, since a rename or a removal replaces a link without following it.
        QString reason = OwnPaths::linkOnTheWay(root, folderOf(it->relative));
        const FolderHandle into = folders.root.below(folderOf(it->relative));
        // A new file whose folder is not there, or is a link or no folder, was never placed: the
        // installer writes through no link. Nothing of the install stands there.
        if (it->backup.isEmpty() && !into.isOpen())
            continue;
        if (reason.isEmpty() && !into.isOpen())
            reason = QStringLiteral("its folder cannot be opened");
        // A program that holds the file open would go on with the one replaced under it.
        if (reason.isEmpty() && modCabLumavex::IsFileInUse(target))
            reason = QStringLiteral("it is in use by another program");
        if (reason.isEmpty() && it->backup.isEmpty()) {
            if (into.kindAt(name) != FolderHandle::Kind::Nothing
                && allowed(hook, QStringLiteral("remove the new file ") + it->relative, &reason)
                && ::unlinkat(into.handle(), QFile::encodeName(name).constData(), 0) != 0)
                reason = QStringLiteral("it cannot be removed");
        } else if (reason.isEmpty()) {
            // The backup is read from the backup folder held open, never through a link.
            // A backup with another name is none the installer made.
            bool hardLink = false;
            const int backup = folders.backups.openOwnFile(it->backup, &hardLink);
            const QString shownBackup =
                InstallJournal::backupFolder(root) + QLatin1Char('/') + it->backup;
            const QString kind = OwnPaths::notAFile(folders.backups, it->backup);
            if (backup < 0 && hardLink)
                reason = hardLinkRefusal(shownBackup);
            else if (backup < 0 && !kind.isEmpty())
                reason = notAFileRefusal(QStringLiteral("its backup ") + shownBackup, kind);
            else if (backup < 0)
                reason = QStringLiteral("its backup %1 is missing").arg(shownBackup);
            else if (allowed(hook, QStringLiteral("put back ") + it->relative, &reason)
                     && !folders.work.placeCopy(backup, into, name, &reason) && reason.isEmpty())
                reason = QStringLiteral("it cannot be put back");
            if (backup >= 0)
                ::close(backup);
        }
        if (!reason.isEmpty())
            failed << it->relative + QStringLiteral(": ") + reason;
    }
    if (!failed.isEmpty()) {
        *error = failed.join(QLatin1Char('\n'));
        return false;
    }
    QString ignored;
    // A new folder goes only when it is still a folder itself, empty, reached through no link.
    for (auto it = journal->newFolders.crbegin(); it != journal->newFolders.crend(); ++it)
        if (allowed(hook, QStringLiteral("remove the new folder ") + *it, &ignored)) {
            const FolderHandle parent = folders.root.below(folderOf(*it));
            if (parent.kindAt(fileNameOf(*it)) == FolderHandle::Kind::Folder)
                ::unlinkat(parent.handle(), QFile::encodeName(fileNameOf(*it)).constData(),
                           AT_REMOVEDIR);
        }
    if (!removeJournal(folders, root, hook, error))
        return false;
    // Every file is as before: the backups and the marker stand for nothing any more. (A marker
    // that stays is cleared by the next start, which finds every file as it names it before.)
    std::ignore = folders.work.removeEmptied(backupName, folders.backups, &ignored);
    if (!journal->install.isEmpty())
        std::ignore = removeMarker(folders.root, root, journal->install, hook);
    // Without its journal the work folder is only in the way; one left here is removed by the
    // next start. Only what the installer made goes.
    if (allowed(hook, QStringLiteral("remove the work folder"), &ignored))
        WorkRecord::removeOwn(folders.root, workName, folders.work);
    return true;
}
