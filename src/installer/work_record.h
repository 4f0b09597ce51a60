// The installer's record in its work folder: which folders in it the installer made (by device
// and inode), so that a later start removes only what the installer made. (What an interrupted
// install must tell lives outside the work folder, in the marker: InstallMarker.)
#pragma once

#include "installer/folder_handle.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace WorkRecord {

inline constexpr char FileName[] = "record";
// The folders the installer makes in its work folder before its record.
inline constexpr char UnpackedFolder[] = "unpacked";
inline constexpr char StagedFolder[] = "staged";

struct Record {
    // The folders made in the work folder, by name ("unpacked", "staged", "backup").
    QMap<QString, Platform::FileIdentity> folders;
};

// The record in the work folder `work`, never read through a link; nullopt when there is none or
// it cannot be read.
[[nodiscard]] std::optional<Record> read(const FolderHandle &work);

// Writes the record whole into `work` (renamed into place). False with the reason.
[[nodiscard]] bool write(const FolderHandle &work, const Record &record, QString *error);

// Adds the folder `name` that the installer made in `work` to its record (made anew when there is
// none).
[[nodiscard]] bool noteFolder(const FolderHandle &work, const QString &name,
                              const FolderHandle &folder, QString *error);

// Removes from the work folder `work` (at `workName` in `root`) what the installer made: the
// folders its record names that are still those folders, with everything in them, the links in
// it (removed themselves, never followed) and its record, then the work folder itself once it
// is empty. A folder or file that someone else put there stays, and so do the work folder and the
// record; *kept names what stays. In a work folder without a record (one left by a run cut off as
// it made it) only the names the installer gives before its record goes (its unpacked and staged
// folders, links removed themselves); anything else stays, named. Either way the part files of
// the record and of a put-back's copies (OwnPaths::isOwnPart) go, and so does an empty backup
// folder that the record does not name (made by a run cut off before its record named it). A
// folder that holds a journal stays, with the backups it names.
void removeOwn(const FolderHandle &root, const QString &workName, const FolderHandle &work,
               QStringList *kept = nullptr);

} // namespace WorkRecord
