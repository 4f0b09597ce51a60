/*
 * Treats any negative or NaN bearing-condition value as unmeasured, since NaN >= 0 is false, and
 * formats the rest through VB::format.
 */
#include "measurements/bearing_condition.h"

#include "platform/vb/vbformat.h"
#include "shared/translation.h"

namespace modDatabase {

bool BearingConditionMeasured(float value) { return value >= 0; }

QString BearingConditionText(float value, const QString &format)
{
    if (!BearingConditionMeasured(value))
        return ModShare::TranslateMessage(QStringLiteral("(None)"), 168);
    return VB::format(value, format);
}

} // namespace modDatabase
