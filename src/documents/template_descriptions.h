// The description of a machine kept in a template file (".tp7"): read and written by the file's
// path, for the document editor's template-description mode.
#pragma once

#include <QString>
#include <cstdint>

namespace modDatabaseDAO {

// Reads the description (a single blank for a Null one) and name of template machine
// `machineId`; true when the template has a description row, false (outputs left) when not.
// A file that cannot be opened or read throws std::runtime_error with the reason.
[[nodiscard]] bool GetTemplateDescription(const QString &templateFile, std::int32_t machineId,
                            QString &description, QString &machineName);

// Stores the description of template machine `machineId`, updating its first row or adding
// one; false when any step failed (a missing or read-only file, no MachDesc table), with the
// reason in `error` when one is given.
[[nodiscard]] bool SaveTemplateDescription(const QString &templateFile, std::int32_t machineId,
                             const QString &description, QString *error = nullptr);

} // namespace modDatabaseDAO
