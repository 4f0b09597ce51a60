// The alarm limits and the route collection settings of a measuring direction as one record:
// the record the setting panels, the alarm evaluation and the trend move to and from its row,
// and the one the alarm clipboard of the globals holds.
#pragma once

#include <QtGlobal>

// A fresh record is all zeros. Overall limits are held in the metric unit of AlarmUnit, the
// bearing-condition (g) and envelope (gE) limits as typed; a limit of 0 is not set.
struct DirectionSettings {
    // Alarm part.
    quint8 AlarmUnit = 0;        // 1 velocity (0 read like 1), 2 displacement, 3 acceleration, 9 mV
    quint8 AlarmAverage = 0;     // detector: 50 RMS, 51 Peak, 52 P-P (0, 1, 2 accepted too)
    float OverallW = 0;
    float OverallD = 0;
    float OverallWg = 0;
    float OverallDg = 0;
    // Collection part.
    bool RCollectBC = false;
    qint16 RCollectEnv_FRange = 0;
    qint16 NarrowAL3 = 0;        // the route collects the envelope: 0 off, 1 on
    bool RCollectTime = false;
    qint16 RSampleNos = 0;
    quint8 RTransdID = 0;
    float RFmax = 0;
    float RResolution = 0;
    // Alarm part: envelope limits.
    float NarrowAL1 = 0;
    float NarrowAL2 = 0;
    // Kept in the record only; never read from or written to the row.
    quint32 Spare = 0;
    // Collection part.
    float NarrowAL4 = 0;         // high-pass filter of the bearing-condition measurement
    float NarrowAL5 = 0;
    float NarrowAL6 = 0;

    bool operator==(const DirectionSettings &) const = default;
};
