#include "platform/vb/vb_numbers.h"

#include <QByteArray>
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace VB {

namespace {

bool isSkipped(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }
bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The value of an ASCII digit or letter in `radix`, or -1.
int digitValue(QChar c, int radix)
{
    int d = -1;
    if (isAsciiDigit(c))
        d = c.unicode() - u'0';
    else if (c.toUpper() >= u'A' && c.toUpper() <= u'F')
        d = c.toUpper().unicode() - u'A' + 10;
    return d < radix ? d : -1;
}

// "&H" / "&O" numbers are integer literals: up to four hex digits they are a 16-bit Integer, so
// "&HFFFF" is -1; beyond that, or with the Long suffix "&", a 32-bit Long. Wider values overflow,
// which reads as 0 here.
double radixNumber(const QString &s, int start, int radix)
{
    std::uint64_t v = 0;
    int i = start;
    for (; i < s.size(); ++i) {
        const int d = digitValue(s.at(i), radix);
        if (d < 0)
            break;
        v = v * radix + d;
        if (v > 0xFFFFFFFFu)
            return 0;
    }
    const bool longSuffix = i < s.size() && s.at(i) == u'&';
    if (!longSuffix && v <= 0xFFFFu)
        return double(std::int16_t(std::uint16_t(v)));
    return double(std::int32_t(std::uint32_t(v)));
}

// Appends the ASCII digits at s[i...] to `out`; answers whether there was at least one.
bool takeDigits(const QString &s, int &i, QString &out)
{
    const int begin = i;
    while (i < s.size() && isAsciiDigit(s.at(i)))
        out.append(s.at(i++));
    return i > begin;
}

} // namespace

double val(const QString &text)
{
    // Blanks are skipped anywhere in the number, so collect the characters that matter first.
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (!isSkipped(c))
            s.append(c);

    if (s.startsWith(u'&') && s.size() > 1) {
        const QChar radixChar = s.at(1).toUpper();
        if (radixChar == u'H')
            return radixNumber(s, 2, 16);
        if (radixChar == u'O')
            return radixNumber(s, 2, 8);
        if (isAsciiDigit(radixChar))
            return radixNumber(s, 1, 8);
        return 0;
    }

    // Longest prefix of the form [sign] digits [. digits] [(E|D) [sign] digits].
    int i = 0;
    const int n = int(s.size());
    QString number;
    if (i < n && (s.at(i) == u'+' || s.at(i) == u'-'))
        number.append(s.at(i++));
    bool digits = takeDigits(s, i, number);
    if (i < n && s.at(i) == u'.') {
        number.append(s.at(i++));
        digits = takeDigits(s, i, number) || digits;
    }
    if (!digits)
        return 0;
    if (i < n && (s.at(i).toUpper() == u'E' || s.at(i).toUpper() == u'D')) {
        QString exponent = QStringLiteral("e");
        int j = i + 1;
        if (j < n && (s.at(j) == u'+' || s.at(j) == u'-'))
            exponent.append(s.at(j++));
        if (takeDigits(s, j, exponent))
            number.append(exponent);
    }
    // QString::toDouble reads "." whatever the C locale that the application switched to.
    return number.toDouble();
}

double roundHalfEven(double value)
{
    return std::nearbyint(value);   // the default rounding mode rounds halves to even
}

QString roundedDigits(double value, int decimals)
{
    if (!std::isfinite(value))
        return {};
    decimals = std::max(decimals, 0);

    // The 15 significant digits d1...d15 and the exponent of "d1.d2...d15e+XX".
    const QByteArray e = QByteArray::number(std::fabs(value), 'e', 14);
    const qsizetype ePos = e.indexOf('e');
    const QByteArray significant = e.left(1) + e.mid(2, ePos - 2);
    const int exponent = e.mid(ePos + 1).toInt();

    // |value| * 10^decimals = 0.d1...d15 * 10^keep: keep the first `keep` digits, round on the next.
    const int keep = exponent + 1 + decimals;
    QByteArray scaled;
    if (keep >= significant.size()) {
        scaled = significant + QByteArray(keep - significant.size(), '0');
    } else if (keep >= 0) {
        scaled = significant.left(keep);
        if (significant.at(keep) >= '5') {
            int k = int(scaled.size()) - 1;
            for (; k >= 0 && scaled.at(k) == '9'; --k)
                scaled[k] = '0';
            if (k >= 0)
                scaled[k] = char(scaled.at(k) + 1);
            else
                scaled.prepend('1');
        }
    }
    if (scaled.size() < decimals + 1)
        scaled.prepend(QByteArray(decimals + 1 - scaled.size(), '0'));

    // Leading zeros of the whole part go, down to one digit.
    qsizetype wholeDigits = scaled.size() - decimals;
    qsizetype lead = 0;
    while (lead < wholeDigits - 1 && scaled.at(lead) == '0')
        ++lead;
    QString text = QString::fromLatin1(scaled.mid(lead, wholeDigits - lead));
    if (decimals > 0)
        text += u'.' + QString::fromLatin1(scaled.right(decimals));
    return text;
}

double roundHalfAway(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    const double magnitude = roundedDigits(value, decimals).toDouble();
    return value < 0 ? -magnitude : magnitude;
}

QString sqlNumber(double value)
{
    if (value == 0)
        return QStringLiteral("0");
    QString s = QString::number(value, 'g', 15);
    if (s.contains(u'e')) {
        // Spell out magnitudes that 'g' would write with an exponent.
        const int exponent = int(std::floor(std::log10(std::fabs(value))));
        const int decimals = std::max(0, 14 - exponent);
        s = QString::number(value, 'f', std::min(decimals, 30));
        if (s.contains(u'.')) {
            while (s.endsWith(u'0'))
                s.chop(1);
            if (s.endsWith(u'.'))
                s.chop(1);
        }
    }
    return s;
}

} // namespace VB
