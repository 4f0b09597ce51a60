#include "installer/work_folder.h"

#include "installer/install_journal.h"
#include "installer/own_paths.h"

#include <QDir>

WorkFolder::WorkFolder(const QString &programFolder, InstallTransaction::StepHook hook)
    : programFolder_(QDir::cleanPath(programFolder)),
      path_(InstallJournal::workFolder(programFolder_)), hook_(std::move(hook))
{
}

WorkFolder::~WorkFolder()
{
    if (made_ && !InstallJournal::exists(programFolder_))
        remove();
}

bool WorkFolder::step(const QString &change, QString *error) const
{
    return InstallTransaction::allowed(hook_, change, error);
}

void WorkFolder::remove() const
{
    // Only a real folder is emptied: the entries in it are removed, links among them included,
    // without following any.
    QString ignored;
    if (OwnPaths::isRealFolder(path_) && step(QStringLiteral("remove the work folder"), &ignored))
        QDir(path_).removeRecursively();
}

bool WorkFolder::make(QString *error)
{
    *error = OwnPaths::folderRefusal(path_, path_);
    if (!error->isEmpty())
        return false;
    if (OwnPaths::standsThere(path_)) {
        if (!step(QStringLiteral("remove the work folder left over"), error))
            return false;
        if (!QDir(path_).removeRecursively()) {
            *error = QStringLiteral("The folder %1 cannot be emptied.").arg(path_);
            return false;
        }
    }
    if (!step(QStringLiteral("make the work folder"), error))
        return false;
    // Made here and now, so nothing planted in between is taken for it.
    if (!QDir().mkdir(path_)) {
        *error = QStringLiteral("The folder %1 cannot be created.").arg(path_);
        return false;
    }
    made_ = true;
    for (const QString &folder : {unpacked(), staged()})
        if (!QDir().mkdir(folder)) {
            *error = QStringLiteral("The folder %1 cannot be created.").arg(folder);
            return false;
        }
    return true;
}
