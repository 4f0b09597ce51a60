// The names of the machines of a database, for the windows that size themselves to show them.
#pragma once

#include <QStringList>

class Connection;

namespace Trends {

// Every distinct machine name; empty when the read fails.
QStringList MachineNames(Connection &connection);

} // namespace Trends
