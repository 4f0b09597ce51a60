// The report designs that a new connection registry starts with, as RTF documents.
#pragma once

#include <QString>
#include <optional>

namespace ReportDesigns {

// The number of designs the registry's Setting table holds (Header1 ... Header9).
inline constexpr int kDesignCount = 11;

// The Setting column that holds design `number` (1 to 11), empty for another number.
QString columnName(int number);

// The default content of design `number` in a new registry; nullopt for the designs that
// start empty (7, 9 and 11) and for numbers outside 1 to 11.
std::optional<QString> defaultDesign(int number);

} // namespace ReportDesigns
