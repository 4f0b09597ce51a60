// Unloading the loaded windows of the program: one window, every window but the main window,
// and every window but those that must stay while the active database is opened again.
#pragma once

#include <QStringList>

class QObject;

namespace modGeneral {

// Unloads one loaded window: asks it to close, which its close handler may refuse, and takes
// it out of the loaded windows when it closed. True when it is unloaded.
bool UnloadForm(QObject *window);

// Unloads every window but the main window "frmMain": the quick views first, since they
// release their embedded trend windows as they close, then every other window in load order,
// each first told that it belongs to no quick view. A window that refuses stays open.
void UnloadChildForms();

} // namespace modGeneral
