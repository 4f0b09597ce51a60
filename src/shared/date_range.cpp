/*
 * Checks day numbers against the fixed range and words the refusal. A day number counts days from
 * 1899-12-30, so 1900-01-01 is day 2.
 */
#include "shared/date_range.h"

#include "platform/vb/vbformat.h"
#include "shared/translation.h"

#include <cmath>

namespace DateRange {

namespace {

double dayNumberOf(const QDate &date) { return double(QDate(1899, 12, 30).daysTo(date)); }

} // namespace

QDate first() { return QDate(1930, 1, 1); }
QDate last() { return QDate(2099, 12, 31); }

bool contains(double dayNumber)
{
    // NaN and the infinities lie outside the range.
    if (!std::isfinite(dayNumber))
        return false;
    // floor drops the time of day, so the evening of 2099-12-31 still lies inside.
    const double day = std::floor(dayNumber);
    return day >= dayNumberOf(first()) && day <= dayNumberOf(last());
}

QString outsideMessage(const QString &typed)
{
    const QString range =
        ModShare::TranslateMessage(QStringLiteral("A date must lie between %1 and %2."), 8080)
            .arg(VB::formatDate(dayNumberOf(first()), QStringLiteral("Short Date")),
                 VB::formatDate(dayNumberOf(last()), QStringLiteral("Short Date")));
    // The message puts the typed text in quotes ahead of the translated range.
    return QLatin1Char('"') + typed + QStringLiteral("\": ") + range;
}

} // namespace DateRange
