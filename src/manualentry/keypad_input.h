// What the keypad window does with its texts: the readout's digit, point and backspace keys and
// the value typed (its date and time boxes are read by shared/typed_date.h).
#pragma once

#include <QLocale>
#include <QString>
#include <optional>

namespace Keypad {

// The readout after a digit key: a text that reads 0 is replaced by the digit.
QString PressDigit(const QString &readout, int digit);
// After the point key: a text that reads 0 becomes ".".
QString PressDecimal(const QString &readout);
// After "C": the last character removed.
QString PressBack(const QString &readout);

// The value of the readout as every numeric box reads it ("1,5" and "1.5" are one and a half,
// "1.2.3" and "1,234.5" no number), when a single-precision value can hold it; nullopt
// otherwise.
std::optional<float> ReadoutValue(const QString &readout, const QLocale &locale = QLocale());


} // namespace Keypad
