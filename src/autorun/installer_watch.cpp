#include "autorun/installer_watch.h"

namespace AutorunWatch {

const QStringList WatchedCaptions{
    QStringLiteral("Tavrel - InstallShield Wizard"), QStringLiteral("InstallShield Wizard"),
    QStringLiteral("Ambrin"), QStringLiteral("InstallMSDE")};

void watchTurn(InstallerWindows &windows, const QList<qint64> &processes)
{
    if (processes.isEmpty())
        return;
    for (const QString &title : WatchedCaptions) {
        if (windows.showNotOnTop(title, processes))
            return;
    }
}

} // namespace AutorunWatch
