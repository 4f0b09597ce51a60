// Appends the registration of a new Oracle database to the connection registry Tavrel.dat.
#pragma once

#include <QString>

namespace OracleBuilder {
struct Fields;

// Adds the Register row of the database (display name, engine code, user, service), its other
// columns taking the file's defaults. False, with *error saying why, when the registry cannot
// be opened or the row is not stored.
[[nodiscard]] bool registerDatabase(const Fields &fields, QString *error);

} // namespace OracleBuilder
