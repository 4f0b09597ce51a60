#include "database/connection/active_database_change.h"

#include "database/connection/open_database.h"
#include "platform/system/settings.h"
#include "shared/globals.h"

#include <memory>

namespace ModShareConnection {

bool ChangeActiveDatabase(std::int32_t registerId)
{
    Globals &g = globals();
    {
        std::unique_ptr<Connection> trial;
        Registration unused;
        bool readOnly = false;
        const bool opened =
            OpenNewConnection(registerId, g.SettingsDatabase.get(), trial, unused, readOnly);
        if (trial)
            trial->close();
        if (!opened)
            return false;
    }
    Settings::SaveSetting(QStringLiteral("Tavrel"), QStringLiteral("Database"),
                          QStringLiteral("LvxDatabaseID"), QString::number(registerId));
    g.ServerConnected = OpenServer(true, &g.ActiveReadOnly);
    return true;
}

} // namespace ModShareConnection
