// The unit system the user chose for displayed values.
#pragma once

namespace modDatabase {

// True for metric units (mm/s, um): the per-user setting "Settings" "Unit" reads as 0 or is
// missing. Any other number is the imperial system (inch/s, mils).
bool MetricDisplayUnits();

} // namespace modDatabase
