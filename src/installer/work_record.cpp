#include "installer/work_record.h"

#include "installer/install_journal.h"
#include "installer/own_paths.h"
#include "installer/service_pack_install.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <tuple>

namespace WorkRecord {

namespace {

const QLatin1String recordName(FileName);
// A record names a few folders and a few dozen files.
constexpr qint64 LargestRecord = 1 << 20;

QString identityText(const Platform::FileIdentity &identity)
{
    return QStringLiteral("%1:%2").arg(identity.device).arg(identity.inode);
}

std::optional<Platform::FileIdentity> identityOf(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    bool deviceOk = false;
    bool inodeOk = false;
    Platform::FileIdentity identity;
    if (parts.size() == 2) {
        identity.device = parts[0].toULongLong(&deviceOk);
        identity.inode = parts[1].toULongLong(&inodeOk);
    }
    if (!deviceOk || !inodeOk)
        return std::nullopt;
    return identity;
}

// Whether the two open files hold the same bytes.
bool sameBytes(int one, int other)
{
    if (::lseek(one, 0, SEEK_SET) != 0 || ::lseek(other, 0, SEEK_SET) != 0)
        return false;
    QFile first;
    QFile second;
    if (!first.open(one, QIODevice::ReadOnly) || !second.open(other, QIODevice::ReadOnly))
        return false;
    for (;;) {
        const QByteArray a = first.read(1 << 16);
        const QByteArray b = second.read(1 << 16);
        if (a != b || first.error() != QFileDevice::NoError
            || second.error() != QFileDevice::NoError)
            return false;
        if (a.isEmpty())
            return true;
    }
}

QString folderOf(const QString &relative)
{
    return relative.left(qMax<qsizetype>(0, relative.lastIndexOf(QLatin1Char('/'))));
}

QString fileNameOf(const QString &relative)
{
    return relative.mid(relative.lastIndexOf(QLatin1Char('/')) + 1);
}

// Whether the program's file `relative` is the one the pack brought: the file made ready for it
// (unpacked, or for a file in a folder of the program, the firmware image, the copy made ready)
// left its folder, which it does only by its rename into place, or holds the same bytes.
bool isNew(const FolderHandle &root, const FolderHandle &work, const QString &relative)
{
    const QString name = fileNameOf(relative);
    const FolderHandle ready =
        work.folder(relative.contains(QLatin1Char('/')) ? QStringLiteral("staged")
                                                        : QStringLiteral("unpacked"));
    const int installed = root.below(folderOf(relative)).openFile(name);
    const int brought = ready.openFile(name);
    const bool same = installed >= 0
        && (brought >= 0 ? sameBytes(brought, installed)
                         : ready.isOpen() && ready.kindAt(name) == FolderHandle::Kind::Nothing);
    for (const int file : {brought, installed})
        if (file >= 0)
            ::close(file);
    return same;
}

} // namespace

std::optional<Record> read(const FolderHandle &work)
{
    const int file = work.openFile(recordName);
    if (file < 0)
        return std::nullopt;
    QFile in;
    if (!in.open(file, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return std::nullopt;
    const QByteArray bytes = in.read(LargestRecord + 1);
    QJsonParseError parsed;
    const QJsonObject root = QJsonDocument::fromJson(bytes, &parsed).object();
    if (bytes.size() > LargestRecord || parsed.error != QJsonParseError::NoError)
        return std::nullopt;
    Record record;
    const QJsonObject folders = root.value(QStringLiteral("folders")).toObject();
    for (auto it = folders.begin(); it != folders.end(); ++it)
        if (const auto identity = identityOf(it.value().toString()))
            record.folders.insert(it.key(), *identity);
    for (const QJsonValue &file : root.value(QStringLiteral("replacing")).toArray())
        record.replacing << file.toString();
    return record;
}

bool write(const FolderHandle &work, const Record &record, QString *error)
{
    QJsonObject folders;
    for (auto it = record.folders.begin(); it != record.folders.end(); ++it)
        folders.insert(it.key(), identityText(it.value()));
    const QByteArray text =
        QJsonDocument(QJsonObject{{QStringLiteral("folders"), folders},
                                  {QStringLiteral("replacing"),
                                   QJsonArray::fromStringList(record.replacing)}})
            .toJson();
    return work.placeBytes(text, work, recordName, error);
}

bool noteFolder(const FolderHandle &work, const QString &name, const FolderHandle &folder,
                QString *error)
{
    Record record = read(work).value_or(Record{});
    const std::optional<Platform::FileIdentity> identity = folder.identity();
    if (!identity) {
        *error = QStringLiteral("%1: %2").arg(name, lastSystemError());
        return false;
    }
    record.folders.insert(name, *identity);
    return write(work, record, error);
}

bool setReplacing(const FolderHandle &root, const QString &workName, const FolderHandle &work,
                  const QStringList &files, QString *error)
{
    if (!root.holds(workName, work)) {
        *error = OwnPaths::takenFolder(root, workName, workName);
        return false;
    }
    Record record = read(work).value_or(Record{});
    if (record.replacing == files)
        return true;
    record.replacing = files;
    return write(work, record, error);
}

void removeOwn(const FolderHandle &root, const QString &workName, const FolderHandle &work,
               QStringList *kept)
{
    QString ignored;
    const std::optional<Record> record = read(work);
    if (!record) {
        // What cannot be removed stays, and the next start tries again.
        std::ignore = root.removeEmptied(workName, work, &ignored);
        return;
    }
    const std::optional<QStringList> names = work.names();
    if (!names)
        return;
    QStringList stays;
    for (const QString &name : *names) {
        if (name == recordName)
            continue;
        switch (work.kindAt(name)) {
        case FolderHandle::Kind::Nothing:
            break;
        case FolderHandle::Kind::Link:
            // The link itself goes; what it leads to stays as it is.
            // What cannot be removed keeps the work folder standing, which its callers find there.
            std::ignore = work.remove(name, &ignored);
            break;
        case FolderHandle::Kind::Folder: {
            const FolderHandle inner = work.folder(name);
            const auto made = record->folders.find(name);
            if (inner.isOpen() && made != record->folders.end() && inner.identity() == *made)
                // What cannot be removed keeps the work folder standing, which callers find.
                std::ignore = work.removeEmptied(name, inner, &ignored);
            else
                stays << name;
            break;
        }
        case FolderHandle::Kind::Other:
            // The record's own part file, left by a write cut off, is the installer's.
            if (name.startsWith(recordName + QLatin1Char('.')))
                // What cannot be removed keeps the work folder standing, which callers find.
                std::ignore = work.remove(name, &ignored);
            else
                stays << name;
            break;
        }
    }
    if (kept)
        *kept = stays;
    if (!stays.isEmpty())
        return;
    if (::unlinkat(work.handle(), QFile::encodeName(recordName).constData(), 0) != 0
        && errno != ENOENT)
        return;
    if (root.holds(workName, work))
        ::unlinkat(root.handle(), QFile::encodeName(workName).constData(), AT_REMOVEDIR);
}

std::optional<QString> backupsOutOfReach(const QString &programFolder)
{
    const FolderHandle root = FolderHandle::openPath(programFolder);
    const FolderHandle work = root.folder(QLatin1String(InstallJournal::WorkFolder));
    const std::optional<Record> record = read(work);
    if (!record || record->replacing.isEmpty())
        return std::nullopt;
    const QLatin1String backupName(InstallJournal::BackupFolder);
    const FolderHandle backups = work.folder(backupName);
    const auto made = record->folders.find(backupName);
    if (backups.isOpen() && made != record->folders.end() && backups.identity() == *made)
        return std::nullopt;
    const QString shown = InstallJournal::backupFolder(programFolder);
    const QString reason = work.kindAt(backupName) == FolderHandle::Kind::Nothing
        ? QStringLiteral("%1 is missing.").arg(shown)
        : OwnPaths::takenFolder(work, backupName, shown);
    QString newFiles;
    QString others;
    for (const QString &file : record->replacing)
        (isNew(root, work, file) ? newFiles : others) += ServicePack::listLine(file);
    QString text = QStringLiteral("An installation in %1 was interrupted, and the backups of the "
                                  "files it replaced are out of the installer's reach:\n%2\n")
                       .arg(programFolder, reason);
    if (!newFiles.isEmpty())
        text += QStringLiteral("These files are new, as the service pack brings them:\n")
            + newFiles;
    if (!others.isEmpty())
        text += QStringLiteral("These files are as before, or the installer cannot tell:\n")
            + others;
    return text
        + QStringLiteral("The installer removes and changes nothing while the backups are "
                         "away: put the folder %1 back in its place and start the installer "
                         "again.")
              .arg(shown);
}

} // namespace WorkRecord
