// The report designs: RTF documents kept in the one row of the connection registry's Setting
// table, read and written by their number.
#pragma once

#include <QString>
#include <optional>

class Connection;

namespace modDatabaseDAO {

// The designs that no report uses (7, 9) and the one that is read but never written (11).
constexpr int LastWritableDesign = 10;

// The RTF of design `number` (1 to 11) in the registry; the empty text for another number, a
// registry without a Setting row or a Null design. nullopt when the registry could not be read
// (a lock, a missing table, a failed query; the registry's lastError() says why), so that no
// report is made with an empty design in place of the one kept. Adds the later design columns
// Header4 to Header9 to a registry of an older layout first.
[[nodiscard]] std::optional<QString> ReadReportDesign(Connection &registry, int number);

// Stores the RTF as design `number` (1 to 10); other numbers, and a registry without a Setting
// row, store nothing. A database error throws std::runtime_error with the engine's reason.
void SaveReportDesign(Connection &registry, int number, const QString &text);

} // namespace modDatabaseDAO
