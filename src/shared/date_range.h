// The dates the program can store and show: the range every typed date is checked against.
#pragma once

#include <QDate>
#include <QString>

namespace DateRange {

// Day numbers reach from the year 100 to 9999, but the two-digit-year formats ("Medium Date"
// and "yy", as the reports and the alarm band print dates) read back 30..99 as 1930..1999 and
// 00..29 as 2000..2029. Only the days of those hundred years show as themselves everywhere.
QDate first();   // 1930-01-01
QDate last();    // 2029-12-31

// The day of a day number (its time of day aside) lies in the range.
bool contains(double dayNumber);

// The message that refuses a date outside the range: the text typed, and the first and last
// days in the user's short date.
QString outsideMessage(const QString &typed);

} // namespace DateRange
