#include "installer/install_transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <filesystem>
#include <system_error>

namespace {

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

bool renameOver(const QString &from, const QString &to, QString *error)
{
    std::error_code failure;
    std::filesystem::rename(QFile::encodeName(from).toStdString(),
                            QFile::encodeName(to).toStdString(), failure);
    if (failure) {
        *error = QStringLiteral("%1: %2").arg(to, QString::fromStdString(failure.message()));
        return false;
    }
    return true;
}

// Writes `target` from `source` through a temporary file beside it and a rename, with the
// given permissions.
bool writeWhole(const InstallTransaction::Copier &copier, const QString &source,
                const QString &target, QFile::Permissions permissions, QString *error)
{
    QTemporaryFile part(target + QStringLiteral(".XXXXXX"));
    if (!part.open()) {
        *error = QStringLiteral("%1: %2").arg(target, part.errorString());
        return false;
    }
    part.close();
    if (!copier(source, part.fileName(), error))
        return false;
    part.setPermissions(permissions);
    if (!renameOver(part.fileName(), target, error))
        return false;
    part.setAutoRemove(false);
    return true;
}

constexpr QFile::Permissions newFilePermissions = QFile::ReadOwner | QFile::WriteOwner
    | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther;

} // namespace

InstallTransaction::InstallTransaction(QString installFolder, QString backupFolder)
    : installFolder_(QDir::cleanPath(std::move(installFolder))),
      backupFolder_(QDir::cleanPath(std::move(backupFolder))),
      copier_(plainCopy)
{
}

InstallTransaction::~InstallTransaction()
{
    if (open_) {
        QString ignored;
        rollback(&ignored);
    }
}

QString InstallTransaction::absolute(const QString &relative) const
{
    return installFolder_ + QLatin1Char('/') + relative;
}

bool InstallTransaction::makeFolders(const QString &relative, QString *error)
{
    const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString path = installFolder_;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        path += QLatin1Char('/') + parts[i];
        if (QFileInfo(path).isDir())
            continue;
        if (!QDir().mkdir(path)) {
            *error = QStringLiteral("%1: the folder cannot be created").arg(path);
            return false;
        }
        createdFolders_.append(path);
    }
    return true;
}

bool InstallTransaction::keep(const QString &relative, QString *error)
{
    for (const Noted &noted : noted_)
        if (noted.relative == relative)
            return true;
    const QString path = absolute(relative);
    Noted noted{relative, {}};
    if (QFileInfo::exists(path)) {
        if (!QDir().mkpath(backupFolder_)) {
            *error = QStringLiteral("%1: the folder cannot be created").arg(backupFolder_);
            return false;
        }
        noted.backup = backupFolder_ + QStringLiteral("/%1").arg(noted_.size());
        QFile::remove(noted.backup);
        if (!plainCopy(path, noted.backup, error))
            return false;
        QFile::setPermissions(noted.backup, QFile::permissions(path));
    }
    noted_.push_back(noted);
    return true;
}

bool InstallTransaction::replace(const QString &source, const QString &relative, QString *error)
{
    const QString target = absolute(relative);
    const QFileInfo info(target);
    // A file marked read-only stays as it is, also for a user whom the system would let write.
    if (info.exists()
        && (!info.isFile() || !info.isWritable() || !(info.permissions() & QFile::WriteOwner))) {
        *error = QStringLiteral("%1: Access is denied.").arg(relative);
        return false;
    }
    const QFile::Permissions permissions =
        info.exists() ? QFile::permissions(target) : newFilePermissions;
    if (makeFolders(relative, error) && keep(relative, error)
        && writeWhole(copier_, source, target, permissions, error))
        return true;
    // Paths inside the program folder are named from it: the reason fits the window.
    error->replace(installFolder_ + QLatin1Char('/'), QString());
    return false;
}

bool InstallTransaction::rollback(QString *error)
{
    open_ = false;
    QStringList failed;
    for (auto it = noted_.rbegin(); it != noted_.rend(); ++it) {
        const QString target = absolute(it->relative);
        if (it->backup.isEmpty()) {
            if (QFileInfo::exists(target) && !QFile::remove(target))
                failed << target;
            continue;
        }
        QString ignored;
        if (!writeWhole(plainCopy, it->backup, target, QFile::permissions(it->backup), &ignored))
            failed << target;
    }
    for (auto it = createdFolders_.rbegin(); it != createdFolders_.rend(); ++it)
        QDir().rmdir(*it);
    noted_.clear();
    createdFolders_.clear();
    QDir(backupFolder_).removeRecursively();
    if (failed.isEmpty())
        return true;
    *error = QStringLiteral("These files could not be restored: %1").arg(failed.join(", "));
    return false;
}

void InstallTransaction::commit()
{
    open_ = false;
    noted_.clear();
    createdFolders_.clear();
    QDir(backupFolder_).removeRecursively();
}

QStringList InstallTransaction::changed() const
{
    QStringList list;
    for (const Noted &noted : noted_)
        list << noted.relative;
    return list;
}
