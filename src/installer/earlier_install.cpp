#include "installer/earlier_install.h"

#include "installer/file_standing.h"
#include "installer/install_journal.h"
#include "installer/install_marker.h"
#include "installer/own_paths.h"
#include "installer/service_pack_install.h"
#include "installer/work_record.h"

#include <algorithm>
#include <unistd.h>

namespace EarlierInstall {

namespace {

const QLatin1String workName(InstallJournal::WorkFolder);
const QLatin1String backupName(InstallJournal::BackupFolder);
// How the files that stand as before are named where the installer may not be able to tell.
const QString asBeforeOrUnknown = QStringLiteral("as before, or the installer cannot tell");

Assessment told(const QString &text)
{
    Assessment told;
    told.found = Found::Told;
    told.text = text;
    return told;
}

Assessment found(Found what, const QString &install)
{
    Assessment found;
    found.found = what;
    found.install = install;
    return found;
}

// The three lists of `files`, with their headings (`asBeforeAre` names the files as before).
QString standingText(const FileStanding::Standing &files, const QString &asBeforeAre)
{
    QString text = standing(FileStanding::listed(files.asLeft),
                            FileStanding::listed(files.asBefore), asBeforeAre);
    if (!files.otherwise.isEmpty())
        text += QStringLiteral("These files stand otherwise, or the installer cannot tell:\n")
            + FileStanding::listed(files.otherwise);
    return text;
}

// A marker or a journal that is no file of the installer's.
Assessment refused(const QString &reason)
{
    return told(reason
                + QStringLiteral(" The installer cannot tell whether an installation was "
                                 "interrupted, and changes nothing: remove it and start the "
                                 "installer again."));
}

// The journal of an install other than the one the marker names; a damaged one says why first.
Assessment stale(const QString &programFolder, const InstallJournal::Found &journal)
{
    const QString reason = journal.kind == InstallJournal::Found::Kind::Damaged
        ? journal.reason + QLatin1Char('\n')
        : QString();
    return told(reason
                + QStringLiteral("The folder %1 holds the journal of an installation other than "
                                 "the one its marker %2 names: the installer puts none of its "
                                 "files back over the files that stand there now, and leaves the "
                                 "folder as it is. Move it away and start the installer again.")
                      .arg(InstallJournal::workFolder(programFolder),
                           InstallMarker::path(programFolder)));
}

// Why the journal of the install under way is not where the installer keeps it.
QString outOfReach(const FolderHandle &root, const QString &programFolder,
                   const InstallJournal::Found &journal)
{
    QString reason;
    const FolderHandle work =
        OwnPaths::ownFolder(root, workName, InstallJournal::workFolder(programFolder), &reason);
    if (!work.isOpen())
        return reason;
    const QString shownBackups = InstallJournal::backupFolder(programFolder);
    const FolderHandle backups = work.folder(backupName);
    if (!backups.isOpen() && work.kindAt(backupName) == FolderHandle::Kind::Nothing)
        return QStringLiteral("%1 is missing.").arg(shownBackups);
    // A folder other than the one the record names was put in its place.
    const std::optional<WorkRecord::Record> record = WorkRecord::read(work);
    const bool another = record && record->folders.contains(backupName)
        && backups.identity() != record->folders.value(backupName);
    if (!backups.isOpen() || another)
        return OwnPaths::takenFolder(work, backupName, shownBackups);
    switch (journal.kind) {
    case InstallJournal::Found::Kind::None:
        return QStringLiteral("%1 is missing.").arg(InstallJournal::path(programFolder));
    case InstallJournal::Found::Kind::Read:
        return QStringLiteral("%1 is the journal of another installation.")
            .arg(InstallJournal::path(programFolder));
    default:
        return journal.reason;
    }
}

// Whether the journal of a finished install is gone from where the installer keeps it: the
// backup folder its record names stands in the work folder, itself, without a journal. While the
// journal may stand anywhere else (its folder moved away, a link or another folder in its place),
// the marker that tells the install finished stays.
bool journalGone(const FolderHandle &root, const QString &programFolder)
{
    QString ignored;
    const FolderHandle work =
        OwnPaths::ownFolder(root, workName, InstallJournal::workFolder(programFolder), &ignored);
    const std::optional<WorkRecord::Record> record =
        work.isOpen() ? WorkRecord::read(work) : std::nullopt;
    const FolderHandle backups = work.folder(backupName);
    return record && record->folders.contains(backupName) && backups.isOpen()
        && backups.identity() == record->folders.value(backupName)
        && !InstallJournal::standsIn(backups);
}

std::vector<FileStanding::Recorded> recordsOf(const InstallMarker::Marker &marker)
{
    std::vector<FileStanding::Recorded> records;
    for (const InstallMarker::File &file : marker.files)
        records.push_back({file.relative, file.before, file.brought, file.placed});
    return records;
}

// The journal's files; the digest of a file before the install is its backup's where the
// journal does not record it.
std::vector<FileStanding::Recorded> recordsOf(const FolderHandle &backups,
                                              const InstallJournal::Journal &journal)
{
    std::vector<FileStanding::Recorded> records;
    for (const InstallJournal::Target &target : journal.targets)
        records.push_back({target.relative, InstallJournal::digestBefore(backups, target),
                           target.brought, target.placed});
    return records;
}

// The install under way whose journal is out of reach (its marker names it): every file as
// before, or the text that tells which are new.
Assessment mixed(const FolderHandle &root, const QString &programFolder,
                 const InstallMarker::Marker &marker, const InstallJournal::Found &journal)
{
    const FileStanding::Standing files = FileStanding::judge(root, recordsOf(marker));
    // Nothing of the install stands: its marker is only in the way, unless the journal of
    // another install stands too, which is told and left.
    if (files.allAsBefore() && journal.kind == InstallJournal::Found::Kind::None)
        return found(Found::LeftOver, marker.install);
    if (files.allAsBefore() && journal.kind == InstallJournal::Found::Kind::Refused)
        return refused(journal.reason);
    if (files.allAsBefore())
        return stale(programFolder, journal);
    const QString shownBackups = InstallJournal::backupFolder(programFolder);
    QString text = QStringLiteral("An installation in %1 was interrupted, and the backups of the "
                                  "files it replaced are out of the installer's reach:\n%2\n")
                       .arg(programFolder, outOfReach(root, programFolder, journal));
    text += standingText(files, asBeforeOrUnknown);
    return told(text
                + QStringLiteral("The installer removes and changes nothing while the backups are "
                                 "away: put the folder %1 back in its place and start the "
                                 "installer again. To keep the files as they stand instead, "
                                 "remove %2 and start the installer again: it then installs the "
                                 "service pack whole.")
                      .arg(shownBackups, InstallMarker::path(programFolder)));
}

// How the user keeps the files as they stand instead of the install's put-back.
QString toKeepTheFiles(const QString &programFolder, bool markerStands)
{
    return QStringLiteral("To keep the files as they stand, move the folder %1 away%2 and start "
                          "the installer again: it then installs the service pack whole.")
        .arg(InstallJournal::workFolder(programFolder),
             markerStands ? QStringLiteral(", remove %1,").arg(InstallMarker::path(programFolder))
                          : QString());
}

// The install under way whose journal is in reach, its marker naming it or none the installer
// can read in its place (`marker` says which): the files decide. It is put back only where each
// stands as before it or as it left it, and the backup of each file to put back is as the install
// kept it; otherwise everything stays as it is, told.
Assessment judged(const FolderHandle &root, const QString &programFolder,
                  const InstallJournal::Journal &journal, const QString &marker, bool markerStands)
{
    const FolderHandle backups = root.below(workName + QLatin1Char('/') + backupName);
    const FileStanding::Standing files = FileStanding::judge(root, recordsOf(backups, journal));
    const QString work = InstallJournal::workFolder(programFolder);
    if (!files.mayBePutBack())
        return told(
            QStringLiteral("The folder %1 holds the journal of an installation into %2, and %3\n"
                           "Not every file stands as that installation left it or as it was "
                           "before it, so the installer puts nothing back and changes nothing:\n")
                .arg(work, programFolder, marker)
            + standingText(files, QStringLiteral("as before it"))
            + (std::none_of(journal.targets.begin(), journal.targets.end(),
                            [](const InstallJournal::Target &target) { return target.placed; })
                   ? QStringLiteral("(The journal, written by an earlier installer, does not "
                                    "tell the files that installation brought.)\n")
                   : QString())
            + toKeepTheFiles(programFolder, markerStands));
    QString faults;
    for (const InstallJournal::Target &target : journal.targets) {
        if (target.backup.isEmpty() || !files.asLeft.contains(target.relative))
            continue;
        QString fault;
        const int backup = InstallJournal::openBackup(backups, programFolder, target, &fault);
        if (backup >= 0)
            ::close(backup);
        else
            faults += target.relative + QStringLiteral(": ") + fault + QLatin1Char('\n');
    }
    if (!faults.isEmpty())
        return told(QStringLiteral("An installation in %1 was interrupted, and the installer "
                                   "cannot put it back: not every backup it needs is as the "
                                   "installation kept it:\n%2")
                        .arg(programFolder, faults)
                    + standingText(files, asBeforeOrUnknown)
                    + QStringLiteral("The installer puts nothing back and changes nothing. Put "
                                     "the backups back in the folder %1 and start the installer "
                                     "again. ")
                          .arg(InstallJournal::backupFolder(programFolder))
                    + toKeepTheFiles(programFolder, markerStands));
    Assessment underWay = found(Found::ToPutBack, journal.install);
    underWay.asBefore = files.allAsBefore();
    underWay.newFiles = FileStanding::listed(files.asLeft);
    underWay.otherFiles = FileStanding::listed(files.asBefore);
    return underWay;
}

} // namespace

QString standing(const QString &newFiles, const QString &otherFiles, const QString &othersAre)
{
    QString text;
    if (!newFiles.isEmpty())
        text += QStringLiteral("These files are new, as the service pack brings them:\n")
            + newFiles;
    if (!otherFiles.isEmpty())
        text += QStringLiteral("These files are %1:\n").arg(othersAre) + otherFiles;
    return text;
}

Assessment assess(const QString &programFolder)
{
    const FolderHandle root = FolderHandle::openPath(programFolder);
    const InstallMarker::Found marker = InstallMarker::read(root, programFolder);
    const InstallJournal::Found journal = InstallJournal::look(programFolder);
    const bool marked = marker.kind == InstallMarker::Found::Kind::Marker;
    const bool underWay = marked && !marker.marker.finished;
    switch (journal.kind) {
    case InstallJournal::Found::Kind::None:
        if (marker.kind == InstallMarker::Found::Kind::Refused)
            return refused(marker.refusal);
        if (underWay)
            return mixed(root, programFolder, marker.marker, journal);
        // A marker that tells its install finished goes once its journal is gone for good.
        if (marked && journalGone(root, programFolder))
            return found(Found::LeftOver, marker.marker.install);
        return {};
    case InstallJournal::Found::Kind::Refused:
    case InstallJournal::Found::Kind::Damaged:
        if (underWay)
            return mixed(root, programFolder, marker.marker, journal);
        return refused(marker.kind == InstallMarker::Found::Kind::Refused ? marker.refusal
                                                                           : journal.reason);
    case InstallJournal::Found::Kind::Read:
        break;
    }
    const InstallJournal::Journal &read = journal.journal;
    if (marked && marker.marker.finished && InstallMarker::tellsFinished(marker.marker, read.install))
        return found(Found::LeftOver, read.install);
    if (underWay && read.install == marker.marker.install)
        return judged(root, programFolder, read,
                      QStringLiteral("its marker %1 tells that it was interrupted.")
                          .arg(InstallMarker::path(programFolder)),
                      true);
    if (underWay)
        return mixed(root, programFolder, marker.marker, journal);
    if (marked)
        return stale(programFolder, journal);
    // Without a marker the installer can read (removed, or something else at its name), the
    // journal is judged by the files it names: no journal's age, nor its lack of an id, says
    // whether another install finished over it.
    const bool refusedMarker = marker.kind == InstallMarker::Found::Kind::Refused;
    return judged(root, programFolder, read,
                  refusedMarker ? marker.refusal
                                : QStringLiteral("its marker %1 is missing.")
                                      .arg(InstallMarker::path(programFolder)),
                  refusedMarker);
}

} // namespace EarlierInstall
