// The files an install makes ready in its work folder before they go into place: the copy of the
// firmware image for the loader's folder and the messages database merged with the installed
// one. What they are made from is read through no link, and they are written only into files
// made here.
#pragma once

#include "installer/install_transaction.h"
#include "installer/work_folder.h"

#include <QString>
#include <optional>

namespace ServicePack {

class InstallView;

// Copies the image `name` in `from` (`shownFrom` as the user knows it) to the same name in the
// staged folder. `size`, when given, is the length the copy must have. False with the reason in
// *error, or with *wrongLength set when the copy is whole but of another length.
[[nodiscard]] bool StageImage(const InstallTransaction::StepHook &hook, const FolderHandle &from,
                const QString &shownFrom, const QString &name, std::optional<qint64> size,
                const WorkFolder &work, bool *wrongLength, QString *error);

// Readies the messages database `name` of the pack: the new one merged into a copy of the
// installed one in `program`, so that the user's translations stay, or the unpacked new one
// itself when none is installed. The file to put in place, or empty with *error; *doing says
// what was done ("Upgrading", "Copying").
[[nodiscard]] QString ReadyMessages(InstallView &view, const InstallTransaction::StepHook &hook,
                      const QString &name, const FolderHandle &program, const WorkFolder &work,
                      QString *doing, QString *error);

} // namespace ServicePack
