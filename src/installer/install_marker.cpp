/*
 * Keeps the install marker in the program folder as a JSON record. It holds an install's id,
 * whether that install is still replacing files or has finished, and each file's digests before
 * and after. read sorts out what stands at the marker's name. write and remove change the record
 * only for the install id they are given, carrying earlier finished ids in finishedEarlier so that
 * tellsFinished still answers for them. Writes go through FolderHandle::placeBytes, whose part
 * files removeLeftOverParts deletes. digestOf and digestAt give a file's hex SHA-256 from a
 * descriptor, or from a relative path walked folder by folder through handles.
 */
#include "installer/install_marker.h"

#include "installer/install_journal.h"
#include "installer/own_paths.h"
#include "platform/system/working_file.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace InstallMarker {

namespace {

const QLatin1String markerName(FileName);
// A marker names a few dozen files.
constexpr qint64 LargestMarker = 1 << 20;
const QString finishedState = QStringLiteral("finished");
const QString replacingState = QStringLiteral("replacing");

QByteArray encoded(const Marker &marker)
{
    QJsonArray files;
    for (const File &file : marker.files) {
        QJsonObject entry{{QStringLiteral("file"), file.relative},
                          {QStringLiteral("before"), QString::fromLatin1(file.before)},
                          {QStringLiteral("new"), QString::fromLatin1(file.brought)}};
        if (file.placed)
            entry.insert(QStringLiteral("placed"), InstallJournal::placedText(*file.placed));
        files.append(entry);
    }
    QJsonObject root{{QStringLiteral("install"), marker.install},
                     {QStringLiteral("state"), marker.finished ? finishedState : replacingState},
                     {QStringLiteral("files"), files}};
    // An empty finishedEarlier is left out, and decoded reads a missing array back as empty.
    if (!marker.finishedEarlier.isEmpty())
        root.insert(QStringLiteral("finishedEarlier"),
                    QJsonArray::fromStringList(marker.finishedEarlier));
    return QJsonDocument(root).toJson();
}

std::optional<Marker> decoded(const QByteArray &bytes)
{
    QJsonParseError parsed;
    const QJsonObject root = QJsonDocument::fromJson(bytes, &parsed).object();
    Marker marker;
    marker.install = root.value(QStringLiteral("install")).toString();
    const QString state = root.value(QStringLiteral("state")).toString();
    marker.finished = state == finishedState;
    // A marker is refused when its JSON does not parse, it has no install id, or its state is
    // neither of the two words above.
    if (parsed.error != QJsonParseError::NoError || marker.install.isEmpty()
        || (!marker.finished && state != replacingState))
        return std::nullopt;
    for (const QJsonValue &value : root.value(QStringLiteral("files")).toArray()) {
        const QJsonObject file = value.toObject();
        marker.files.push_back(
            {file.value(QStringLiteral("file")).toString(),
             file.value(QStringLiteral("before")).toString().toLatin1(),
             file.value(QStringLiteral("new")).toString().toLatin1(),
             InstallJournal::placedOf(file.value(QStringLiteral("placed")).toString())});
    }
    // Empty ids are dropped, so finishedEarlier never holds one and tellsFinished never matches an
    // empty id through it.
    for (const QJsonValue &value : root.value(QStringLiteral("finishedEarlier")).toArray())
        if (const QString install = value.toString(); !install.isEmpty())
            marker.finishedEarlier << install;
    return marker;
}

// Places `marker` at the marker's name, over what stands there; false with the reason.
bool place(const FolderHandle &root, const QString &programFolder, const Marker &marker,
           bool exclusive, QString *error)
{
    QString reason;
    // exclusive is passed on to placeBytes; write sets it only for a first marker where nothing
    // stood.
    if (root.placeBytes(encoded(marker), root, markerName, &reason, exclusive))
        return true;
    *error = QStringLiteral("%1: %2").arg(path(programFolder), reason);
    return false;
}

} // namespace

bool tellsFinished(const Marker &marker, const QString &install)
{
    // With marker install "A" finished and finishedEarlier ["Z"], both "A" and "Z" count as
    // finished. While "A" is still replacing, only "Z" does, and an empty id never counts.
    return !install.isEmpty()
        && ((marker.finished && marker.install == install)
            || marker.finishedEarlier.contains(install));
}

QString path(const QString &programFolder)
{
    return programFolder + QLatin1Char('/') + markerName;
}

Found read(const FolderHandle &root, const QString &programFolder)
{
    Found found;
    const QString shown = path(programFolder);
    if (root.kindAt(markerName) == FolderHandle::Kind::Nothing)
        return found;
    if (const QString other = OwnPaths::notAFile(root, markerName); !other.isEmpty()) {
        found.kind = Found::Kind::Refused;
        found.refusal = QStringLiteral("%1 is %2, not the installer's marker.").arg(shown, other);
        return found;
    }
    // No bytes gives "cannot be read", while bytes that decode to no marker give "not the
    // installer's marker".
    const std::optional<QByteArray> bytes = readUpTo(root.openFile(markerName), LargestMarker);
    const std::optional<Marker> marker =
        bytes && bytes->size() <= LargestMarker ? decoded(*bytes) : std::nullopt;
    if (!marker) {
        found.kind = Found::Kind::Refused;
        found.refusal = bytes ? QStringLiteral("%1 is not the installer's marker.").arg(shown)
                              : QStringLiteral("%1 cannot be read.").arg(shown);
        return found;
    }
    found.kind = Found::Kind::Marker;
    found.marker = *marker;
    return found;
}

bool write(const FolderHandle &root, const QString &programFolder, const Marker &marker,
           bool first, QString *error)
{
    const QString shown = path(programFolder);
    const Found standing = read(root, programFolder);
    // A first marker placed where nothing stood takes the exclusive path.
    if (first && standing.kind == Found::Kind::None)
        return place(root, programFolder, marker, true, error);
    Marker written = marker;
    // If the marker standing is for install "A", finished, with finishedEarlier ["Z"], the new
    // marker gets finishedEarlier ["Z", "A"].
    if (first && standing.kind == Found::Kind::Marker && standing.marker.finished) {
        // The finished install's journal may still stand somewhere (its folder moved away): the
        // new marker goes on telling that it finished.
        written.finishedEarlier = standing.marker.finishedEarlier;
        written.finishedEarlier << standing.marker.install;
        return place(root, programFolder, written, false, error);
    }
    // Any other first write is refused, as is a later write when no marker stands or the marker
    // belongs to another install. A Refused marker passes its own reason on.
    if (first || standing.kind != Found::Kind::Marker
        || standing.marker.install != marker.install) {
        *error = standing.kind == Found::Kind::Refused ? standing.refusal
            : first ? QStringLiteral("%1 stands already.").arg(shown)
                    : QStringLiteral("%1 is no longer the marker of this installation.").arg(shown);
        return false;
    }
    // The earlier list comes from the marker on disk, not from the caller, so an update cannot
    // drop ids it did not know of.
    written.finishedEarlier = standing.marker.finishedEarlier;
    return place(root, programFolder, written, false, error);
}

bool remove(const FolderHandle &root, const QString &programFolder, const QString &install,
            QString *error)
{
    const Found standing = read(root, programFolder);
    // With no marker, or anything else at its name, there is nothing of this install's to remove,
    // and the call succeeds.
    if (standing.kind != Found::Kind::Marker)
        return true;
    const Marker &marker = standing.marker;
    // For another install's marker, only this id's entry in finishedEarlier is removed, and the
    // marker stays.
    if (marker.install != install) {
        if (!marker.finishedEarlier.contains(install))
            return true;
        Marker rest = marker;
        rest.finishedEarlier.removeAll(install);
        return place(root, programFolder, rest, false, error);
    }
    // With finishedEarlier ["Z", "A"], the marker becomes a finished marker for "A" with
    // finishedEarlier ["Z"] and no files.
    if (!marker.finishedEarlier.isEmpty()) {
        // The installs finished earlier are told on by a marker of the last of them.
        Marker earlier{marker.finishedEarlier.last(), true, {}, marker.finishedEarlier};
        earlier.finishedEarlier.removeLast();
        return place(root, programFolder, earlier, false, error);
    }
    // A marker already gone (ENOENT) counts as removed; then the folder is flushed, and that
    // result becomes the return value.
    if (::unlinkat(root.handle(), QFile::encodeName(markerName).constData(), 0) != 0
        && errno != ENOENT) {
        *error = QStringLiteral("%1 cannot be removed: %2").arg(path(programFolder),
                                                               lastSystemError());
        return false;
    }
    return root.flush(error);
}

void removeLeftOverParts(const FolderHandle &root)
{
    // The part files that FolderHandle::placeBytes makes for the marker: its name, a dot and six
    // letters or digits.
    const QString prefix = QLatin1String(FileName) + QLatin1Char('.');
    const std::optional<QStringList> names = root.names();
    // When the folder's names cannot be listed, nothing is removed, and failed unlinks are
    // ignored.
    for (const QString &name : names.value_or(QStringList()))
        if (OwnPaths::isOwnPart(root, name, prefix))
            ::unlinkat(root.handle(), QFile::encodeName(name).constData(), 0);
}

QString newInstall()
{
    return Platform::UnpredictableName(24);
}

std::optional<QByteArray> digestOf(int file)
{
    QCryptographicHash digest(QCryptographicHash::Sha256);
    char block[1 << 16];
    // pread reads from an explicit offset, so the descriptor's position is neither used nor
    // changed. A 100000-byte file is read as 65536 bytes, then 34464, then 0, which ends the loop.
    // An interrupted read is retried at the same offset.
    for (off_t at = 0;;) {
        const ssize_t read = ::pread(file, block, sizeof block, at);
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0)
            return std::nullopt;
        if (read == 0)
            return digest.result().toHex();
        digest.addData(QByteArrayView(block, read));
        at += read;
    }
}

std::optional<QByteArray> digestAt(const FolderHandle &root, const QString &relative,
                                   std::optional<PlacedFile> *placed)
{
    // The walk starts from root and descends one handle per folder part, so each part is checked
    // for its kind before it is entered.
    FolderHandle folder = root.below(QString());
    for (const QString &part : OwnPaths::folderOf(relative).split(QLatin1Char('/'),
                                                                  Qt::SkipEmptyParts)) {
        // A missing folder means the file cannot stand either, so the digest is empty. Anything
        // but a folder on the way gives nullopt.
        switch (folder.kindAt(part)) {
        case FolderHandle::Kind::Nothing:
            return QByteArray();
        case FolderHandle::Kind::Folder:
            folder = folder.folder(part);
            if (!folder.isOpen())
                return std::nullopt;
            break;
        default:
            return std::nullopt;
        }
    }
    const QString name = OwnPaths::fileNameOf(relative);
    // An empty digest here means nothing stands at the name; any other kind of entry goes on to
    // the open below.
    if (folder.isOpen() && folder.kindAt(name) == FolderHandle::Kind::Nothing)
        return QByteArray();
    const int file = folder.openFile(name);
    if (file < 0)
        return std::nullopt;
    // The placed identity is taken from the same descriptor that is then hashed, so both describe
    // one file.
    if (placed)
        *placed = placedFileOf(file);
    const std::optional<QByteArray> digest = digestOf(file);
    ::close(file);
    return digest;
}

} // namespace InstallMarker
