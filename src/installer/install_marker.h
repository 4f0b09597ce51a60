// The installer's marker at the top of the program folder: from just before its journal is
// written until that journal is gone again, it names the install under way (by an id its journal
// carries too) and every file the install replaces, with a digest of the file as it was and of
// the file the pack brings, and that file itself as made ready. Moving the work folder away
// cannot take it along, so a later start tells a program folder of new and old files as such,
// and while it stands puts back no journal but the one of the install it names. Once it tells the
// install finished it outlives the journal: while that journal may still stand anywhere (its
// folder moved away), the marker, or the marker of any install after it, says that it finished.
// (Without a marker, the files decide: FileStanding.)
#pragma once

#include "installer/folder_handle.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace InstallMarker {

inline constexpr char FileName[] = "SpTavrel.install";

struct File {
    QString relative;   // inside the program folder, "/" between folders
    QByteArray before;  // digest of the file before the install; empty: there was none
    QByteArray brought; // digest of the file the pack brings; empty: not known beforehand
    // The file made ready for it, as the rename into place keeps it; nullopt: not known (a
    // marker written before markers kept it).
    std::optional<PlacedFile> placed = std::nullopt;
};

struct Marker {
    QString install;    // the install's id, which its journal carries too
    // Every new file is in place: the journal and the backups stand for nothing any more.
    bool finished = false;
    std::vector<File> files;
    // Earlier installs that finished while their journals were out of the installer's reach:
    // a marker written over the finished marker of another install carries that install's id
    // (and the ids it carried) on, and gives them back when it goes, so that no start ever puts
    // such a journal back.
    QStringList finishedEarlier = {};
};

// Whether `marker` tells that the install `install` finished.
[[nodiscard]] bool tellsFinished(const Marker &marker, const QString &install);

// What stands at the marker's name in the program folder.
struct Found {
    enum class Kind {
        None,    // nothing: no install is under way
        Marker,  // the marker, read whole
        Refused, // anything else (a link, a folder, a pipe, a file that is no marker): `refusal`
    };
    Kind kind = Kind::None;
    Marker marker;
    QString refusal;
};

// The marker's path as the user knows it.
QString path(const QString &programFolder);

// The marker in the program folder `root` (`programFolder` as the user knows it), read through
// no link and opened without waiting on a pipe.
[[nodiscard]] Found read(const FolderHandle &root, const QString &programFolder);

// Writes the marker whole and flushed into `root` (renamed into place). `first`: only where
// nothing stands at its name, or over a marker that tells its install finished, whose finished
// installs the new marker carries on; otherwise only over the marker of the same install, whose
// finished installs it keeps. False with the reason.
[[nodiscard]] bool write(const FolderHandle &root, const QString &programFolder,
                         const Marker &marker, bool first, QString *error);

// Takes the install `install` from the marker and flushes the folder: the marker of that install
// goes, or, where it carries finished installs, gives way to a marker that tells the last of them
// finished; a marker that carries `install` as finished earlier keeps the others. Another marker,
// or anything else at its name, stays. True when no marker names that install afterwards.
[[nodiscard]] bool remove(const FolderHandle &root, const QString &programFolder,
                          const QString &install, QString *error);

// Removes what a write of the marker cut off left in `root` (its part files).
void removeLeftOverParts(const FolderHandle &root);

// A new install's id, which no other install has.
QString newInstall();

// The digest of the open regular file `file`, read from its start; nullopt when it cannot be
// read.
[[nodiscard]] std::optional<QByteArray> digestOf(int file);

// The digest of the regular file `relative` below `root`, opened through no link; an empty one
// when nothing stands there, nullopt when anything else does or it cannot be read. *placed
// (when given) is set to the file read.
[[nodiscard]] std::optional<QByteArray> digestAt(const FolderHandle &root, const QString &relative,
                                                 std::optional<PlacedFile> *placed = nullptr);

} // namespace InstallMarker
