// The user's locale conventions that the date formats are built from.
#pragma once

#include <QLocale>
#include <QString>

namespace VB::DateLocale {

// The short date as a Qt format, with a four-digit year: a two-digit year cannot be read back
// safely.
QString shortDateFormat(const QLocale &locale);
// The long time as a Qt format, without the time zone, which day numbers do not carry.
QString longTimeFormat(const QLocale &locale);
// The separators between the fields of a date and of a time ("/" and ":" in the patterns).
QString dateSeparator(const QLocale &locale);
QString timeSeparator(const QLocale &locale);

} // namespace VB::DateLocale
