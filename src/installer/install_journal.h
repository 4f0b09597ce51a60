// The list an install keeps on disk while it replaces the program's files: each file it changes
// and the backup that stands for it, so that a run cut off at any step can be put back.
#pragma once

#include "installer/folder_handle.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace InstallJournal {

// The installer's work folder in the program folder (unpacked files, backups, the journal).
inline constexpr char WorkFolder[] = "SpTavrel";
// The backup folder in the work folder, and the journal's name in it.
inline constexpr char BackupFolder[] = "backup";
inline constexpr char FileName[] = "journal";

struct Target {
    QString relative; // inside the program folder, "/" between folders
    QString backup;   // the backup's name in the backup folder; empty: the file is new
    // The file the install puts in its place, as the install made it ready: its digest and the
    // file itself, which the rename into place keeps. A later start tells by them a file that
    // stands as this install left it from one another install, or anyone, put there since, even
    // with the same bytes. Empty, and nullopt, when not known beforehand (the merged messages
    // database) or in a journal written before installs kept them.
    QByteArray brought;
    std::optional<PlacedFile> placed;
    // The digest of the file as it was before the install (empty: none stood there); nullopt in
    // a journal written before installs kept it, where its backup tells it.
    std::optional<QByteArray> before = std::nullopt;
};

struct Journal {
    std::vector<Target> targets;
    QStringList newFolders; // relative, in the order they are made
    // The id of the install, which its marker in the program folder carries too (InstallMarker);
    // empty in a journal written before installs had one.
    QString install;
};

// A file's identity as the installer's state files keep it ("device:inode"), and back; nullopt
// for any other text.
QString identityText(const Platform::FileIdentity &identity);
std::optional<Platform::FileIdentity> identityOf(const QString &text);
// A file as placed, as they keep it ("device:inode:modified"), and back.
QString placedText(const PlacedFile &placed);
std::optional<PlacedFile> placedOf(const QString &text);

QString workFolder(const QString &programFolder);
QString backupFolder(const QString &programFolder);
QString path(const QString &programFolder);

// Whether an install in `programFolder` was cut off and not yet put back: a journal stands in
// the backup folder of the work folder, both reached as folders themselves. What a link at the
// work folder's or the backup folder's name leads to is no journal of the installer's: it is not
// counted, and never read.
[[nodiscard]] bool exists(const QString &programFolder);

// The program folder, its work folder and the backup folder in it, each held open.
struct Folders {
    FolderHandle root;
    FolderHandle work;
    FolderHandle backups;
};

// Opens the folders of `programFolder`; nullopt with the text for the user when the work folder
// or the backup folder is a link, no folder or missing.
[[nodiscard]] std::optional<Folders> openFolders(const QString &programFolder, QString *error);

// Why `folders` may no longer be used: the work folder or the backup folder is no longer at its
// name in the program folder (a link or another folder was put in its place). Empty while both
// are there; a backup folder not yet opened is not asked for.
QString notInPlace(const Folders &folders, const QString &programFolder);

// Writes the journal whole under a unique name in `backups`, flushes it and renames it into
// place. False with the reason (naming `shownAs`) when it is not in place.
[[nodiscard]] bool write(const FolderHandle &backups, const QString &shownAs, const Journal &journal,
           QString *error);
// The same in the backup folder of `programFolder`, which must be a folder, not a link.
[[nodiscard]] bool write(const QString &programFolder, const Journal &journal, QString *error);

// Whether the journal stands in `backups`.
[[nodiscard]] bool standsIn(const FolderHandle &backups);

// What stands at the journal's place in the work folder of `programFolder`.
struct Found {
    enum class Kind {
        None,    // no journal: no work or backup folder of the installer's, or nothing in it
        Read,    // the journal, read whole
        Refused, // anything but a regular file at its name (a link, a folder, a pipe): `reason`
        Damaged, // a file that cannot be read as a journal: `reason`
    };
    Kind kind = Kind::None;
    Journal journal;
    QString reason;
};
// The journal, read through no link and opened without waiting on a pipe.
[[nodiscard]] Found look(const QString &programFolder);

// The digest of the file `target` names as it was before the install: the journal's, else its
// backup's (read through no link; empty: none stood there); nullopt when neither tells it.
[[nodiscard]] std::optional<QByteArray> digestBefore(const FolderHandle &backups,
                                                     const Target &target);

// Opens the backup of `target` in `backups` for reading, through no link, when it is the file as
// it was before the install (by the digest the journal recorded, where it did): the open file,
// which the caller closes, or -1 with *fault the reason, naming the backup by its path in
// `programFolder` ("its backup ... is missing").
[[nodiscard]] int openBackup(const FolderHandle &backups, const QString &programFolder,
                             const Target &target, QString *fault);

// The journal in `backups`, never read through a link; nullopt with the reason (naming
// `shownAs`) when it cannot be read or names a path outside the program folder or a backup
// outside the backup folder.
[[nodiscard]] std::optional<Journal> read(const FolderHandle &backups, const QString &shownAs, QString *error);

} // namespace InstallJournal
