/*
 * Maps the six value boxes of a point's settings window to the stored settings and back.
 * shownTexts formats each stored value in the unit the point shows. changeOf renders those texts
 * again for the loaded settings in the chosen unit and compares each box against them, so only
 * altered boxes enter the SettingsChange, converted back by the same DisplayConversion. Limits
 * differ from the range only in that a limit of 0 means not set and is never converted. The
 * emissivity stepper works in hundredths of the factor.
 */
#include "manualentry/me_setting_fields.h"

#include "platform/vb/vb_numeric_text.h"
#include "platform/vb/vbformat.h"
#include "shared/globals.h"

#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>

using modManualEntry::ConversionOf;
using modManualEntry::DisplayConversion;
using modManualEntry::KindTemperature;
using modManualEntry::ManualEntryPointSettings;
using modManualEntry::SettingsChange;

namespace MESettingFields {

namespace {

// Every box but the two range boxes is an alarm limit.
bool isLimit(Box box) { return box != RangeHigh && box != RangeLow; }

double toShown(float stored, Box box, DisplayConversion conversion)
{
    return isLimit(box) ? modManualEntry::LimitToShown(stored, conversion)
                        : modManualEntry::ToShown(stored, conversion);
}

double toStored(double shown, Box box, DisplayConversion conversion)
{
    // A typed 0 keeps the limit unset; converting it from °F would store about -17.78 instead.
    if (isLimit(box) && shown == 0)
        return 0;
    return modManualEntry::ToStored(shown, conversion);
}

std::optional<double> &field(SettingsChange &change, Box box)
{
    switch (box) {
    case DangerHigh: return change.AHiD;
    case WarningHigh: return change.AHiW;
    case WarningLow: return change.ALoW;
    case DangerLow: return change.ALoD;
    case RangeHigh: return change.RangeHI;
    case RangeLow: break;
    }
    // RangeLow, and any value outside the named boxes, falls through to RangeLO.
    return change.RangeLO;
}

} // namespace

float storedValue(const ManualEntryPointSettings &settings, Box box)
{
    switch (box) {
    case DangerHigh: return settings.AHiD;
    case WarningHigh: return settings.AHiW;
    case WarningLow: return settings.ALoW;
    case DangerLow: return settings.ALoD;
    case RangeHigh: return settings.RangeHI;
    case RangeLow: break;
    }
    return settings.RangeLO;
}

BoxTexts shownTexts(const ManualEntryPointSettings &settings, const QString &kind, const QString &unit)
{
    const DisplayConversion conversion = ConversionOf(kind, unit);
    BoxTexts texts;
    for (int i = 0; i < BoxCount; ++i) {
        const Box box = Box(i);
        // Each box converts by its own rule. For a °F point, a range of 0 shows 32.00, while a
        // limit of 0 shows 0.00.
        texts[size_t(i)] = VB::format(toShown(storedValue(settings, box), box, conversion),
                                      QStringLiteral("0.00"));
    }
    return texts;
}

QString emissivityText(float factor) { return VB::format(factor, QStringLiteral("0.00")); }

int emissivityPosition(float factor)
{
    // Rounded first, then clamped: 0.98 gives 98, 0.75 gives 80 and 1.2 gives 100.
    const int position = int(std::lround(double(factor) * 100));
    return std::clamp(position, 80, 100);
}

SettingsChange changeOf(const ManualEntryPointSettings &loaded, const Edited &edited)
{
    SettingsChange change;
    const DisplayConversion conversion = ConversionOf(loaded.FlagKey, edited.unit);
    // The reference texts use the unit now chosen, so a box whose text still matches is skipped
    // and keeps its stored precision.
    const BoxTexts before = shownTexts(loaded, loaded.FlagKey, edited.unit);
    for (int i = 0; i < BoxCount; ++i) {
        const Box box = Box(i);
        const QString &text = edited.boxes[size_t(i)];
        // Blanks typed around a value do not count as a change.
        if (text.trimmed() == before[size_t(i)])
            continue;
        // Text that VB::numberFromText cannot read leaves the field empty, so that box is not
        // written.
        if (const std::optional<double> shown = VB::numberFromText(text))
            field(change, box) = toStored(*shown, box, conversion);
    }
    if (edited.unit != loaded.UnitStr)
        change.UnitStr = edited.unit;
    // Compared in stepper positions, so a loaded 0.981 with the stepper at 98 is no change. A
    // moved stepper stores position / 100: 95 gives 0.95.
    if (loaded.FlagKey == KindTemperature && edited.emissivity
        && *edited.emissivity != emissivityPosition(loaded.Z1))
        change.Z1 = *edited.emissivity / 100.0;
    return change;
}

Clipboard &clipboard() { return globals().MESettingsClipboard; }

QString pastedText(float value)
{
    char digits[32];
    const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
    // to_chars writes the shortest fixed text that reads back as the same float, always with '.',
    // which is then swapped for the user's decimal point. Example: 0.1f gives "0.1".
    QString text = QString::fromLatin1(digits, int(result.ptr - digits));
    return text.replace(QLatin1Char('.'), QLocale().decimalPoint());
}

} // namespace MESettingFields
