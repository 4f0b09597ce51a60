// The copy of one machine of a measurement database into a template file, as a new template.
#pragma once

#include <QString>
#include <cstdint>

class Connection;

namespace modDatabase {

// Copies machine `machineId` of `db` (its row with the picture, its description, its points in
// tree order with FlagLong set to each point's own PointID, and their directions) into the
// template file at `templateFile` as a new template, in one transaction on the file. Returns the
// new template's MachineID; 0 when the machine has no row (with keepAsTemplate the user is told
// it cannot be copied) and 0 when any read or write failed, with the reason in *error and the
// template file as it was.
[[nodiscard]] std::int32_t CopyMachineToTemplate(Connection &db, std::int32_t machineId, bool keepAsTemplate,
                                   const QString &templateFile, QString *error = nullptr);

// The same into the program's template library, Template.tp7.
[[nodiscard]] std::int32_t CopyMachineToTemplate(Connection &db, std::int32_t machineId, bool keepAsTemplate);

} // namespace modDatabase
