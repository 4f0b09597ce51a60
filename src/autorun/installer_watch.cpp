#include "autorun/installer_watch.h"

namespace AutorunWatch {

const QList<WatchedTitle> WatchedTitles{
    {QStringLiteral("Tavrel - InstallShield Wizard")},
    {QStringLiteral("InstallShield Wizard")},
    {QStringLiteral("Ambrin")},
    // The service-pack installer names its pack after this ("SP18"); the medium's pack may be
    // any.
    {QStringLiteral("ServicePack Installer for Tavrel "), true},
    {QStringLiteral("InstallMSDE")},
};

bool WatchedTitle::matches(const QString &title) const
{
    return beginningOnly ? title.startsWith(text) && title.size() > text.size() : title == text;
}

void watchTurn(InstallerWindows &windows, const QList<qint64> &processes)
{
    if (processes.isEmpty())
        return;
    for (const WatchedTitle &title : WatchedTitles) {
        if (windows.showNotOnTop(title, processes))
            return;
    }
}

} // namespace AutorunWatch
