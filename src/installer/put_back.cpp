#include "installer/put_back.h"

#include "installer/cab_lumavex.h"
#include "installer/earlier_install.h"
#include "installer/install_marker.h"
#include "installer/own_paths.h"
#include "installer/work_folder.h"
#include "installer/work_record.h"

#include <QFile>
#include <fcntl.h>
#include <tuple>
#include <unistd.h>

namespace PutBack {

namespace {

using OwnPaths::fileNameOf;
using OwnPaths::folderOf;

const QLatin1String workName(InstallJournal::WorkFolder);
const QLatin1String backupName(InstallJournal::BackupFolder);
const QLatin1String journalName(InstallJournal::FileName);

// One file to put back: where it goes, and the backup to copy (-1: the file was new, and goes).
struct Return {
    const InstallJournal::Target *target;
    FolderHandle into;
    int backup = -1;
};

// Every file of `journal` that does not stand as before, each checked ready to go back; *faults
// names those that are not ("name: reason", one a line).
std::vector<Return> returns(const QString &root, const InstallJournal::Folders &folders,
                            const InstallJournal::Journal &journal, QStringList *faults)
{
    std::vector<Return> due;
    for (auto it = journal.targets.rbegin(); it != journal.targets.rend(); ++it) {
        // The folders on the way must still be real, and are held open from here; the file
        // itself may be anything, since a rename or a removal replaces a link without following
        // it.
        QString reason = OwnPaths::linkOnTheWay(root, folderOf(it->relative));
        FolderHandle into = folders.root.below(folderOf(it->relative));
        // A new file whose folder is not there, or is a link or no folder, was never placed: the
        // installer writes through no link. Nothing of the install stands there.
        if (it->backup.isEmpty() && !into.isOpen())
            continue;
        if (reason.isEmpty() && !into.isOpen())
            reason = QStringLiteral("its folder cannot be opened");
        // A file that stands as before is left as it is.
        const std::optional<QByteArray> now = InstallMarker::digestAt(folders.root, it->relative);
        const std::optional<QByteArray> before =
            InstallJournal::digestBefore(folders.backups, *it);
        if (reason.isEmpty() && now && before && *now == *before)
            continue;
        // A program that holds the file open would go on with the one replaced under it.
        if (reason.isEmpty() && modCabLumavex::IsFileInUse(root + QLatin1Char('/') + it->relative))
            reason = QStringLiteral("it is in use by another program");
        int backup = -1;
        if (reason.isEmpty() && !it->backup.isEmpty())
            backup = InstallJournal::openBackup(folders.backups, root, *it, &reason);
        if (reason.isEmpty())
            due.push_back({&*it, std::move(into), backup});
        else
            *faults << it->relative + QStringLiteral(": ") + reason;
    }
    return due;
}

bool removeJournal(const QString &root, const InstallJournal::Folders &folders,
                   const InstallStep::Hook &hook, Cleared *cleared)
{
    if (!folders.backups.isOpen() || !InstallJournal::standsIn(folders.backups))
        return true;
    QString reason;
    if (!InstallStep::allowed(hook, QStringLiteral("remove the journal"), &reason)) {
        cleared->journalStays = reason;
        return false;
    }
    // A backup folder taken from its place is refused: the journal in it is not the installer's
    // to remove any more.
    cleared->taken = InstallJournal::notInPlace(folders, root);
    if (!cleared->taken.isEmpty()) {
        cleared->journalStays = cleared->taken;
        return false;
    }
    if (::unlinkat(folders.backups.handle(), journalName.data(), 0) != 0
        || !folders.backups.flush(&reason)) {
        cleared->journalStays = reason.isEmpty() ? lastSystemError() : reason;
        return false;
    }
    return true;
}

QString notPutBack(const QString &root, const QString &reason)
{
    return QStringLiteral("An installation in %1 was interrupted and could not be put back:\n%2\n"
                          "Its backups stay in %3 for the next try.")
        .arg(root, reason, InstallJournal::workFolder(root));
}

// When a journal that cannot be removed may go again, and what the installer then does.
QString whenItCanGo(const QString &root, const QString &then)
{
    return QStringLiteral("When it can be removed again (it may be marked undeletable, or the "
                          "folder %1 read-only for the user the installer runs as), start the "
                          "installer again: it then %2.")
        .arg(InstallJournal::backupFolder(root), then);
}

// The put-back of the install under way `earlier`, and the clearing of what it kept.
Settled putBackUnderWay(const QString &root, const EarlierInstall::Assessment &earlier,
                        const InstallStep::Hook &hook)
{
    QString error;
    const std::optional<InstallJournal::Folders> folders = InstallJournal::openFolders(root, &error);
    const std::optional<InstallJournal::Journal> journal =
        folders ? InstallJournal::read(folders->backups, InstallJournal::path(root), &error)
                : std::nullopt;
    if (!journal || !restore(root, *folders, *journal, hook, &error))
        return {false, false, notPutBack(root, error)};
    const Cleared cleared = clear(root, *folders, journal->install, hook);
    const QString done = earlier.asBefore
        ? QStringLiteral("Every file it names stands as it was before it.")
        : QStringLiteral("The files it had replaced have been put back as they were before it.");
    if (!cleared.journalStays.isEmpty())
        return {false, false,
                QStringLiteral("An installation in %1 was interrupted. %2 But its journal %3 "
                               "cannot be removed: %4\nThe journal stays, with the backups it "
                               "names, and the installer installs nothing while it stands. ")
                        .arg(root, done, InstallJournal::path(root), cleared.journalStays)
                    + whenItCanGo(root, QStringLiteral("removes them, and changes no file that "
                                                       "stands as before"))};
    // Without its journal the work folder is only in the way. Only what the installer made goes;
    // what the clearing left is the next start's.
    QString ignored;
    if (cleared.whole
        && InstallStep::allowed(hook, QStringLiteral("remove the work folder"), &ignored))
        WorkRecord::removeOwn(folders->root, workName, folders->work);
    // An install that had replaced no file yet changed nothing: only what it left was cleared.
    if (earlier.asBefore)
        return {};
    return {true, true,
            QStringLiteral("An installation in %1 was interrupted. %2").arg(root, done)};
}

// Clears what the install `install` left that stands for nothing: one that finished, or one that
// changed no file.
Settled clearLeftOver(const QString &root, const QString &install, const InstallStep::Hook &hook)
{
    InstallJournal::Folders folders;
    folders.root = FolderHandle::openPath(root);
    QString ignored;
    folders.work = OwnPaths::ownFolder(folders.root, workName, InstallJournal::workFolder(root),
                                       &ignored);
    folders.backups = OwnPaths::ownFolder(folders.work, backupName,
                                          InstallJournal::backupFolder(root), &ignored);
    const Cleared cleared = clear(root, folders, install, hook);
    if (!cleared.journalStays.isEmpty())
        return {false, false,
                QStringLiteral("The installation of the service pack into %1 finished, but its "
                               "journal %2 cannot be removed: %3\n")
                        .arg(root, InstallJournal::path(root), cleared.journalStays)
                    + journalStaysNote(root)};
    if (cleared.whole)
        WorkFolder::removeLeftOver(root, hook);
    return {};
}

} // namespace

bool restore(const QString &root, const InstallJournal::Folders &folders,
             const InstallJournal::Journal &journal, const InstallStep::Hook &hook, QString *error)
{
    QStringList faults;
    std::vector<Return> due = returns(root, folders, journal, &faults);
    if (!faults.isEmpty()) {
        // Nothing changes while any file is not ready to go back.
        for (const Return &file : due)
            if (file.backup >= 0)
                ::close(file.backup);
        *error = faults.join(QLatin1Char('\n'));
        return false;
    }
    for (Return &file : due) {
        const QString &relative = file.target->relative;
        const QString name = fileNameOf(relative);
        QString reason;
        if (file.backup < 0) {
            if (file.into.kindAt(name) != FolderHandle::Kind::Nothing
                && InstallStep::allowed(hook, QStringLiteral("remove the new file ") + relative,
                                        &reason)
                && ::unlinkat(file.into.handle(), QFile::encodeName(name).constData(), 0) != 0)
                reason = QStringLiteral("it cannot be removed");
        } else {
            // The backup is read from the backup folder held open, never through a link.
            if (InstallStep::allowed(hook, QStringLiteral("put back ") + relative, &reason)
                && !folders.work.placeCopy(file.backup, file.into, name, &reason)
                && reason.isEmpty())
                reason = QStringLiteral("it cannot be put back");
            ::close(file.backup);
        }
        // The others go back all the same: the journal stays for what is left.
        if (!reason.isEmpty())
            faults << relative + QStringLiteral(": ") + reason;
    }
    if (!faults.isEmpty()) {
        *error = faults.join(QLatin1Char('\n'));
        return false;
    }
    QString ignored;
    // A new folder goes only when it is still a folder itself, empty, reached through no link.
    for (auto it = journal.newFolders.crbegin(); it != journal.newFolders.crend(); ++it)
        if (InstallStep::allowed(hook, QStringLiteral("remove the new folder ") + *it, &ignored)) {
            const FolderHandle parent = folders.root.below(folderOf(*it));
            if (parent.kindAt(fileNameOf(*it)) == FolderHandle::Kind::Folder)
                ::unlinkat(parent.handle(), QFile::encodeName(fileNameOf(*it)).constData(),
                           AT_REMOVEDIR);
        }
    return true;
}

Cleared clear(const QString &root, const InstallJournal::Folders &folders, const QString &install,
              const InstallStep::Hook &hook)
{
    Cleared cleared;
    if (!removeJournal(root, folders, hook, &cleared))
        return cleared;
    // Every file is as its install should leave it: its marker's word of it stands for nothing
    // any more, and the backups neither, once the journal that names them is gone.
    QString reason;
    if (!install.isEmpty()
        && (!InstallStep::allowed(hook, QStringLiteral("remove the marker"), &reason)
            || !InstallMarker::remove(folders.root, root, install, &reason)))
        return cleared;
    if (!folders.backups.isOpen()) {
        cleared.whole = true;
        return cleared;
    }
    if (!InstallStep::allowed(hook, QStringLiteral("remove the backups"), &reason))
        return cleared;
    cleared.taken = InstallJournal::notInPlace(folders, root);
    cleared.whole = cleared.taken.isEmpty()
        && folders.work.removeEmptied(backupName, folders.backups, &reason);
    return cleared;
}

QString journalStaysNote(const QString &root)
{
    return QStringLiteral("The journal stays, with the backups it names, and so does the marker "
                          "%1, which tells that the installation finished; the installer "
                          "installs nothing while the journal stands. ")
               .arg(InstallMarker::path(root))
        + whenItCanGo(root, QStringLiteral("removes them"));
}

Settled settle(const QString &root, const InstallStep::Hook &hook)
{
    InstallMarker::removeLeftOverParts(FolderHandle::openPath(root));
    const EarlierInstall::Assessment earlier = EarlierInstall::assess(root);
    switch (earlier.found) {
    case EarlierInstall::Found::Nothing:
        // What the installer made in a work folder left without a journal is only in the way;
        // links in it are removed themselves, never followed.
        WorkFolder::removeLeftOver(root, hook);
        return {};
    case EarlierInstall::Found::Told:
        return {false, false, earlier.text};
    case EarlierInstall::Found::LeftOver:
        return clearLeftOver(root, earlier.install, hook);
    case EarlierInstall::Found::ToPutBack:
        break;
    }
    return putBackUnderWay(root, earlier, hook);
}

} // namespace PutBack
