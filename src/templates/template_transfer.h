// The copy of template machines from one template file into another (export and import).
#pragma once

#include <QString>
#include <QVector>
#include <cstdint>
#include <optional>

class Connection;

namespace Templates {

// Copies template `sourceId` of `source` into `target`: its machine row (PlantID 0), its
// description, its points and their directions, each with a new id of the target and its
// parent's new id, every other column (FlagLong, Z2Id, TreeOrder, the picture) unchanged. The
// new MachineID, or nullopt on the first failed read or write (the reason in *error); it runs
// inside the caller's transaction on the target when there is one.
[[nodiscard]] std::optional<std::int32_t> CopyTemplateMachine(Connection &source, Connection &target,
                                                std::int32_t sourceId, QString *error);

// Copies the templates `ids` of the file `sourceFile`, in this order, into the existing file
// `targetFile`, all in one transaction: true when every one was copied; on a failure the target
// is as it was and *error says why. Ids no longer in the source are skipped.
[[nodiscard]] bool CopyTemplates(const QString &sourceFile, const QVector<std::int32_t> &ids,
                   const QString &targetFile, QString *error);

} // namespace Templates
