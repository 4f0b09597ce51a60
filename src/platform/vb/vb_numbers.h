// Number reading, rounding and locale-independent number text as the classic runtime did them.
#pragma once

#include <QString>

namespace VB {

// The leading number of a text, as Val reads it: blanks, tabs and line feeds are skipped
// anywhere, "&H" and "&O" prefixes read hexadecimal and octal, reading stops at the first
// character that cannot continue the number, and a text that does not begin with a number is 0.
// Only "." is a decimal mark, whatever the locale.
double val(const QString &text);

// Rounds to the nearest whole number, a half going to the even neighbour (CInt, CLng, CByte).
double roundHalfEven(double value);

// Rounds to the given number of decimals (0 or more), a half going away from zero, as number
// formats do: the rounding works on the value's 15-significant-digit decimal form, so 2.675
// (stored as 2.67499999...) rounds to 2.68.
double roundHalfAway(double value, int decimals = 0);

// The magnitude of `value` rounded as roundHalfAway does, written as plain digits with exactly
// `decimals` digits after a "." (none and no "." for 0 decimals), no sign and no grouping; the
// number formats build on it. Empty for NaN and infinities.
QString roundedDigits(double value, int decimals);

// A number as SQL text: up to 15 significant digits, "." as decimal mark, no grouping, no
// exponent for ordinary magnitudes, whatever the user's locale.
QString sqlNumber(double value);

} // namespace VB
