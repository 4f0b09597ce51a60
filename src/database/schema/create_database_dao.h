// The builders of new MS Access files: the measurement database (".lv3") and the template file
// of machine templates (Template.tp7 and other ".tp7" files).
#pragma once

#include <QString>

namespace modCreateDatabaseDAO {

// Creates a new, empty measurement database at `path`: the sixteen base tables with their keys,
// defaults and twenty cascading relations. True only when all of it was made; False, with
// nothing made and nothing shown, when a file exists at the path, its folder is missing or any
// step fails. The registration of the new file is the caller's.
[[nodiscard]] bool CreateMsAccessSchema(const QString &path);

// Creates a new, empty template file at `path`: four tables and two cascading relations. A
// failure is told to the user in a warning box titled "CreateTemplate" and leaves no file.
void CreateTemplate(const QString &path);

} // namespace modCreateDatabaseDAO
