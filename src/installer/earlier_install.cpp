#include "installer/earlier_install.h"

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

// Whether every file the marker names stands as it was before the install, by its digest;
// *newFiles and *others (when given) list the files that stand new and the rest.
bool allAsBefore(const FolderHandle &root, const InstallMarker::Marker &marker,
                 QString *newFiles = nullptr, QString *others = nullptr)
{
    bool all = true;
    for (const InstallMarker::File &file : marker.files) {
        const std::optional<QByteArray> now = InstallMarker::digestAt(root, file.relative);
        const bool asBefore = now && *now == file.before;
        // A file whose new bytes were not known beforehand (the merged messages database) is the
        // install's when it changed.
        const bool isNew = now && !asBefore
            && (file.brought.isEmpty() ? !now->isEmpty() : *now == file.brought);
        all = all && asBefore;
        if (QString *list = isNew ? newFiles : others)
            *list += ServicePack::listLine(file.relative);
    }
    return all;
}

// The install under way whose journal is out of reach: every file as before, or the text that
// tells which are new.
Assessment mixed(const FolderHandle &root, const QString &programFolder,
                 const InstallMarker::Marker &marker, const InstallJournal::Found &journal)
{
    QString newFiles;
    QString others;
    const bool allAsBefore = EarlierInstall::allAsBefore(root, marker, &newFiles, &others);
    // Nothing of the install stands: its marker is only in the way, unless the journal of
    // another install stands too, which is told and left.
    if (allAsBefore && journal.kind == InstallJournal::Found::Kind::None)
        return found(Found::LeftOver, marker.install);
    if (allAsBefore && journal.kind == InstallJournal::Found::Kind::Refused)
        return refused(journal.reason);
    if (allAsBefore)
        return stale(programFolder, journal);
    const QString shownBackups = InstallJournal::backupFolder(programFolder);
    QString text = QStringLiteral("An installation in %1 was interrupted, and the backups of the "
                                  "files it replaced are out of the installer's reach:\n%2\n")
                       .arg(programFolder, outOfReach(root, programFolder, journal));
    text += standing(newFiles, others, QStringLiteral("as before, or the installer cannot tell"));
    return told(text
                + QStringLiteral("The installer removes and changes nothing while the backups are "
                                 "away: put the folder %1 back in its place and start the "
                                 "installer again. To keep the files as they stand instead, "
                                 "remove %2 and start the installer again: it then installs the "
                                 "service pack whole.")
                      .arg(shownBackups, InstallMarker::path(programFolder)));
}


// The digest of the file as it was before the install: nothing when it was new, else its backup's
// (read through no link); nullopt when the backup cannot be read.
std::optional<QByteArray> digestBefore(const FolderHandle &backups,
                                       const InstallJournal::Target &target)
{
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

// The install under way whose journal is in reach and whose marker is not (`marker` says why:
// missing, or what stands in its place): the files decide. It is put back only where each
// stands as before it or as it left it; a file that stands otherwise (changed since, by another
// install perhaps, which may have brought the same bytes) leaves everything as it is, told.
Assessment judged(const FolderHandle &root, const QString &programFolder,
                  const InstallJournal::Journal &journal, const QString &marker)
{
    const FolderHandle backups = root.below(workName + QLatin1Char('/') + backupName);
    QString newFiles;
    QString asBefore;
    QString neither;
    // The files go into place in the journal's order: one whose bytes were not known beforehand
    // (the merged messages database, the last) stands as the install left it when it changed and
    // every file before it does.
    bool allPlacedSoFar = true;
    for (size_t i = 0; i < journal.targets.size(); ++i) {
        const InstallJournal::Target &target = journal.targets[i];
        std::optional<PlacedFile> standing;
        const std::optional<QByteArray> now = InstallMarker::digestAt(root, target.relative,
                                                                      &standing);
        const std::optional<QByteArray> before = digestBefore(backups, target);
        const bool placed = now && !target.brought.isEmpty() && *now == target.brought
            && target.placed && standing == target.placed;
        const bool lastChanged = now && !now->isEmpty() && target.brought.isEmpty()
            && !target.placed && i > 0 && allPlacedSoFar;
        if (now && before && *now == *before) {
            asBefore += ServicePack::listLine(target.relative);
            allPlacedSoFar = false;
        } else if (placed || lastChanged) {
            newFiles += ServicePack::listLine(target.relative);
        } else {
            neither += ServicePack::listLine(target.relative);
            allPlacedSoFar = false;
        }
    }
    if (neither.isEmpty() && newFiles.isEmpty()) {
        Assessment cleared = found(Found::ToPutBack, journal.install);
        cleared.asBefore = true;
        return cleared;
    }
    if (neither.isEmpty()) {
        Assessment mixed = found(Found::ToPutBack, journal.install);
        mixed.newFiles = newFiles;
        mixed.otherFiles = asBefore;
        return mixed;
    }
    const QString work = InstallJournal::workFolder(programFolder);
    return told(
        QStringLiteral("The folder %1 holds the journal of an installation into %2, and %3\n"
                       "Not every file stands as that installation left it or as it was before "
                       "it, so the installer puts nothing back and changes nothing:\n")
            .arg(work, programFolder, marker)
        + standing(newFiles, asBefore, QStringLiteral("as before it"))
        + QStringLiteral("These files stand otherwise, or the installer cannot tell:\n") + neither
        + (std::none_of(journal.targets.begin(), journal.targets.end(),
                        [](const InstallJournal::Target &target) { return target.placed; })
               ? QStringLiteral("(The journal, written by an earlier installer, does not tell "
                                "the files that installation brought.)\n")
               : QString())
        + QStringLiteral("To keep the files as they stand, move the folder %1 away and start the "
                         "installer again: it then installs the service pack whole.")
              .arg(work));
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
    const bool refusedJournal = journal.kind == InstallJournal::Found::Kind::Refused;
    const bool read = journal.kind == InstallJournal::Found::Kind::Read;
    // Without a marker the installer can read (removed, or something else at its name), a
    // journal in reach is judged by the files it names: no journal's age, nor its lack of an id,
    // says whether another install finished over it.
    if (marker.kind == InstallMarker::Found::Kind::Refused)
        return read ? judged(root, programFolder, journal.journal, marker.refusal)
                    : refused(marker.refusal);
    const QString &install = marker.marker.install;
    if (marker.kind == InstallMarker::Found::Kind::None) {
        if (journal.kind == InstallJournal::Found::Kind::None)
            return {};
        if (refusedJournal)
            return refused(journal.reason);
        // A damaged journal is told by the put-back.
        if (!read)
            return found(Found::ToPutBack, {});
        return judged(root, programFolder, journal.journal,
                      QStringLiteral("its marker %1 is missing.")
                          .arg(InstallMarker::path(programFolder)));
    }
    const bool ours = read && journal.journal.install == install;
    if (marker.marker.finished) {
        if (journal.kind == InstallJournal::Found::Kind::None || ours)
            return found(Found::LeftOver, install);
        return refusedJournal ? refused(journal.reason) : stale(programFolder, journal);
    }
    if (ours) {
        Assessment underWay = found(Found::ToPutBack, install);
        underWay.asBefore =
            allAsBefore(root, marker.marker, &underWay.newFiles, &underWay.otherFiles);
        return underWay;
    }
    return mixed(root, programFolder, marker.marker, journal);
}

} // namespace EarlierInstall
