// The program's own icon: the main window and every child window carry it.
#pragma once

#include <QIcon>

namespace modGeneral {

// A rotor on its shaft with the vibration it gives off, drawn once on first use (a running Qt
// GUI application is needed by then).
QIcon ProgramIcon();

} // namespace modGeneral
