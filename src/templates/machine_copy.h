// Copies a machine of one measurement database into a plant of another (or the same): the
// machine row with its picture and description, its points and directions and, as the caller
// chooses, its dated notes and all or only the reference measurements.
#pragma once

#include <QString>
#include <cstdint>

class Connection;
class PictureBox;

namespace modDatabase {

struct MachineCopyOptions {
    bool notes = true;          // copy the texts of the notes
    bool measurements = true;   // copy every measurement, the manual-entry values and note rows
    bool referenceOnly = true;  // without measurements: copy the reference measurements
};

struct [[nodiscard]] MachineCopyResult {
    bool copied = false;
    std::int32_t newMachineId = 0;
    int measurementRows = 0;    // Data, TimeSignalData and EnvelopeData rows copied
    QString error;              // why the copy failed; empty after a copy
    explicit operator bool() const { return copied; }
};

// The whole copy is one transaction on the destination: the new rows take the ids the destination
// engine gives them, every row below a point or direction hangs under its copy, and when any read
// of the source or any write fails nothing of the copy is left. The source is only read. The new
// machine is added as every new machine is: it stands after the ordered machines of its plant,
// whatever place the source had among its own. Each point's FlagLong receives the PointID of the
// point it was copied from; a point that refers to another point of the same machine (Z2ID) refers
// to that point's copy afterwards, and any other Z2ID (0 among them) stays as it was. The
// destination's alarm status is not touched. Progress (message 123 and the machine's name, with a
// bar of the measurement rows copied) is drawn into `progress` when one is given.
MachineCopyResult CopyMachineToDatabase(Connection &source, std::int32_t sourceMachineId,
                                        Connection &destination,
                                        std::int32_t destinationPlantId, PictureBox *progress,
                                        const MachineCopyOptions &options);

} // namespace modDatabase
