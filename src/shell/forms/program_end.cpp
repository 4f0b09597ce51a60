#include "shell/forms/program.h"

#include "instrument/instrument_device.h"
#include "shared/globals.h"
#include "shared/translation.h"
#include "shared/forms/child_forms.h"
#include "shell/forms/frmMain.h"

#include <QApplication>
#include <cstdio>

namespace modGeneral {

int RunProgram()
{
    const int code = Main() ? QApplication::exec() : EXIT_FAILURE;
    ShutDownProgram();
    // The windows go while the connections they may still use are there.
    delete MainForm;
    ReleaseConnections();
    return code;
}

void ShutDownProgram()
{
    UnloadChildForms();
    ModShare::CloseTranslation();
    Globals &g = globals();
    if (g.MainConnection && g.MainConnection->isOpen())
        g.MainConnection->close();
}

void ReleaseConnections()
{
    ModShare::CloseTranslation();
    Globals &g = globals();
    g.MainConnection.reset();
    g.SettingsDatabase.reset();
    InstrumentDevice::install(nullptr);
}

void EndProgram(int code)
{
    ShutDownProgram();
    ReleaseConnections();
    // The settings store and the databases have written everything by now; the remaining
    // objects go with the process, as no window may run its close handler any more.
    std::fflush(nullptr);
    std::_Exit(code);
}

} // namespace modGeneral
