/*
 * Turns text typed into a date or time box into a number, or into nothing when no pattern reads
 * it. DateFromText tries the locale's short form with its year widened to four digits, then the
 * plain short form, then the long form, then ISO; it keeps the first that gives a valid date and
 * passes it to VB::toDayNumber at midnight. TimeFromText tries two fixed 24-hour patterns before
 * the locale's own, and returns the time as a fraction of a day.
 */
#include "shared/typed_date.h"

#include "platform/vb/vbformat.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace TypedDate {

std::optional<double> DateFromText(const QString &text, const QLocale &locale)
{
    const QString trimmed = text.trimmed();
    QDate date;
    // The short form with a year of four digits first, as the box shows dates.
    QString shortForm = locale.dateFormat(QLocale::ShortFormat);
    // A short form that already has yyyy is kept. Otherwise each yy becomes yyyy, so dd/MM/yy
    // becomes dd/MM/yyyy.
    if (!shortForm.contains(QStringLiteral("yyyy")))
        shortForm.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    // The first pattern that reads a valid date wins, so a text that two patterns accept is read
    // by the earlier one.
    for (const QString &pattern :
         {shortForm, locale.dateFormat(QLocale::ShortFormat),
          locale.dateFormat(QLocale::LongFormat), QStringLiteral("yyyy-MM-dd")}) {
        date = locale.toDate(trimmed, pattern);
        if (date.isValid())
            break;
    }
    if (!date.isValid())
        return std::nullopt;
    return VB::toDayNumber(QDateTime(date, QTime(0, 0)));
}

std::optional<double> TimeFromText(const QString &text, const QLocale &locale)
{
    const QString trimmed = text.trimmed();
    QTime time;
    for (const QString &pattern : {QStringLiteral("H:mm"), QStringLiteral("H:mm:ss"),
                                   locale.timeFormat(QLocale::ShortFormat),
                                   locale.timeFormat(QLocale::LongFormat)}) {
        // Each pattern is tried first without the locale and then through it.
        time = QTime::fromString(trimmed, pattern);
        if (!time.isValid())
            time = locale.toTime(trimmed, pattern);
        if (time.isValid())
            break;
    }
    if (!time.isValid())
        return std::nullopt;
    // Milliseconds over the 86,400,000 in a day: 6:00 gives 21600000 / 86400000 = 0.25.
    return time.msecsSinceStartOfDay() / 86400000.0;
}

} // namespace TypedDate
