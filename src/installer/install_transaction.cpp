#include "installer/install_transaction.h"

#include "installer/install_journal.h"
#include "installer/own_paths.h"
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

} // namespace

bool InstallTransaction::allowed(const StepHook &hook, const QString &change, QString *error)
{
    return InstallStep::allowed(hook, change, error);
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
    // An install's state on disk comes in this order, and goes in the reverse order
    // (PutBack::clear): the backups, the marker that names the install, the journal that names
    // the backups. A kill between any two steps leaves what the next start reads right: before
    // the journal every file is as before, and a journal is put back only where the files show
    // that nothing but its install changed them.
    InstallJournal::Journal journal;
    if (!check(file, error) || !makeBackupFolder(error) || !keepBackups(file, &journal, error))
        return false;
    file->clear();
    return writeMarker(error) && writeJournal(journal, error);
}

void InstallTransaction::madeReady(const QString &relative, const FolderHandle *ready,
                                   const QString &readyName)
{
    for (Noted &noted : noted_)
        if (noted.relative == relative) {
            noted.ready = ready;
            noted.readyName = readyName;
        }
}

bool InstallTransaction::check(QString *file, QString *error)
{
    // Every file is checked before anything is read of it: a refused one stops the install at
    // once.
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

bool InstallTransaction::readyFile(const Noted &noted, QByteArray *digest,
                                   std::optional<PlacedFile> *placed, QString *error) const
{
    if (!noted.ready) {
        *error = QStringLiteral("%1: no file was made ready for it").arg(noted.relative);
        return false;
    }
    bool hardLink = false;
    const int ready = noted.ready->openOwnFile(noted.readyName, &hardLink);
    const std::optional<QByteArray> read = ready >= 0 ? InstallMarker::digestOf(ready) : std::nullopt;
    const QString reason = lastSystemError();
    *placed = placedFileOf(ready);
    if (ready >= 0)
        ::close(ready);
    if (read) {
        *digest = *read;
        return true;
    }
    // What stands there is named, by the path the user knows once shown.
    const QString shown = noted.ready->pathThroughHandle() + QLatin1Char('/') + noted.readyName;
    *error = OwnPaths::notOwnFile(*noted.ready, noted.readyName, shown);
    if (error->isEmpty() && noted.ready->kindAt(noted.readyName) == FolderHandle::Kind::Nothing)
        *error = QStringLiteral("%1 is missing.").arg(shown);
    if (error->isEmpty())
        *error = QStringLiteral("%1: %2").arg(shown, reason);
    return false;
}

bool InstallTransaction::keepBackups(QString *file, InstallJournal::Journal *journal,
                                     QString *error)
{
    // The marker and the journal name each file with a digest of it as it was, and of the file
    // made ready for it with that file itself: a later start tells by them which files stand as
    // this install left them, with or without the work folder.
    marker_ = InstallMarker::Marker{InstallMarker::newInstall(), false, {}};
    journal->install = marker_.install;
    for (size_t i = 0; i < noted_.size(); ++i) {
        Noted &noted = noted_[i];
        *file = noted.relative;
        InstallMarker::File entry{noted.relative, {}, {}};
        if (!readyFile(noted, &entry.brought, &entry.placed, error))
            return false;
        const QString target = installFolder_ + QLatin1Char('/') + noted.relative;
        if (OwnPaths::standsThere(target)) {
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
        journal->targets.push_back(
            {noted.relative, noted.backup, entry.brought, entry.placed, entry.before});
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

bool InstallTransaction::rollback(QString *error, QString *journalStays)
{
    open_ = false;
    if (!begun_) {
        // No file was replaced: the marker and the backups stand for nothing. (What stays is
        // cleared by the next start, which finds every file as the marker names it before.)
        if (markerWritten_)
            std::ignore = PutBack::clear(installFolder_, folders_, marker_.install, hook_);
        return true;
    }
    *error = InstallJournal::notInPlace(folders_, installFolder_);
    if (!error->isEmpty())
        return false;
    const std::optional<InstallJournal::Journal> journal =
        InstallJournal::read(folders_.backups, InstallJournal::path(installFolder_), error);
    if (!journal || !PutBack::restore(installFolder_, folders_, *journal, hook_, error))
        return false;
    // Every file is as before: what the install kept stands for nothing any more. What stays is
    // cleared by the next start, which finds every file as before.
    const PutBack::Cleared cleared = PutBack::clear(installFolder_, folders_, marker_.install, hook_);
    if (journalStays)
        *journalStays = cleared.journalStays;
    return true;
}

bool InstallTransaction::finish(QString *error)
{
    if (!begun_) {
        open_ = false;
        return true;
    }
    if (!finishMarker(error))
        return false;
    open_ = false;
    return true;
}

PutBack::Cleared InstallTransaction::clearUp()
{
    if (!begun_)
        return {};
    return PutBack::clear(installFolder_, folders_, marker_.install, hook_);
}
