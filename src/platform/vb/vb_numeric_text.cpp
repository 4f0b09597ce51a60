/*
 * Reads a number typed in a locale by copying its sign, digits, decimal mark and exponent into
 * C-locale form and parsing that. Any text left over means the text is no number.
 */
#include "platform/vb/vb_numeric_text.h"

#include <cmath>

namespace VB {

namespace {

bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Copies the ASCII digits from `pos` on into `out`; answers how many there were.
int takeDigits(const QString &text, qsizetype &pos, QString &out)
{
    int taken = 0;
    while (pos < text.size() && isAsciiDigit(text.at(pos))) {
        out += text.at(pos++);
        ++taken;
    }
    return taken;
}

bool isSign(QChar c) { return c == QLatin1Char('+') || c == QLatin1Char('-'); }

} // namespace

std::optional<double> numberFromText(const QString &text, const QLocale &locale)
{
    const QString decimal = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    const QString t = text.trimmed();

    // The number is rewritten in the C locale's form and read from there.
    QString plain;
    qsizetype pos = 0;
    if (pos < t.size() && isSign(t.at(pos)))
        plain += t.at(pos++);

    bool digits = false;
    bool fraction = false;
    while (pos < t.size()) {
        if (takeDigits(t, pos, plain) > 0) {
            digits = true;
        } else if (!fraction && digits && !group.isEmpty() && t.mid(pos).startsWith(group)) {
            pos += group.size();
        } else if (!fraction && t.mid(pos).startsWith(decimal)) {
            plain += QLatin1Char('.');
            pos += decimal.size();
            fraction = true;
        } else {
            break;
        }
    }
    if (!digits)
        return std::nullopt;

    // "D" is read as an exponent like "E": "1D3" becomes "1e3", which is 1000. An exponent mark
    // without digits rejects the whole text.
    if (pos < t.size() && QStringLiteral("eEdD").contains(t.at(pos))) {
        plain += QLatin1Char('e');
        ++pos;
        if (pos < t.size() && isSign(t.at(pos)))
            plain += t.at(pos++);
        if (takeDigits(t, pos, plain) == 0)
            return std::nullopt;
    }
    // Trailing text such as "12abc" means the text is no number at all, not a partial read.
    if (pos != t.size())
        return std::nullopt;

    bool ok = false;
    const double value = QLocale::c().toDouble(plain, &ok);
    // An overflowing value such as "1e999" is rejected here.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace VB
