#include "documents/machine_note.h"

#include "database/queries/sql_dialect.h"
#include "shared/busy_pointer.h"
#include "platform/sql/connection.h"

#include <exception>
#include <stdexcept>

namespace modDatabase {

std::optional<MachineNote> ReadMachineNote(Connection &connection, std::int32_t machineId)
{
    if (machineId == 0)
        return MachineNote{};
    BusyPointer busy;
    try {
        const QString sql = AdaptSqlToDialect(
            QStringLiteral("SELECT  Machine.Note, Plant.Name AS PlantName, Machine.Name AS MachineName "
                           " FROM Plant INNER JOIN Machine ON Plant.PlantID = Machine.PlantID "
                           " WHERE Machine.MachineID = ?"),
            connection);
        const auto result = connection.query(sql, {machineId});
        if (!result)
            return std::nullopt;
        if (result->isEmpty()) {
            const QString blank = QStringLiteral(" ");
            return MachineNote{blank, blank, blank};
        }
        // A Null note reads as the empty text.
        return MachineNote{result->value(0, QStringLiteral("Note")).toString(),
                           result->value(0, QStringLiteral("MachineName")).toString(),
                           result->value(0, QStringLiteral("PlantName")).toString()};
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

bool SaveMachineNote(Connection &connection, std::int32_t machineId, const QString &note)
{
    // The engine's count of changed rows is not offered by every driver; a machine id is a key,
    // so the row that the update changes is the one that this count finds.
    const QVariant found = connection.scalar(
        QStringLiteral("SELECT COUNT(*) FROM Machine WHERE MachineID = ?"), {machineId});
    if (!found.isValid())
        throw std::runtime_error(connection.lastError().toStdString());
    const QString stored = note.isEmpty() ? QStringLiteral(" ") : note;
    if (!connection.exec(QStringLiteral("UPDATE Machine SET Note = ? WHERE MachineID = ?"),
                         {stored, machineId}))
        throw std::runtime_error(connection.lastError().toStdString());
    return found.toLongLong() == 1;
}

} // namespace modDatabase
