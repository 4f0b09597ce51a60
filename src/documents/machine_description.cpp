/*
 * Reads and stores the rich-text description of a machine, held in MachDesc. GetMachineDescription
 * reads the description and the machine's name through an inner join with Machine. When that read
 * succeeds but finds no row, it calls SaveMachineDescription to add a description of a single
 * blank, then reads once more. SaveMachineDescription counts the machine's MachDesc rows to choose
 * between an update and an insert. Both functions treat machine 0 as no machine.
 */
#include "documents/machine_description.h"

#include "database/queries/sql_dialect.h"
#include "shared/busy_pointer.h"
#include "platform/sql/connection.h"
#include "platform/vb/vb_numbers.h"

#include <tuple>

namespace modDatabase {

namespace {

// The inner join finds nothing unless both a Machine row and a MachDesc row carry the id; the id
// is written into the statement's text with VB::sqlNumber.
std::optional<ResultSet> readDescription(Connection &connection, std::int32_t machineId)
{
    return connection.query(AdaptSqlToDialect(
        QStringLiteral(" SELECT Machine.Name, MachDesc.Description , MachDesc.MachineID")
            + QStringLiteral(" FROM Machine INNER JOIN MachDesc ON Machine.MachineID = MachDesc.MachineID ")
            + QStringLiteral(" WHERE Machine.MachineID= ") + VB::sqlNumber(machineId)
            + QStringLiteral(" "),
        connection));
}

} // namespace

std::optional<QString> GetMachineDescription(Connection &connection, std::int32_t machineId,
                                             QString &machineName)
{
    if (machineId == 0)
        return std::nullopt;
    BusyPointer busy;
    std::optional<ResultSet> rows = readDescription(connection, machineId);
    if (rows && rows->isEmpty()) {
        // One try to add the missing row: a machine that does not exist gets none, and the
        // second read then finds nothing either.
        std::ignore = SaveMachineDescription(connection, machineId, QStringLiteral(" "));
        rows = readDescription(connection, machineId);
    }
    if (!rows || rows->isEmpty())
        return std::nullopt;
    // The name is set before the Null check, so the caller gets it even when the description
    // itself comes back as nullopt.
    machineName = rows->value(0, QStringLiteral("Name")).toString();
    const QVariant description = rows->value(0, QStringLiteral("Description"));
    if (description.isNull())
        return std::nullopt;
    return description.toString();
}

bool SaveMachineDescription(Connection &connection, std::int32_t machineId, const QString &document)
{
    if (machineId == 0)
        return true;
    const QVariant found = connection.scalar(
        QStringLiteral("SELECT COUNT(*) FROM MachDesc WHERE MachineID = ?"), {machineId});
    // An invalid count means the count query failed; nothing is written then.
    if (!found.isValid())
        return false;
    if (found.toInt() > 0)
        return connection.exec(QStringLiteral("UPDATE MachDesc SET Description = ? WHERE MachineID = ?"),
                               {document, machineId});
    return connection.exec(QStringLiteral("INSERT INTO MachDesc (MachineID, Description) VALUES (?, ?)"),
                           {machineId, document});
}

} // namespace modDatabase
