// The description of a machine: one rich-text document per machine in MachDesc.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

class Connection;

namespace modDatabase {

// The stored description of the machine (its RTF), with the machine's name put into
// `machineName`. A machine that has no description row gets one holding a single blank
// first, so that a description always exists once it was read. nullopt for machine 0, a Null
// description, a machine that cannot be found and a failed read.
[[nodiscard]] std::optional<QString> GetMachineDescription(Connection &connection, std::int32_t machineId,
                                             QString &machineName);

// Stores the document as the machine's description, replacing the old one or adding the row.
// False when the database did not take it: the connection's lastError() says why, and the
// stored description is as it was. Machine 0 stores nothing and answers true.
[[nodiscard]] bool SaveMachineDescription(Connection &connection, std::int32_t machineId, const QString &document);

} // namespace modDatabase
