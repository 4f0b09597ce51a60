// The names and ids of the point, machine and plant around a measuring direction.
#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

class Connection;

namespace Trends {

struct DirectionPath {
    QString NamePlant, NameMachine, NamePoint, NameDirection;
    qint32 PlantID = 0, MachineID = 0, PointID = 0;
};

// Read with one joined statement; empty when there is no such direction or the read fails.
std::optional<DirectionPath> ReadDirectionPath(Connection &connection, qint32 directionId);

} // namespace Trends
