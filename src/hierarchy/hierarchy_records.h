// Adds and renames the rows of the four hierarchy tables (Plant, Machine, Point, Direction):
// a new row gets every default column value it needs and the id the engine gives it.
#pragma once

#include "hierarchy/hierarchy_result.h"

#include <QString>
#include <cstdint>

class Connection;

namespace modDatabase {

// The order a new row sorts by: after every sibling whose order has been stored.
constexpr std::int32_t NewTreeOrder = 2147480000;

// Each add inserts one row under the given parent (not verified: callers pass the id of an
// existing row) and sets newId to the id the engine gave it in the same session (SQLite's last
// row id, SQL Server's SCOPE_IDENTITY(), the CURRVAL of the table's Oracle sequence). Done when
// the row was added; when the engine refuses the row or hands back no id, error says why, no
// row is left and newId is left alone. Names are stored exactly as given.
HierarchyResult AddPlant(Connection &connection, const QString &name, std::int32_t &newId);
HierarchyResult AddMachine(Connection &connection, std::int32_t plantId, const QString &name,
                           std::int32_t &newId);
// kind: the PointKind, 0 vibration, 1 manual entry, 2 temperature, 3 speed. Another value
// leaves FlagKey, BearType1 and CoefFTF2 to their column defaults.
HierarchyResult AddPoint(Connection &connection, std::int32_t machineId, const QString &name,
                         std::int32_t &newId, std::uint8_t kind);
HierarchyResult AddDirection(Connection &connection, std::int32_t pointId, const QString &name,
                             std::int32_t &newId);

// Each rename sets the Name of one row; done when exactly that row was changed (false when it
// no longer exists), error when the engine refused (the name stays as it was).
HierarchyResult RenamePlant(Connection &connection, std::int32_t plantId, const QString &name);
HierarchyResult RenameMachine(Connection &connection, std::int32_t machineId,
                              const QString &name);
HierarchyResult RenamePoint(Connection &connection, std::int32_t pointId, const QString &name);
HierarchyResult RenameDirection(Connection &connection, std::int32_t directionId,
                                const QString &name);

} // namespace modDatabase
