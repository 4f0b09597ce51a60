// Dates and times typed into a box, read in the user's locale.
#pragma once

#include <QLocale>
#include <QString>
#include <optional>

namespace TypedDate {

// A date typed in the locale's short form (or its long form, or ISO); a day number at midnight.
std::optional<double> DateFromText(const QString &text, const QLocale &locale = QLocale());
// A time of day "h:mm" or "h:mm:ss" (or the locale's forms) as a fraction of a day.
std::optional<double> TimeFromText(const QString &text, const QLocale &locale = QLocale());

} // namespace TypedDate
