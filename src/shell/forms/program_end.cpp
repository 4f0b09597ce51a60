#include "shell/forms/program.h"

#include "shared/globals.h"
#include "shared/translation.h"
#include "shared/forms/child_forms.h"

#include <cstdio>
#include <cstdlib>

namespace modGeneral {

void ShutDownProgram()
{
    UnloadChildForms();
    ModShare::CloseTranslation();
    Globals &g = globals();
    if (g.MainConnection && g.MainConnection->isOpen())
        g.MainConnection->close();
}

void EndProgram()
{
    ShutDownProgram();
    // The settings store and the databases have written everything by now; the remaining
    // objects go with the process, as no window may run its close handler any more.
    std::fflush(nullptr);
    std::_Exit(EXIT_SUCCESS);
}

} // namespace modGeneral
