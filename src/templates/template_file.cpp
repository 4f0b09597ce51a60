/*
 * Finds the program's own template file in the program folder, and opens a template file as an
 * SQLite connection only when its path names an existing file.
 */
#include "templates/template_file.h"

#include "platform/system/program_folder.h"

#include <QFileInfo>

namespace Templates {

QString DefaultTemplateFile()
{
    return ProgramFolder::file(QStringLiteral("Template.tp7"));
}

bool IsDefaultTemplateFile(const QString &path)
{
    // Whole paths are compared after upper-casing both, so a relative path or one with other
    // separators never matches.
    return path.toUpper() == DefaultTemplateFile().toUpper();
}

std::unique_ptr<SqlConnection> OpenTemplateFile(const QString &path, QString *error)
{
    if (!QFileInfo(path).isFile()) {
        *error = QStringLiteral("The template file %1 does not exist.").arg(path);
        return nullptr;
    }
    return SqlConnection::openSqlite(path, error);
}

} // namespace Templates
