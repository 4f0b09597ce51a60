// Making another registered database the active one, after a trial open of it.
#pragma once

#include <cstdint>

namespace ModShareConnection {

// What became of a change of the active database.
enum class [[nodiscard]] ActiveChange {
    Changed,       // stored and opened (ServerConnected tells whether the open succeeded)
    NotOpened,     // the trial open failed (the failure was shown); nothing changed
    WindowsKept,   // a window kept its close; nothing changed and every window stays
};

// Opens registration `registerId` on a connection of its own as a trial. When that fails (the
// failure was shown), nothing changes. Otherwise the open windows, which read the active
// database, close first, as one decision: each is asked once, the first the user keeps stops it,
// and then no window closes and the active database stays. Only when all closed is the
// registration stored as the active one ("Database" "LvxDatabaseID") and opened on
// MainConnection (ServerConnected and ActiveReadOnly take the outcome); Changed then even when
// that second open failed, since the choice is stored. Showing the new alarm status is the
// caller's part.
ActiveChange ChangeActiveDatabase(std::int32_t registerId);

} // namespace ModShareConnection
