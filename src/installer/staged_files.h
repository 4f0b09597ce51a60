// The files an install makes ready in its work folder before they go into place: the copy of the
// firmware image for the loader's folder and the messages database merged with the installed
// one. What they are made from is read through no link, and they are written only into files
// made here.
#pragma once

#include "installer/install_step.h"
#include "installer/work_folder.h"

#include <QString>
#include <optional>

namespace ServicePack {

// Copies the image `name` in `from` (`shownFrom` as the user knows it) to the same name in the
// staged folder. `size`, when given, is the length the copy must have. False with the reason in
// *error, or with *wrongLength set when the copy is whole but of another length.
[[nodiscard]] bool StageImage(const InstallStep::Hook &hook, const FolderHandle &from,
                const QString &shownFrom, const QString &name, std::optional<qint64> size,
                const WorkFolder &work, bool *wrongLength, QString *error);

// A file made ready to go into place: its name in the folder of the work folder that holds it.
struct ReadyFile {
    const FolderHandle *folder = nullptr;
    QString name;
    // Its path through the folder's handle, for the rename into place.
    QString path() const { return folder->pathThroughHandle() + QLatin1Char('/') + name; }
};

// Readies the messages database `name` of the pack: the new one merged into a copy of the
// installed one in `program`, so that the user's translations stay, or the unpacked new one
// itself when none is installed. The file to put in place, or nullopt with *error; *doing says
// what is done to the installed one ("Upgrading", "Copying").
[[nodiscard]] std::optional<ReadyFile> ReadyMessages(const InstallStep::Hook &hook,
                                                     const QString &name,
                                                     const FolderHandle &program,
                                                     const WorkFolder &work, QString *doing,
                                                     QString *error);

} // namespace ServicePack
