// The connection registry Tavrel.dat: the engines, the registered databases, the report designs
// and the code texts, in an SQLite file in the program folder.
#pragma once

#include "platform/sql/connection.h"

#include <QString>
#include <memory>

namespace RegistryFile {

// The registration that a new registry lists: the demo database of the program folder.
inline constexpr int kDemoRegisterId = 1;

// Tavrel.dat in the program folder.
QString path();

// Opens the existing registry for the run. On failure: nullptr, and *error says why (a missing
// file is reported, never created empty).
std::unique_ptr<Connection> open(QString *error);

} // namespace RegistryFile

namespace modCreateDatabaseDAO {

// Creates Tavrel.dat in the program folder with its tables, index, relation and default rows.
// The file is built under a temporary name and renamed into place, so a failure leaves no
// Tavrel.dat behind, and an existing file is never replaced. False on failure, with *error
// saying why: start-up cannot go on without the registry.
[[nodiscard]] bool CreateRegistryFile(QString *error = nullptr);

} // namespace modCreateDatabaseDAO
