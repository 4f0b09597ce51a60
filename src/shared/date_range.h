// The dates the program can store and show: the range every typed date is checked against.
#pragma once

#include <QDate>
#include <QString>

namespace DateRange {

// Day numbers reach from the year 100 to 9999, far past any date a machine is measured on; a
// year such as 2999 is a slip of the keys. The two-digit-year formats ("Medium Date" and "yy",
// as the reports and the alarm band print dates) read 30..99 as 1930..1999, so nothing before
// 1930 shows as itself. The range ends with 2099 rather than with 2029, where those formats
// would also need it: a program that refused today's date from 2030 on would stop its users
// entering values at all, while a printed "15-Dec-35" is still read right by a person.
QDate first();   // 1930-01-01
QDate last();    // 2099-12-31

// The day of a day number (its time of day aside) lies in the range.
bool contains(double dayNumber);

// The message that refuses a date outside the range: the text typed, and the first and last
// days in the user's short date.
QString outsideMessage(const QString &typed);

} // namespace DateRange
