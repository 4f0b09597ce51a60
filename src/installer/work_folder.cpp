#include "installer/work_folder.h"

#include "installer/install_journal.h"
#include "installer/own_paths.h"
#include "installer/work_record.h"

#include <QDir>
#include <tuple>

namespace {

const QLatin1String workFolderName(InstallJournal::WorkFolder);
const QLatin1String unpackedName(WorkRecord::UnpackedFolder);
const QLatin1String stagedName(WorkRecord::StagedFolder);

} // namespace

WorkFolder::WorkFolder(const QString &programFolder, InstallStep::Hook hook)
    : programFolder_(QDir::cleanPath(programFolder)),
      path_(InstallJournal::workFolder(programFolder_)), hook_(std::move(hook))
{
}

WorkFolder::~WorkFolder()
{
    QString ignored;
    if (made_ && !InstallJournal::exists(programFolder_))
        // Nobody is left to tell; what stays of the work folder goes at the next start.
        std::ignore = remove(&ignored);
}

bool WorkFolder::step(const QString &change, QString *error) const
{
    return InstallStep::allowed(hook_, change, error);
}

QString WorkFolder::shown(QString text) const
{
    const QString slash = QStringLiteral("/");
    text.replace(unpacked() + slash, path_ + slash + unpackedName + slash);
    return text.replace(staged() + slash, path_ + slash + stagedName + slash);
}

bool WorkFolder::remove(QString *refusal)
{
    if (!made_)
        return true;
    made_ = false;
    QString ignored;
    if (!step(QStringLiteral("remove the work folder"), &ignored))
        return true;
    if (!root_.holds(workFolderName, work_)) {
        *refusal = OwnPaths::takenFolder(root_, workFolderName, path_);
        return false;
    }
    // Only what the installer made goes: a folder someone else put in it stays, with the work
    // folder and its record.
    WorkRecord::removeOwn(root_, workFolderName, work_);
    return true;
}

void WorkFolder::removeLeftOver(const QString &programFolder,
                                const InstallStep::Hook &hook)
{
    const QString root = QDir::cleanPath(programFolder);
    // A work folder that holds a journal is left whole: the journal is put back, or told.
    if (InstallJournal::exists(root))
        return;
    const FolderHandle folder = FolderHandle::openPath(root);
    QString ignored;
    const FolderHandle work =
        OwnPaths::ownFolder(folder, workFolderName, InstallJournal::workFolder(root), &ignored);
    if (work.isOpen()
        && InstallStep::allowed(hook, QStringLiteral("remove the work folder left over"),
                                       &ignored))
        WorkRecord::removeOwn(folder, workFolderName, work);
}

bool WorkFolder::make(QString *error)
{
    root_ = FolderHandle::openPath(programFolder_);
    if (root_.kindAt(workFolderName) != FolderHandle::Kind::Nothing) {
        // Only a folder itself is emptied: the entries in it go, links among them included,
        // without following any.
        const FolderHandle leftOver = OwnPaths::ownFolder(root_, workFolderName, path_, error);
        if (!leftOver.isOpen() || !step(QStringLiteral("remove the work folder left over"), error))
            return false;
        QStringList kept;
        WorkRecord::removeOwn(root_, workFolderName, leftOver, &kept);
        if (!kept.isEmpty()) {
            *error = QStringLiteral("The folder %1 holds what the installer did not make (%2): "
                                    "it leaves it as it is. Move it away and try again.")
                         .arg(path_, kept.join(QStringLiteral(", ")));
            return false;
        }
        if (root_.kindAt(workFolderName) != FolderHandle::Kind::Nothing) {
            *error = QStringLiteral("The folder %1 cannot be emptied.").arg(path_);
            return false;
        }
    }
    if (!step(QStringLiteral("make the work folder"), error))
        return false;
    // Made here and now, and opened as a folder itself, so nothing planted in between is taken
    // for it.
    if (!root_.makeFolder(workFolderName) || !(work_ = root_.folder(workFolderName)).isOpen()) {
        *error = QStringLiteral("The folder %1 cannot be created: %2.").arg(path_, lastSystemError());
        return false;
    }
    made_ = true;
    for (const auto &[name, folder] : {std::pair{unpackedName, &unpacked_}, {stagedName, &staged_}})
        if (!work_.makeFolder(name) || !(*folder = work_.folder(name)).isOpen()) {
            *error = QStringLiteral("The folder %1/%2 cannot be created: %3.")
                         .arg(path_, name, lastSystemError());
            return false;
        }
    // The record of the folders made here, so that no start removes a folder it did not make.
    WorkRecord::Record record;
    for (const auto &[name, folder] : {std::pair{unpackedName, &unpacked_}, {stagedName, &staged_}})
        if (const std::optional<Platform::FileIdentity> identity = folder->identity())
            record.folders.insert(name, *identity);
    if (!WorkRecord::write(work_, record, error)) {
        *error = QStringLiteral("%1/%2: %3").arg(path_, QLatin1String(WorkRecord::FileName), *error);
        return false;
    }
    return true;
}
