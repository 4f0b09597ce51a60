// Where the program's own template file lives, and the opening of a template file by its path.
#pragma once

#include "platform/sql/sql_connection.h"

#include <QString>
#include <memory>

namespace Templates {

// The template library of the program: Template.tp7 in the program folder.
QString DefaultTemplateFile();

// True when two paths name the default template file alike, letter case aside.
bool IsDefaultTemplateFile(const QString &path);

// Opens an existing template file (never creates one). nullptr with the reason in *error when
// the file is missing or is no database of ours.
[[nodiscard]] std::unique_ptr<SqlConnection> OpenTemplateFile(const QString &path, QString *error);

} // namespace Templates
