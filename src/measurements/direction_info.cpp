/*
 * Reads a direction's row joined up through its point, machine and plant in one statement keyed on
 * the direction id, and returns either the four names joined by backslashes or a DirectionInfo
 * with names, ids and a derived point speed. Both functions build their text from the shared join
 * and id condition, adapt it to the engine's dialect and read only the first row. Both give an
 * empty result when the read fails or no row comes back.
 */
#include "measurements/direction_info.h"

#include "database/queries/sql_dialect.h"
#include "platform/sql/connection.h"

namespace modDatabase {

namespace {

// Inner joins, so a direction whose point, machine or plant row is missing yields no row and reads
// as absent.
const QString HierarchyJoin = QStringLiteral(
    " FROM ((Plant INNER JOIN Machine ON Plant.PlantID = Machine.PlantID) INNER JOIN Point ON "
    "Machine.MachineID = Point.MachineID) INNER JOIN Direction ON Point.PointID = "
    "Direction.PointID ");

// The id is written into the text as a number rather than bound, so each id makes its own
// statement text.
QString whereDirection(std::int32_t directionId)
{
    return QStringLiteral(" WHERE Direction.DirectionID=") + QString::number(directionId)
           + QStringLiteral(" ");
}

// The places of the information statement's columns. They are read by place: over a join
// SQLite may hand an unaliased column back under a decorated name ("PointID:1").
enum InfoColumn {
    // These places must follow the select list of GetDirectionInfo exactly; a column added there
    // shifts every place after it.
    PlantName, PlantID, MachineName, MachineID, PointName, PointID, DirectionName,
    PointSpeedCoef, PointSpeedRef, ValueRPM, ValueRPMs
};

// A number column where Null counts as 0.
double numberAt(const ResultSet &rows, InfoColumn column)
{
    // Always row 0, the only row a single direction id can match.
    return rows.value(0, column).toDouble();
}

// Example: coefficient 2 and ValueRPM 1500 give 3000 with PointSpeedRef 0; with PointSpeedRef
// nonzero and ValueRPMs 0.5 they give 2 × 0.5 × 1500 = 1500.
float pointSpeed(const ResultSet &rows)
{
    const double coefficient = numberAt(rows, PointSpeedCoef);
    const double rpm = numberAt(rows, ValueRPM);
    if (numberAt(rows, PointSpeedRef) == 0)
        return float(coefficient * rpm);
    return float(coefficient * numberAt(rows, ValueRPMs) * rpm);
}

} // namespace

QString GetDirectionPath(Connection &connection, std::int32_t directionId)
{
    const QString sql =
        QStringLiteral(" SELECT Plant.Name as PlantName, Machine.Name  as MachineName, "
                       "Point.Name as PointName, Direction.Name as DirectionName ")
        + HierarchyJoin + whereDirection(directionId);
    const auto rows = connection.query(AdaptSqlToDialect(sql, connection));
    if (!rows || rows->isEmpty())
        return {};
    QStringList names;
    // The first four columns in select order: plant, machine, point, direction.
    for (int column = 0; column < 4; ++column)
        names << rows->value(0, column).toString();
    return names.join(QLatin1Char('\\'));
}

std::optional<DirectionInfo> GetDirectionInfo(Connection &connection, std::int32_t directionId,
                                              QString *error)
{
    const QString sql =
        QStringLiteral(" SELECT Plant.Name as PlantName, Plant.PlantID, Machine.Name as "
                       "MachineName, Machine.MachineID, Point.Name as PointName, Point.PointID, "
                       "Direction.Name as DirectionName, ")
        + QStringLiteral(" Point.PointSpeedCoef, Point.PointSpeedRef, Machine.ValueRPM, "
                         "Machine.ValueRPMs ")
        + HierarchyJoin + whereDirection(directionId);
    const auto rows = connection.query(AdaptSqlToDialect(sql, connection));
    // The error is set before the empty test, so a direction that does not exist leaves it empty.
    if (error)
        *error = rows ? QString() : connection.lastError();
    if (!rows || rows->isEmpty())
        return std::nullopt;
    DirectionInfo info;
    info.plantName = rows->value(0, PlantName).toString();
    info.machineName = rows->value(0, MachineName).toString();
    info.pointName = rows->value(0, PointName).toString();
    info.directionName = rows->value(0, DirectionName).toString();
    info.plantId = rows->value(0, PlantID).toInt();
    info.machineId = rows->value(0, MachineID).toInt();
    info.pointId = rows->value(0, PointID).toInt();
    info.speed = pointSpeed(*rows);
    return info;
}

} // namespace modDatabase
