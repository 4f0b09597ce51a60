// The record the settings window of a manual-entry point copies into and pastes from, one for
// the whole run; the globals hold it.
#pragma once

#include <QString>
#include <array>

struct MESettingsClipboardRecord {
    // The six value boxes as shown when copied, top to bottom: danger high, warning high,
    // warning low, danger low, range high, range low.
    static constexpr int ValueCount = 6;
    std::array<float, ValueCount> values{};
    QString UnitStr;                        // the free unit's text
    QString FlagKey;                        // kind of the point copied from
    int TempUnitIndex = 0;                  // 0 °C, 1 °F
    int SpeedUnitIndex = 0;                 // 0 RPM, 1 Hz
    float Z1 = 0;
    bool IsFilled = false;                  // a copy has been made
};
