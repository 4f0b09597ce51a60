// The names and ids of the point, machine and plant around a measuring direction.
#pragma once

#include <QString>
#include <QtGlobal>

namespace Trends {

struct DirectionPath {
    QString NamePlant, NameMachine, NamePoint, NameDirection;
    qint32 PlantID = 0, MachineID = 0, PointID = 0;
};

} // namespace Trends
