// The names and ids of the point, machine and plant of a direction.
#include "trends/direction_path.h"

#include "database/connection/sql_dialect.h"
#include "platform/connection.h"

namespace Trends {

// Joins plant, machine, point and direction on their id columns and fills a DirectionPath from the
// first row for the direction's id; the direction's own id is not copied into the result.
std::optional<DirectionPath> ReadDirectionPath(Connection &connection, qint32 directionId)
{
    const QString sql = modDatabase::AdaptSqlToDialect(
        QStringLiteral(
            " SELECT Plant.Name as PlantName, Plant.PlantID, Machine.Name as MachineName, Machine.MachineID, "
            "Point.Name as PointName, Point.PointID, Direction.Name as DirectionName "
            " FROM ((Plant INNER JOIN Machine ON Plant.PlantID = Machine.PlantID) INNER JOIN Point ON "
            "Machine.MachineID = Point.MachineID) INNER JOIN Direction ON Point.PointID = Direction.PointID "
            " WHERE Direction.DirectionID=? "),
        connection);
    const auto rows = connection.query(sql, {directionId});
    // A failed query and an id with no direction both give nullopt, so callers cannot tell the two
    // apart.
    if (!rows || rows->rows.isEmpty())
        return std::nullopt;
    auto text = [&](const char *column) { return rows->value(0, QString::fromLatin1(column)).toString(); };
    // A Null id column reads as 0 through toInt().
    auto id = [&](const char *column) { return rows->value(0, QString::fromLatin1(column)).toInt(); };
    DirectionPath path;
    path.NamePlant = text("PLANTNAME");
    path.NameMachine = text("MACHINENAME");
    path.NamePoint = text("POINTNAME");
    path.NameDirection = text("DIRECTIONNAME");
    path.PlantID = id("PLANTID");
    path.MachineID = id("MACHINEID");
    path.PointID = id("POINTID");
    return path;
}

} // namespace Trends
