// The check that a connection reaches a measurement database, and whether it can be written.
#pragma once

#include "platform/sql/connection.h"

namespace ModShareConnection {

// True when the key column of each of Plant, Machine, Point, Direction, Data, Route, RPlant,
// RMachine, RPoint and RDirection can be queried. The write test then writes GraphDatabase
// (adding its first row when it has none); readOnly is True when that failed. Nothing is shown.
[[nodiscard]] bool CheckDatabaseFormat(Connection &connection, bool &readOnly);

} // namespace ModShareConnection
