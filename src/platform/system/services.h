// Starting the service manager of a locally installed database server. Linux has no such
// service manager: the server's own service is started by the system, so nothing is run here.
#pragma once

#include <QString>

namespace Services {

// Runs a service-manager command line minimized, without waiting for it. True when the program
// was started; on Linux the service manager is never installed, so the answer is False.
[[nodiscard]] bool RunServiceManager(const QString &commandLine);

} // namespace Services
