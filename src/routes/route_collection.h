// The route collection settings of a direction as the route-settings panel shows and stores
// them: the highest spectrum frequency, the bearing-condition switch with its high-pass filter,
// and the envelope switch.
#pragma once

#include "hierarchy/alarm_limits_save.h"
#include "measurements/direction_settings.h"

#include <QStringList>
#include <cstdint>

class Connection;

namespace RouteCollection {

// What the panel's controls hold.
struct Choice {
    int fmaxIndex = 0;        // 0 1600 Hz, 1 3200 Hz, 2 6400 Hz
    bool collectBC = false;
    int filterIndex = 0;      // 0 500 Hz, 1 1000, 2 2000, 3 3000
    bool collectEnvelope = false;

    bool operator==(const Choice &) const = default;
};

// The highest frequencies of the three Fmax entries, in Hz, and the four high-pass filters.
inline constexpr float FmaxHz[3] = {1600, 3200, 6400};
inline constexpr float FilterHz[4] = {500, 1000, 2000, 3000};

// The choice that shows a record: the smallest Fmax entry not below RFmax (6400 above 3200),
// the smallest filter not below NarrowAL4 (3000 above 2000), bearing condition while RCollectBC,
// envelope while NarrowAL3 is not 0.
Choice Shown(const DirectionSettings &settings);

// The collection part that a choice stores: the chosen Fmax and filter, the two switches, and
// the fixed values of a route measurement (resolution 0.5, 8 samples, transducer 0, no time
// signal). The alarm part and the other collection fields keep what `settings` holds.
void Take(const Choice &choice, DirectionSettings &settings);

// The texts of the Fmax entries for a frequency factor (1 Hz, 60 RPM): whole numbers.
QStringList FmaxTexts(int factor);
// The filter entries' texts.
QStringList FilterTexts();

// What a save did: saved, the directions written, or why it failed.
using SaveOutcome = AlarmLimits::SaveOutcome;

// Stores the collection part of a choice in the direction, or with wholeMachine in every
// direction of its machine: RFmax, RCollectBC, NarrowAL3, NarrowAL4 and the fixed values. Every
// other column keeps what each direction holds. Marks the shared alarm status as needing an
// update, whatever was written, so that other copies of the program learn that collection
// settings changed: all in one transaction (the caller's when one is open), so that the
// settings and the mark land together or neither does. A failed write or a refused mark writes
// nothing and says why.
SaveOutcome Save(Connection &connection, std::int32_t directionId, const Choice &choice,
                 bool wholeMachine);

} // namespace RouteCollection
