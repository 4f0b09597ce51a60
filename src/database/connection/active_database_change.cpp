#include "database/connection/active_database_change.h"

#include "database/connection/open_database.h"
#include "platform/system/settings.h"
#include "platform/windows/forms_registry.h"
#include "shared/action_lock_wait.h"
#include "shared/closing_consent.h"
#include "shared/globals.h"

#include <algorithm>
#include <memory>

namespace ModShareConnection {

namespace {

bool trialOpen(std::int32_t registerId)
{
    std::unique_ptr<Connection> trial;
    Registration unused;
    bool readOnly = false;
    const bool opened =
        OpenNewConnection(registerId, globals().SettingsDatabase.get(), trial, unused, readOnly);
    if (trial)
        trial->close();
    return opened;
}

// Every window reads and stores into the database active now, so none may outlive it: they
// close as one decision, or none closes. True when no such window is left.
bool closeWindowsOfActiveDatabase()
{
    // One action: a lock that the windows' stores met is waited for once.
    ActionLockWait lockWait;
    // Open until the windows closed, which take the answers they gave from it.
    const CloseDecision close;
    const QList<QPointer<QObject>> windows = WindowsClosedByOpen();
    if (!CloseDecision::allAgree(windows))
        return false;
    lockWait.afterStep();
    CloseDecision::closeEachThatAgrees(windows, [](QObject *window) { Forms::unload(window); });
    return std::none_of(windows.cbegin(), windows.cend(),
                        [](const QPointer<QObject> &window) { return Forms::isLoaded(window); });
}

} // namespace

ActiveChange ChangeActiveDatabase(std::int32_t registerId)
{
    if (!trialOpen(registerId))
        return ActiveChange::NotOpened;
    if (!closeWindowsOfActiveDatabase())
        return ActiveChange::WindowsKept;
    Settings::SaveSetting(QStringLiteral("Tavrel"), QStringLiteral("Database"),
                          QStringLiteral("LvxDatabaseID"), QString::number(registerId));
    Globals &g = globals();
    g.ServerConnected = OpenServer(true, &g.ActiveReadOnly);
    return ActiveChange::Changed;
}

} // namespace ModShareConnection
