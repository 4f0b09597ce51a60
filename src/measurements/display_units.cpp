/*
 * Reads the per-user Unit setting through VB::val; the default "0" makes a missing setting metric.
 */
#include "measurements/display_units.h"

#include "platform/settings.h"
#include "platform/vb_numbers.h"

namespace modDatabase {

bool MetricDisplayUnits()
{
    return VB::val(Settings::GetSetting(QStringLiteral("Tavrel"), QStringLiteral("Settings"),
                                        QStringLiteral("Unit"), QStringLiteral("0")))
           == 0;
}

} // namespace modDatabase
