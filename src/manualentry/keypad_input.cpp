#include "manualentry/keypad_input.h"

#include "platform/vb_numbers.h"
#include "platform/vbformat.h"
#include "shared/numeric_key.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>
#include <limits>

namespace Keypad {

namespace {

bool readsZero(const QString &readout)
{
    return VB::val(readout) == 0;
}

} // namespace

QString PressDigit(const QString &readout, int digit)
{
    const QString key = QString::number(digit);
    return readsZero(readout) ? key : readout + key;
}

QString PressDecimal(const QString &readout)
{
    return readsZero(readout) ? QStringLiteral(".") : readout + QLatin1Char('.');
}

QString PressBack(const QString &readout)
{
    return readout.left(std::max<qsizetype>(0, readout.size() - 1));
}

std::optional<float> ReadoutValue(const QString &readout, const QLocale &locale)
{
    // The readout is a numeric box: a point, a comma or the locale's separator is the decimal
    // separator, one of them at most, and nothing is read as digit grouping.
    const std::optional<double> value = modGeneral::NumericBoxValue(readout, locale);
    if (!value || !std::isfinite(*value)
        || std::abs(*value) > double(std::numeric_limits<float>::max()))
        return std::nullopt;
    return float(*value);
}

std::optional<double> DateFromText(const QString &text, const QLocale &locale)
{
    const QString trimmed = text.trimmed();
    QDate date;
    // The short form with a year of four digits first, as the box shows dates.
    QString shortForm = locale.dateFormat(QLocale::ShortFormat);
    if (!shortForm.contains(QStringLiteral("yyyy")))
        shortForm.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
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
        time = QTime::fromString(trimmed, pattern);
        if (!time.isValid())
            time = locale.toTime(trimmed, pattern);
        if (time.isValid())
            break;
    }
    if (!time.isValid())
        return std::nullopt;
    return time.msecsSinceStartOfDay() / 86400000.0;
}

} // namespace Keypad
