// Making another registered database the active one, after a trial open of it.
#pragma once

#include <cstdint>

namespace ModShareConnection {

// Opens registration `registerId` on a connection of its own as a trial. When that fails (the
// failure was shown), nothing changes and the answer is false. Otherwise the registration is
// stored as the active one ("Database" "LvxDatabaseID"), opened on MainConnection with the
// other windows closed (ServerConnected and ActiveReadOnly take the outcome); the answer is true
// even when that second open failed, since the choice is stored. Showing the new alarm status
// is the caller's part.
[[nodiscard]] bool ChangeActiveDatabase(std::int32_t registerId);

} // namespace ModShareConnection
