#include "installer/work_record.h"

#include "installer/install_journal.h"
#include "installer/own_paths.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <tuple>

namespace WorkRecord {

using InstallJournal::identityOf;
using InstallJournal::identityText;

namespace {

const QLatin1String recordName(FileName);
// A record names a few folders and a few dozen files.
constexpr qint64 LargestRecord = 1 << 20;

} // namespace

std::optional<Record> read(const FolderHandle &work)
{
    const std::optional<QByteArray> bytes = readUpTo(work.openFile(recordName), LargestRecord);
    if (!bytes || bytes->size() > LargestRecord)
        return std::nullopt;
    QJsonParseError parsed;
    const QJsonObject root = QJsonDocument::fromJson(*bytes, &parsed).object();
    if (parsed.error != QJsonParseError::NoError)
        return std::nullopt;
    Record record;
    const QJsonObject folders = root.value(QStringLiteral("folders")).toObject();
    for (auto it = folders.begin(); it != folders.end(); ++it)
        if (const auto identity = identityOf(it.value().toString()))
            record.folders.insert(it.key(), *identity);
    return record;
}

bool write(const FolderHandle &work, const Record &record, QString *error)
{
    QJsonObject folders;
    for (auto it = record.folders.begin(); it != record.folders.end(); ++it)
        folders.insert(it.key(), identityText(it.value()));
    const QByteArray text = QJsonDocument(QJsonObject{{QStringLiteral("folders"), folders}}).toJson();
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

void removeOwn(const FolderHandle &root, const QString &workName, const FolderHandle &work,
               QStringList *kept)
{
    QString ignored;
    const std::optional<Record> record = read(work);
    const std::optional<QStringList> names = work.names();
    if (!names)
        return;
    QStringList stays;
    for (const QString &name : *names) {
        if (record && name == recordName)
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
            // Without a record, the folders the installer makes before it: only these, by name.
            const bool made = record
                ? record->folders.contains(name) && inner.identity() == record->folders.value(name)
                : name == QLatin1String(UnpackedFolder) || name == QLatin1String(StagedFolder);
            // No backup goes while the journal that names it stands.
            if (inner.isOpen() && name == QLatin1String(InstallJournal::BackupFolder)
                && InstallJournal::standsIn(inner))
                stays << name + QStringLiteral(": it holds a journal");
            else if (inner.isOpen() && made)
                // What cannot be removed keeps the work folder standing, which callers find.
                std::ignore = work.removeEmptied(name, inner, &ignored);
            // A run cut off after it made its backup folder and before its record named it
            // left that folder empty: no backup was written into it yet. Removed only while
            // empty, so a backup folder someone else filled stays, named.
            else if (!(name == QLatin1String(InstallJournal::BackupFolder) && inner.isOpen()
                       && ::unlinkat(work.handle(), QFile::encodeName(name).constData(),
                                     AT_REMOVEDIR)
                           == 0))
                stays << name;
            break;
        }
        case FolderHandle::Kind::Other: {
            // The part files of the record and of a put-back's copy, left by a write cut off, are
            // the installer's.
            const QString kind = OwnPaths::notAFile(work, name);
            if (OwnPaths::isOwnPart(work, name, recordName + QLatin1Char('.'))
                || OwnPaths::isOwnPart(work, name, QLatin1String(CopyPartPrefix)))
                // What cannot be removed keeps the work folder standing, which callers find.
                std::ignore = work.remove(name, &ignored);
            else
                stays << (kind.isEmpty() ? name : name + QStringLiteral(": ") + kind);
            break;
        }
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

} // namespace WorkRecord
