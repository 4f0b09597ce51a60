#include "database/connection/forms/registry_main_commands.h"

#include "database/connection/forms/frmChangeBase.h"
#include "database/connection/forms/frmRegister.h"
#include "shared/forms/main_window_services.h"

void InstallRegistryCommands(MainWindowServices &window, std::function<void()> databaseChanged)
{
    // The handlers live in the main window, so the window outlives them.
    window.setCommandHandler(QStringLiteral("frmMain.ShowChangeDatabase"),
                             [&window, databaseChanged](const QString &) {
        {
            frmChangeBase dialog(&window.ownerWindow(), databaseChanged);
            dialog.exec();
        }
        // The database's name and engine show in the status panes.
        window.refreshCommandBar();
    });
    window.setCommandHandler(QStringLiteral("frmMain.ShowRegister"), [&window](const QString &) {
        frmRegister::ShowRegister(&window.ownerWindow());
    });
}
