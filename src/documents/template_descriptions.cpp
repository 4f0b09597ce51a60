/*
 * Reads and writes a machine's description row in the MachDesc table of a template file opened as
 * SQLite by its path. Both functions refuse a path that does not exist, then open their own
 * connection, which closes when the function returns. Reading joins MachDesc to Machine to get the
 * name as well. Writing updates the machine's first row by rowid or inserts one. Read failures
 * throw, while write failures return false with a reason.
 */
#include "documents/template_descriptions.h"

#include "platform/sql/sql_connection.h"

#include <QFileInfo>
#include <stdexcept>

namespace modDatabaseDAO {

namespace {

// The template file, which must exist: a missing one is never created by these procedures.
std::unique_ptr<SqlConnection> openTemplate(const QString &path, QString *error)
{
    // A missing path is refused here and never reaches the opener; the reason names the path.
    if (!QFileInfo::exists(path)) {
        *error = QStringLiteral("The template file %1 does not exist.").arg(path);
        return nullptr;
    }
    return SqlConnection::openSqlite(path, error);
}

} // namespace

bool GetTemplateDescription(const QString &templateFile, std::int32_t machineId,
                            QString &description, QString &machineName)
{
    QString error;
    const std::unique_ptr<SqlConnection> file = openTemplate(templateFile, &error);
    if (!file)
        throw std::runtime_error(error.toStdString());
    const std::optional<ResultSet> rows = file->query(
        QStringLiteral(" SELECT Machine.Name, MachDesc.Description, MachDesc.MachineID ")
            + QStringLiteral(" FROM MachDesc INNER JOIN Machine ON MachDesc.MachineID = Machine.MachineID ")
            + QStringLiteral(" WHERE MachDesc.MachineID=?"),
        {machineId});
    if (!rows)
        throw std::runtime_error(file->lastError().toStdString());
    // With no description row for the machine, or no Machine row to join it to, both outputs keep
    // what the caller passed in.
    if (rows->isEmpty())
        return false;
    const QVariant text = rows->value(0, QStringLiteral("Description"));
    // The column holds bytes in template files; a text stored there reads back as itself.
    description = text.isNull() ? QStringLiteral(" ")
                  : text.userType() == QMetaType::QByteArray
                      ? QString::fromUtf8(text.toByteArray())
                      : text.toString();
    machineName = rows->value(0, QStringLiteral("Name")).toString();
    return true;
}

bool SaveTemplateDescription(const QString &templateFile, std::int32_t machineId,
                             const QString &description, QString *error)
{
    QString reason;
    const std::unique_ptr<SqlConnection> file = openTemplate(templateFile, &reason);
    const auto failed = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!file)
        return failed(reason);
    // Ordered by rowid so that, when the machine has several rows, only the oldest one is updated
    // and the others stay as they are.
    const std::optional<ResultSet> rows = file->query(
        QStringLiteral(" SELECT rowid FROM MachDesc  WHERE MachDesc.MachineID=? ORDER BY rowid"),
        {machineId});
    if (!rows)
        return failed(file->lastError());
    // Inserts when the machine has no row yet; otherwise updates the row whose rowid is in column
    // 0 of the first result row.
    const bool stored =
        rows->isEmpty()
            ? file->exec(QStringLiteral("INSERT INTO MachDesc (MachineID, Description) VALUES (?, ?)"),
                         {machineId, description})
            : file->exec(QStringLiteral("UPDATE MachDesc SET Description = ? WHERE rowid = ?"),
                         {description, rows->value(0, 0)});
    // A failed exec reports the connection's last error through the lambda, which returns false.
    return stored || failed(file->lastError());
}

} // namespace modDatabaseDAO
