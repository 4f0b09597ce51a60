// The list an install keeps on disk while it replaces the program's files: each file it changes
// and the backup that stands for it, so that a run cut off at any step can be put back.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace InstallJournal {

// The installer's work folder in the program folder (unpacked files, backups, the journal).
inline constexpr char WorkFolder[] = "SpTavrel";

struct Target {
    QString relative; // inside the program folder, "/" between folders
    QString backup;   // the backup's name in the backup folder; empty: the file is new
};

struct Journal {
    std::vector<Target> targets;
    QStringList newFolders; // relative, in the order they are made
};

QString workFolder(const QString &programFolder);
QString backupFolder(const QString &programFolder);
QString path(const QString &programFolder);

// Whether an install in `programFolder` was cut off and not yet put back.
bool exists(const QString &programFolder);

// Writes the journal whole under a unique name in the backup folder, flushes it and renames it
// into place. False with the reason when it is not in place.
bool write(const QString &programFolder, const Journal &journal, QString *error);

// The journal of `programFolder`; nullopt with the reason when it cannot be read or names a path
// outside the program folder or a backup outside the backup folder.
std::optional<Journal> read(const QString &programFolder, QString *error);

} // namespace InstallJournal
