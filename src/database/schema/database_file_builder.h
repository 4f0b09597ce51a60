// Writes a new database file holding described tables, all or nothing: the file is built under
// a temporary name in its folder and renamed into place only once it is complete, so that a
// failed build never leaves a half-built file behind.
#pragma once

#include "database/schema/schema_description.h"

namespace Schema {

// Creates the file at `path` with these tables, empty. Fails, touching nothing, when a file of
// that name exists or its folder does not; *error then says why in the user's terms.
[[nodiscard]] bool buildDatabaseFile(const QString &path, const QVector<Table> &tables, QString *error);

} // namespace Schema
