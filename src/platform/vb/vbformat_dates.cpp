// Day-number dates and the named date formats.
#include "platform/vb/vbformat.h"

#include "platform/vb/vb_date_locale.h"
#include "platform/vb/vb_date_pattern.h"

#include <QLocale>
#include <cmath>
#include <optional>

namespace VB {

using namespace DateLocale;

namespace {

const QDate dayZero(1899, 12, 30);
constexpr qint64 firstDay = -657434;   // 100-01-01
constexpr qint64 lastDay = 2958465;    // 9999-12-31
constexpr qint64 msecsPerDay = 86400000;
constexpr qint64 secondsPerDay = 86400;

// The date and the time of day (in 1/unitsPerDay of a day, rounded) of a day number; a time
// that rounds up to midnight moves to the next day. False outside the runtime's dates.
bool splitDayNumber(double dayNumber, qint64 unitsPerDay, QDate &date, qint64 &units)
{
    if (!std::isfinite(dayNumber))
        return false;
    const double whole = std::trunc(dayNumber);
    if (whole < double(firstDay) || whole > double(lastDay))
        return false;
    qint64 day = qint64(whole);
    // The fraction is the time of day counted forward, also below day 0.
    units = std::llround(std::fabs(dayNumber - whole) * double(unitsPerDay));
    if (units >= unitsPerDay) {
        units -= unitsPerDay;
        ++day;
    }
    if (day > lastDay)
        return false;
    date = dayZero.addDays(day);
    return true;
}

// The text of a named format, or nothing when `name` is none of them.
std::optional<QString> namedFormat(const QString &name, const QDate &date, const QTime &time, bool hasDay)
{
    const QLocale locale;
    const QString key = name.simplified().toLower();
    const QString sep = timeSeparator(locale);
    if (key == u"short date")
        return locale.toString(date, shortDateFormat(locale));
    if (key == u"long date")
        return locale.toString(date, QLocale::LongFormat);
    if (key == u"medium date")
        return locale.toString(date, QStringLiteral("dd-MMM-yy"));
    if (key == u"long time")
        return locale.toString(time, longTimeFormat(locale));
    if (key == u"medium time")
        return locale.toString(time, QStringLiteral("hh'%1'mm AP").arg(sep));
    if (key == u"short time")
        return locale.toString(time, QStringLiteral("HH'%1'mm").arg(sep));
    if (key == u"general date" || key.isEmpty()) {
        // The date alone at midnight, the time alone on day 0, otherwise both.
        const QString dateText = locale.toString(date, shortDateFormat(locale));
        const QString timeText = locale.toString(time, longTimeFormat(locale));
        if (!hasDay)
            return timeText;
        return time == QTime(0, 0) ? dateText : dateText + u' ' + timeText;
    }
    return std::nullopt;
}

} // namespace

double toDayNumber(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return 0;
    const qint64 day = dayZero.daysTo(dateTime.date());
    const double fraction = double(dateTime.time().msecsSinceStartOfDay()) / double(msecsPerDay);
    return day >= 0 ? double(day) + fraction : double(day) - fraction;
}

QDateTime fromDayNumber(double dayNumber)
{
    QDate date;
    qint64 msecs = 0;
    if (!splitDayNumber(dayNumber, msecsPerDay, date, msecs))
        return {};
    // A day number is a wall-clock time, which a local time zone may skip (the hour the clocks
    // go forward): held as a time without zone rules, every one converts.
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(msecs)), Qt::UTC);
}

double now() { return toDayNumber(QDateTime::currentDateTime()); }

double today() { return double(dayZero.daysTo(QDate::currentDate())); }

QString formatDate(double dayNumber, const QString &pattern)
{
    QDate date;
    qint64 seconds = 0;
    if (!splitDayNumber(dayNumber, secondsPerDay, date, seconds))
        return {};
    const QTime time = QTime::fromMSecsSinceStartOfDay(int(seconds * 1000));
    const auto named = namedFormat(pattern, date, time, std::trunc(dayNumber) != 0);
    return named ? *named : formatDatePattern(date, time, pattern);
}

} // namespace VB
