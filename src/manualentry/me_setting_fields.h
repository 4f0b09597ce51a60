// What the settings window of a manual-entry point shows and what a store writes: the six
// values in the unit shown, and the change made of the boxes, limited to what the user altered.
#pragma once

#include "manualentry/me_settings.h"
#include "shared/me_settings_clipboard.h"

#include <QString>
#include <array>
#include <optional>

namespace MESettingFields {

// The six value boxes, top to bottom as the window shows them.
enum Box { DangerHigh, WarningHigh, WarningLow, DangerLow, RangeHigh, RangeLow };
constexpr int BoxCount = 6;
using BoxTexts = std::array<QString, BoxCount>;

// The stored value behind a box.
float storedValue(const modManualEntry::ManualEntryPointSettings &settings, Box box);

// The values of the settings as the boxes show them ("0.00" in the user's format) for a point
// of `kind` shown in `unit`: °F and RPM convert. A limit of 0 is not set and shows 0 in every
// unit; the range converts whatever its value.
BoxTexts shownTexts(const modManualEntry::ManualEntryPointSettings &settings, const QString &kind,
                    const QString &unit);

// The emissivity factor as the window shows it.
QString emissivityText(float factor);
// The stepper's position for a factor: the factor times 100, rounded, within 80 and 100.
int emissivityPosition(float factor);

// What the window holds when OK is pressed.
struct Edited {
    BoxTexts boxes;
    QString unit;                       // the free unit, or the chosen temperature or speed unit
    std::optional<int> emissivity;      // the stepper's position, temperature points only
};

// The change to store for the point whose loaded (stored) settings are `loaded`: a box is
// written only when its text differs from what the load showed in the unit now chosen, so an
// untouched value keeps the precision it was stored with; a box that holds no number is not
// written. Values go back into the stored unit; a limit typed as 0 stays 0 (not set). The unit
// is written when it differs from the stored one, the emissivity (temperature points) when the
// stepper moved from the loaded factor.
modManualEntry::SettingsChange changeOf(const modManualEntry::ManualEntryPointSettings &loaded,
                                        const Edited &edited);

// The settings copied with the window's Copy button, for pasting into another point of the
// same kind; one for the whole run, held by the globals (MESettingsClipboard).
using Clipboard = MESettingsClipboardRecord;
static_assert(Clipboard::ValueCount == BoxCount);
Clipboard &clipboard();

// A pasted value: a plain number with as many decimals as it needs, in the user's format.
QString pastedText(float value);

} // namespace MESettingFields
