// Number and date text as the classic runtime's Format wrote them, and dates as day numbers.
#pragma once

#include <QDateTime>
#include <QString>

namespace VB {

// `value` written with a number pattern: "0" is a digit always shown, "#" a digit shown only
// when significant, "." the user's decimal separator, "," between digit placeholders turns on
// the user's thousands grouping, "%" multiplies by 100 and shows "%". Text before the first and
// after the last placeholder is copied ("\" escapes a character, "..." quotes text). The value is
// rounded half away from zero; a negative value that rounds to zero shows no "-". NaN and
// infinities give an empty text.
QString format(double value, const QString &pattern);

// Dates are day numbers: day 0 is 1899-12-30 and the fraction is the time of day. A negative
// day number names the day of its whole part with its fraction counted forward from midnight,
// so -1.25 is 1899-12-29 06:00. The runtime's dates run from the year 100 to 9999.
double toDayNumber(const QDateTime &dateTime);   // wall-clock date and time; invalid gives 0
// The wall-clock date and time to the millisecond, as a date-time without zone rules (UTC), so
// that a time the local zone skips still converts; invalid when out of range.
QDateTime fromDayNumber(double dayNumber);
double now();                                    // the current local date and time
double today();                                  // the current date at midnight

// A day number written with a named format ("General Date", "Long Date", "Medium Date", "Short
// Date", "Long Time", "Medium Time", "Short Time", in any letter case, from the user's locale;
// an empty pattern is "General Date") or a pattern of d, dd, ddd, dddd, m, mm, mmm, mmmm, yy,
// yyyy, h, hh, n, nn, s, ss, AM/PM, am/pm, A/P, a/p, AMPM, "/" and ":" (the locale's date and
// time separators); m and mm after an hour or before a second are minutes. The time is rounded
// to the second. A day number outside the runtime's dates gives an empty text.
QString formatDate(double dayNumber, const QString &pattern);

} // namespace VB
