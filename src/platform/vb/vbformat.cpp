// Number patterns of Format; the date half lives in vbformat_dates.cpp.
#include "platform/vb/vbformat.h"

#include "platform/vb/vb_numbers.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace VB {

namespace {

// A number pattern taken apart: the digit block and the texts around it.
struct NumberPattern {
    QString prefix;
    QString suffix;
    int minWhole = 0;      // "0" placeholders before the point
    int decimals = 0;      // "0" and "#" placeholders after the point
    int minDecimals = 0;   // "0" placeholders after the point
    bool point = false;
    bool grouping = false;
    bool percent = false;
};

// One element of a pattern: a placeholder character ('0', '#', '.', ',') or literal text.
struct Element {
    QChar placeholder;
    QString literal;
};

QList<Element> splitPattern(const QString &pattern)
{
    QList<Element> elements;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == u'0' || c == u'#' || c == u'.' || c == u',') {
            elements.append({c, {}});
        } else if (c == u'\\' && i + 1 < pattern.size()) {
            elements.append({{}, pattern.at(++i)});
        } else if (c == u'"') {
            const qsizetype end = pattern.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? pattern.size() : end;
            elements.append({{}, pattern.mid(i + 1, stop - i - 1)});
            i = stop;
        } else {
            elements.append({{}, QString(c)});
        }
    }
    return elements;
}

NumberPattern parsePattern(const QString &pattern)
{
    NumberPattern p;
    const QList<Element> elements = splitPattern(pattern);
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const QChar c = elements.at(i).placeholder;
        if (c == u'0' || c == u'#' || c == u'.') {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const Element &e = elements.at(i);
        if (e.literal == QStringLiteral("%"))
            p.percent = true;
        if (e.placeholder.isNull() || i < first || i > last) {
            // A comma outside the digit block has no placeholder role and shows as itself.
            const QString text = e.placeholder.isNull() ? e.literal : QString(e.placeholder);
            // Literal text inside the digit block is not placed between digits: it follows them.
            (first < 0 || i < first ? p.prefix : p.suffix) += text;
        } else if (e.placeholder == u'.') {
            p.point = true;
        } else if (e.placeholder == u',') {
            p.grouping = p.grouping || !p.point;
        } else if (p.point) {
            ++p.decimals;
            if (e.placeholder == u'0')
                p.minDecimals = p.decimals;
        } else if (e.placeholder == u'0') {
            ++p.minWhole;
        }
    }
    return p;
}

QString groupThousands(const QString &digits, const QString &separator)
{
    QString grouped;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += separator;
        grouped += digits.at(i);
    }
    return grouped;
}

// The form of a number without a pattern: up to 15 significant digits.
QString generalNumber(double value)
{
    QString text = QString::number(value, 'g', 15).toUpper();
    return text.replace(u'.', QLocale().decimalPoint());
}

} // namespace

QString format(double value, const QString &pattern)
{
    if (!std::isfinite(value))
        return {};
    if (pattern.isEmpty())
        return generalNumber(value);

    const NumberPattern p = parsePattern(pattern);
    const QLocale locale;
    const double shown = p.percent ? value * 100 : value;
    const QString digits = roundedDigits(shown, p.decimals);
    const qsizetype pointAt = digits.indexOf(u'.');
    QString whole = pointAt < 0 ? digits : digits.left(pointAt);
    QString fraction = pointAt < 0 ? QString() : digits.mid(pointAt + 1);

    const bool zero = std::all_of(digits.begin(), digits.end(),
                                  [](QChar c) { return c == u'0' || c == u'.'; });
    while (fraction.size() > p.minDecimals && fraction.endsWith(u'0'))
        fraction.chop(1);
    if (whole == QStringLiteral("0") && p.minWhole == 0)
        whole.clear();
    if (whole.size() < p.minWhole)
        whole.prepend(QString(p.minWhole - whole.size(), u'0'));
    if (p.grouping)
        whole = groupThousands(whole, locale.groupSeparator());

    QString text = (shown < 0 && !zero) ? QStringLiteral("-") : QString();
    text += p.prefix + whole;
    if (p.point)
        text += locale.decimalPoint() + fraction;
    return text + p.suffix;
}

} // namespace VB
