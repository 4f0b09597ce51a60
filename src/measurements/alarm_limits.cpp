/*
 * Converts a direction's stored limits into the limits values are compared with, where a stored 0
 * becomes NoLimit. It also maps a value's zone to a marker colour and a translated word.
 */
#include "measurements/alarm_limits.h"

#include "shared/translation.h"
#include "shared/units.h"

namespace modDatabase {

float EffectiveLimit(float stored)
{
    return stored == 0 ? NoLimit : stored;
}

float EffectiveOverallLimit(float stored, bool metricUnits)
{
    if (stored == 0)
        return NoLimit;
    // For example, with 25.4 mm per inch, a stored 25.4 compares as 1 in imperial units.
    return metricUnits ? stored : static_cast<float>(stored / ModShare::MillimetresPerInch);
}

int AlarmZone(float value, float warning, float danger)
{
    if ((warning == 0 && danger == 0) || (warning == NoLimit && danger == NoLimit))
        return 0;
    int zone = 1;
    // Warning is tested before danger, so danger wins: with warning 5 and danger 3, a value of 4
    // gives zone 3.
    if (value >= warning)
        zone = 2;
    if (value >= danger)
        zone = 3;
    return zone;
}

qint32 AlarmColour(int zone)
{
    switch (zone) {
    case 1:
        return AlarmColourOk;
    case 2:
        return AlarmColourWarning;
    case 3:
        return AlarmColourDanger;
    default:
        return AlarmColourNone;
    }
}

QString AlarmWord(int zone)
{
    switch (zone) {
    case 1:
        return ModShare::TranslateMessage(QStringLiteral("Ok"), 91);
    case 2:
        return ModShare::TranslateMessage(QStringLiteral("Warning"), 132);
    case 3:
        return ModShare::TranslateMessage(QStringLiteral("Danger"), 133);
    default:
        return {};
    }
}

} // namespace modDatabase
