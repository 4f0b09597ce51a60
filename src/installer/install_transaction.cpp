#include "installer/install_transaction.h"

#include "installer/cab_lumavex.h"
#include "installer/install_journal.h"
#include "installer/own_paths.h"
#include "platform/system/durable_rename.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>

namespace {

constexpr QFile::Permissions newFilePermissions = QFile::ReadOwner | QFile::WriteOwner
    | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther;

bool plainCopy(const QString &source, const QString &target, QString *error)
{
    QFile from(source);
    if (!from.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(source, from.errorString());
        return false;
    }
    QFile to(target);
    if (!to.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error = QStringLiteral("%1: %2").arg(target, to.errorString());
        return false;
    }
    while (!from.atEnd()) {
        const QByteArray block = from.read(1 << 16);
        if (block.isEmpty() && from.error() != QFileDevice::NoError) {
            *error = QStringLiteral("%1: %2").arg(source, from.errorString());
            return false;
        }
        if (to.write(block) != block.size()) {
            *error = QStringLiteral("%1: %2").arg(target, to.errorString());
            return false;
        }
    }
    if (!to.flush()) {
        *error = QStringLiteral("%1: %2").arg(target, to.errorString());
        return false;
    }
    return true;
}

// Copies `source` whole under a unique name in `folder`, with `permissions`, and renames the copy
// to `target` once it is on the disk: `target` is the old file or the whole copy, and a kill
// leaves the partial copy in `folder` only.
bool copyInto(const QString &source, const QString &folder, const QString &target,
              QFile::Permissions permissions, QString *error)
{
    QTemporaryFile part(folder + QStringLiteral("/part.XXXXXX"));
    if (!part.open()) {
        *error = QStringLiteral("%1: %2").arg(part.fileTemplate(), part.errorString());
        return false;
    }
    part.close();
    if (!plainCopy(source, part.fileName(), error))
        return false;
    part.setPermissions(permissions);
    if (!Platform::DurableRename(part.fileName(), target, error))
        return false;
    part.setAutoRemove(false);
    return true;
}

QString folderOf(const QString &relative)
{
    return relative.left(qMax<qsizetype>(0, relative.lastIndexOf(QLatin1Char('/'))));
}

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
        rollback(&ignored);
    }
}

bool InstallTransaction::step(const QString &change, QString *error) const
{
    return allowed(hook_, change, error);
}

void InstallTransaction::note(const QString &relative)
{
    for (const Noted &noted : noted_)
        if (noted.relative == relative)
            return;
    noted_.push_back({relative, {}, newFilePermissions});
}

bool InstallTransaction::begin(QString *file, QString *error)
{
    // Every file is checked before the first backup: a refused one stops the install at once.
    for (Noted &noted : noted_) {
        *file = noted.relative;
        const QFileInfo info(installFolder_ + QLatin1Char('/') + noted.relative);
        *error = OwnPaths::linkOnTheWay(installFolder_, noted.relative);
        // A file marked read-only stays as it is, also for a user whom the system would let
        // write.
        if (error->isEmpty() && info.exists()
            && (!info.isFile() || !info.isWritable() || !(info.permissions() & QFile::WriteOwner)))
            *error = QStringLiteral("%1: Access is denied.").arg(noted.relative);
        if (!error->isEmpty())
            return false;
        if (info.exists())
            noted.permissions = info.permissions();
    }
    file->clear();
    const QString backups = InstallJournal::backupFolder(installFolder_);
    if (!step(QStringLiteral("make the backup folder"), error))
        return false;
    if (!QDir().mkdir(backups)) {
        *error = QStringLiteral("%1: the folder cannot be created").arg(backups);
        return false;
    }
    InstallJournal::Journal journal;
    for (size_t i = 0; i < noted_.size(); ++i) {
        Noted &noted = noted_[i];
        const QString target = installFolder_ + QLatin1Char('/') + noted.relative;
        if (OwnPaths::standsThere(target)) {
            *file = noted.relative;
            noted.backup = QString::number(i);
            if (!step(QStringLiteral("back up ") + noted.relative, error)
                || !copyInto(target, backups, backups + QLatin1Char('/') + noted.backup,
                             noted.permissions, error))
                return false;
        }
        journal.targets.push_back({noted.relative, noted.backup});
        // The folders the file needs and the program folder lacks are made, and removed again
        // when the install is put back.
        for (const QString &folder : foldersOnTheWay(noted.relative))
            if (!OwnPaths::standsThere(installFolder_ + QLatin1Char('/') + folder)
                && !newFolders_.contains(folder))
                newFolders_ << folder;
    }
    file->clear();
    journal.newFolders = newFolders_;
    if (!step(QStringLiteral("write the journal"), error))
        return false;
    const bool written = InstallJournal::write(installFolder_, journal, error);
    // A journal renamed into place whose folder could not be flushed still counts.
    begun_ = InstallJournal::exists(installFolder_);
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
        if (!QDir().mkdir(path)) {
            *error = QStringLiteral("%1: the folder cannot be created").arg(folder);
            return false;
        }
        if (!Platform::FlushFolder(QFileInfo(path).absolutePath(), error))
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
    QFile::setPermissions(staged, noted->permissions);
    if (Platform::DurableRename(staged, installFolder_ + QLatin1Char('/') + relative, error))
        return true;
    // Paths inside the program folder are named from it: the reason fits the window.
    error->replace(installFolder_ + QLatin1Char('/'), QString());
    return false;
}

bool InstallTransaction::rollback(QString *error)
{
    open_ = false;
    return !begun_ || putBack(installFolder_, hook_, error);
}

bool InstallTransaction::commit(QString *error)
{
    open_ = false;
    if (!begun_)
        return true;
    const QString backups = InstallJournal::backupFolder(installFolder_);
    if (!step(QStringLiteral("remove the journal"), error)
        || !QFile::remove(InstallJournal::path(installFolder_))
        || !Platform::FlushFolder(backups, error)) {
        if (error->isEmpty())
            *error = QStringLiteral("%1 cannot be removed.")
                         .arg(InstallJournal::path(installFolder_));
        QString restoreError;
        if (!putBack(installFolder_, hook_, &restoreError))
            *error += QLatin1Char('\n') + restoreError;
        return false;
    }
    // From here the install is whole; the backups are only in the way.
    QString ignored;
    step(QStringLiteral("remove the backups"), &ignored);
    QDir(backups).removeRecursively();
    return true;
}

bool InstallTransaction::putBack(const QString &installFolder, const StepHook &hook,
                                 QString *error)
{
    const QString root = QDir::cleanPath(installFolder);
    if (!InstallJournal::exists(root))
        return true;
    const QString work = InstallJournal::workFolder(root);
    const QString backups = InstallJournal::backupFolder(root);
    for (const QString &folder : {work, backups}) {
        *error = OwnPaths::folderRefusal(folder, folder);
        if (!error->isEmpty())
            return false;
    }
    const std::optional<InstallJournal::Journal> journal = InstallJournal::read(root, error);
    if (!journal)
        return false;
    QStringList failed;
    for (auto it = journal->targets.rbegin(); it != journal->targets.rend(); ++it) {
        const QString target = root + QLatin1Char('/') + it->relative;
        // The folders on the way must still be real; the file itself may be anything, since a
        // rename or a removal replaces a link without following it.
        QString reason = OwnPaths::linkOnTheWay(root, folderOf(it->relative));
        // A program that holds the file open would go on with the one replaced under it.
        if (reason.isEmpty() && modCabLumavex::IsFileInUse(target))
            reason = QStringLiteral("it is in use by another program");
        if (reason.isEmpty() && it->backup.isEmpty()) {
            if (OwnPaths::standsThere(target)
                && allowed(hook, QStringLiteral("remove the new file ") + it->relative, &reason)
                && !QFile::remove(target))
                reason = QStringLiteral("it cannot be removed");
        } else if (reason.isEmpty()) {
            const QString backup = backups + QLatin1Char('/') + it->backup;
            const QFileInfo kept(backup);
            if (!kept.isFile() || kept.isSymLink())
                reason = QStringLiteral("its backup %1 is missing").arg(backup);
            else if (allowed(hook, QStringLiteral("put back ") + it->relative, &reason))
                copyInto(backup, work, target, kept.permissions(), &reason);
        }
        if (!reason.isEmpty())
            failed << it->relative + QStringLiteral(": ") + reason;
    }
    if (!failed.isEmpty()) {
        *error = failed.join(QLatin1Char('\n'));
        return false;
    }
    QString ignored;
    for (auto it = journal->newFolders.crbegin(); it != journal->newFolders.crend(); ++it)
        if (allowed(hook, QStringLiteral("remove the new folder ") + *it, &ignored))
            QDir().rmdir(root + QLatin1Char('/') + *it);
    const QString journalPath = InstallJournal::path(root);
    if (!allowed(hook, QStringLiteral("remove the journal"), error) || !QFile::remove(journalPath)
        || !Platform::FlushFolder(backups, error)) {
        if (error->isEmpty())
            *error = QStringLiteral("%1 cannot be removed.").arg(journalPath);
        return false;
    }
    allowed(hook, QStringLiteral("remove the work folder"), &ignored);
    QDir(work).removeRecursively();
    return true;
}
