#include "database/connection/forms/registry_main_commands.h"

#include "database/connection/forms/frmChangeBase.h"
#include "database/connection/forms/frmRegister.h"
#include "shell/forms/frmMain.h"

#include <QPointer>

void InstallRegistryCommands(frmMain &window)
{
    QPointer<frmMain> main(&window);
    window.setCommandHandler(QStringLiteral("frmMain.ShowChangeDatabase"), [main](const QString &) {
        if (!main)
            return;
        {
            frmChangeBase dialog(main, &main->ABar2());
            dialog.exec();
        }
        // The database's name and engine show in the status panes.
        modGeneral::RefreshCommandBar();
    });
    window.setCommandHandler(QStringLiteral("frmMain.ShowRegister"), [main](const QString &) {
        if (main)
            frmRegister::ShowRegister(main);
    });
}
