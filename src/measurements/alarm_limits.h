// How a direction's stored limits become the limits its values are compared with, and the
// colour and word of a value against them, shared by the alarm evaluation and the trend read.
#pragma once

#include <QString>
#include <QtGlobal>

namespace modDatabase {

// A limit that is not set is compared as this value, which no measurement reaches.
constexpr float NoLimit = 9999.0f;

// A bearing-condition or envelope limit as compared: 0 (not set) becomes NoLimit.
float EffectiveLimit(float stored);
// An overall limit as compared with values in display units: 0 becomes NoLimit, any other
// limit is divided by the millimetres per inch for imperial units, whatever the alarm unit.
float EffectiveOverallLimit(float stored, bool metricUnits);

// The zone of a value: 0 no limits (both limits unset), 1 OK, 2 warning, 3 danger. A value
// equal to a limit is in that zone; danger wins when the limits are the wrong way round.
int AlarmZone(float value, float warning, float danger);

// The marker colours of trend points, as reports compare them.
constexpr qint32 AlarmColourNone = 0;
constexpr qint32 AlarmColourOk = 32768;        // dark green
constexpr qint32 AlarmColourWarning = -32513;  // 0x80FF sign-extended: orange
constexpr qint32 AlarmColourDanger = 255;      // red

// The colour and the translated alarm word of a zone (an empty word for no limits).
qint32 AlarmColour(int zone);
QString AlarmWord(int zone);

} // namespace modDatabase
