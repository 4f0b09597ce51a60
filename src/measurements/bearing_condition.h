// A bearing-condition value that was not measured: how it is told from a measured one and how
// lists and reports show it.
#pragma once

#include <QString>

namespace modDatabase {

// The instrument's unload stores -1 for a record that carries no bearing-condition value (and
// the transfer-file import keeps its other negative codes): a value below 0 was not measured.
// NaN is no measured value either.
bool BearingConditionMeasured(float value);

// The value in `format` ("0.00", "0.000"), or "(None)" (message 168) when it was not measured.
QString BearingConditionText(float value, const QString &format);

} // namespace modDatabase
