#include "manualentry/keypad_input.h"

#include "platform/vb/vb_numbers.h"
#include "platform/vb/vbformat.h"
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

} // namespace Keypad
