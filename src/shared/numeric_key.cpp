#include "shared/numeric_key.h"

#include "platform/vb/vb_numeric_text.h"

#include <QRegularExpression>

namespace modGeneral {

std::optional<double> NumericBoxValue(const QString &text, const QLocale &locale)
{
    QString plain = text.trimmed();
    // Every decimal separator the boxes take becomes the point, and the locale's minus sign "-".
    if (!locale.decimalPoint().isEmpty())
        plain.replace(locale.decimalPoint(), QStringLiteral("."));
    plain.replace(QLatin1Char(','), QLatin1Char('.'));
    if (!locale.negativeSign().isEmpty() && plain.startsWith(locale.negativeSign()))
        plain.replace(0, locale.negativeSign().size(), QStringLiteral("-"));
    // Digits with one point at most after an optional sign: nothing is read as grouping.
    static const QRegularExpression shape(QStringLiteral("^[+-]?([0-9]+[.]?[0-9]*|[.][0-9]+)$"));
    if (!shape.match(plain).hasMatch())
        return std::nullopt;
    return VB::numberFromText(plain, QLocale::c());
}

} // namespace modGeneral
