#include "installer/earlier_install.h"

#include "installer/install_journal.h"
#include "installer/install_marker.h"
#include "installer/own_paths.h"
#include "installer/service_pack_install.h"
#include "installer/work_record.h"

namespace EarlierInstall {

namespace {

const QLatin1String workName(InstallJournal::WorkFolder);
const QLatin1String backupName(InstallJournal::BackupFolder);

Assessment told(const QString &text)
{
    return Assessment{Found::Told, text, {}};
}

// A marker or a journal that is no file of the installer's.
Assessment refused(const QString &reason)
{
    return told(reason
                + QStringLiteral(" The installer cannot tell whether an installation was "
                                 "interrupted, and changes nothing: remove it and start the "
                                 "installer again."));
}

// The journal of an install other than the one the marker names (or of any, when none does);
// a damaged one says why first.
Assessment stale(const QString &programFolder, const InstallJournal::Found &journal)
{
    const QString reason = journal.kind == InstallJournal::Found::Kind::Damaged
        ? journal.reason + QLatin1Char('\n')
        : QString();
    return told(reason
                + QStringLiteral("The folder %1 holds the journal of an installation that is not "
                                 "the one last made in %2: the installer puts none of its files "
                                 "back over the files that stand there now, and leaves the folder "
                                 "as it is. Move it away and start the installer again.")
                      .arg(InstallJournal::workFolder(programFolder), programFolder));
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
        return Assessment{Found::AsBefore, {}, marker.install};
    if (allAsBefore && journal.kind == InstallJournal::Found::Kind::Refused)
        return refused(journal.reason);
    if (allAsBefore)
        return stale(programFolder, journal);
    const QString shownBackups = InstallJournal::backupFolder(programFolder);
    QString text = QStringLiteral("An installation in %1 was interrupted, and the backups of the "
                                  "files it replaced are out of the installer's reach:\n%2\n")
                       .arg(programFolder, outOfReach(root, programFolder, journal));
    if (!newFiles.isEmpty())
        text += QStringLiteral("These files are new, as the service pack brings them:\n")
            + newFiles;
    if (!others.isEmpty())
        text += QStringLiteral("These files are as before, or the installer cannot tell:\n")
            + others;
    return told(text
                + QStringLiteral("The installer removes and changes nothing while the backups are "
                                 "away: put the folder %1 back in its place and start the "
                                 "installer again. To keep the files as they stand instead, "
                                 "remove %2 and start the installer again: it then installs the "
                                 "service pack whole.")
                      .arg(shownBackups, InstallMarker::path(programFolder)));
}

} // namespace

Assessment assess(const QString &programFolder)
{
    const FolderHandle root = FolderHandle::openPath(programFolder);
    const InstallMarker::Found marker = InstallMarker::read(root, programFolder);
    if (marker.kind == InstallMarker::Found::Kind::Refused)
        return refused(marker.refusal);
    const InstallJournal::Found journal = InstallJournal::look(programFolder);
    const bool refusedJournal = journal.kind == InstallJournal::Found::Kind::Refused;
    const bool read = journal.kind == InstallJournal::Found::Kind::Read;
    const QString &install = marker.marker.install;
    if (marker.kind == InstallMarker::Found::Kind::None) {
        if (journal.kind == InstallJournal::Found::Kind::None)
            return {};
        if (refusedJournal)
            return refused(journal.reason);
        // A journal without an id is one written before installs had one: it is put back, as it
        // was then; a damaged one is told by the put-back.
        if (!read || journal.journal.install.isEmpty())
            return Assessment{Found::ToPutBack, {}, {}};
        return stale(programFolder, journal);
    }
    const bool ours = read && journal.journal.install == install;
    if (marker.marker.finished) {
        if (journal.kind == InstallJournal::Found::Kind::None || ours)
            return Assessment{Found::Finished, {}, install};
        return refusedJournal ? refused(journal.reason) : stale(programFolder, journal);
    }
    if (ours)
        return Assessment{Found::ToPutBack, {}, install, allAsBefore(root, marker.marker)};
    return mixed(root, programFolder, marker.marker, journal);
}

} // namespace EarlierInstall
