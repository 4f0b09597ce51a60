// The installer's record in its work folder: which folders in it the installer made (by device
// and inode), and, while its backups stand for files it may have replaced, which files those are.
// With it a later start removes only what the installer made, and tells an interrupted install
// whose backups were taken out of its reach instead of taking it for one that changed nothing.
#pragma once

#include "installer/folder_handle.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace WorkRecord {

inline constexpr char FileName[] = "record";

struct Record {
    // The folders made in the work folder, by name ("unpacked", "staged", "backup").
    QMap<QString, Platform::FileIdentity> folders;
    // The files of the program folder ("/" between folders) that the install replaces: set
    // before its journal is written, emptied once its files are all old or all new again.
    QStringList replacing;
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

// Sets the files the install replaces (empty: none any more) in the record of `work`, when `work`
// is still the work folder `workName` in `root`; nothing is written into a folder taken away.
[[nodiscard]] bool setReplacing(const FolderHandle &root, const QString &workName,
                                const FolderHandle &work, const QStringList &files,
                                QString *error);

// Removes from the work folder `work` (at `workName` in `root`) what the installer made: the
// folders its record names that are still those folders, with everything in them, the links in
// it (removed themselves, never followed) and its record, then the work folder itself once it
// is empty. A folder or file that someone else put there stays, and so do the work folder and the
// record; *kept names what stays. A work folder without a record (one left by a run cut off as it
// made it) is removed with everything in it, following no link.
void removeOwn(const FolderHandle &root, const QString &workName, const FolderHandle &work,
               QStringList *kept = nullptr);

// The text for the user when the install recorded in the work folder of `programFolder` was
// interrupted while it replaced files and its backup folder is out of reach (a link, missing, or
// another folder in its place): the reason and what stands (which files are new). Nullopt when
// there is no such install.
[[nodiscard]] std::optional<QString> backupsOutOfReach(const QString &programFolder);

} // namespace WorkRecord
