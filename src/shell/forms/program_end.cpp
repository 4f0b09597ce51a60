#include "shell/forms/program.h"

#include "instrument/instrument_device.h"
#include "platform/windows/forms_registry.h"
#include "shared/globals.h"
#include "shared/translation.h"
#include "shared/forms/child_forms.h"
#include "shell/forms/frmMain.h"

#include <QApplication>
#include <QtDebug>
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
    // Each window gets its close, so that it stores what it holds and says what it could not
    // store; the end goes on all the same, and what stayed open is named in the log. (The main
    // window's end has closed every window by now, as one decision, before it came here.)
    CloseChildFormsRegardless();
    for (QObject *window : Forms::all()) {
        const QString name = Forms::nameOf(window);
        if (name.compare(QStringLiteral("frmMain"), Qt::CaseInsensitive) != 0)
            qWarning().noquote() << "The program ends while" << name << "refused to close";
    }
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
