#include "platform/vb_numbers.h"

#include <cmath>
#include <cstdlib>

namespace VB {

namespace {
bool isSkipped(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }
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
        int radix = 0;
        int start = 2;
        if (radixChar == u'H')
            radix = 16;
        else if (radixChar == u'O')
            radix = 8;
        else if (radixChar.isDigit()) {
            radix = 8;
            start = 1;
        }
        if (radix == 0)
            return 0;
        qint64 v = 0;
        int i = start;
        for (; i < s.size(); ++i) {
            const int d = QString(s.at(i)).toInt(nullptr, radix);
            const bool ok = s.at(i).isDigit() || (radix == 16 && s.at(i).isLetter());
            if (!ok || (d == 0 && s.at(i) != u'0'))
                break;
            v = v * radix + d;
        }
        return double(v);
    }

    // Longest prefix of the form [sign] digits [. digits] [(E|D) [sign] digits].
    int i = 0;
    const int n = int(s.size());
    QString number;
    if (i < n && (s.at(i) == u'+' || s.at(i) == u'-'))
        number.append(s.at(i++));
    bool digits = false;
    while (i < n && s.at(i).isDigit() && s.at(i).unicode() < 128) {
        number.append(s.at(i++));
        digits = true;
    }
    if (i < n && s.at(i) == u'.') {
        number.append(s.at(i++));
        while (i < n && s.at(i).isDigit() && s.at(i).unicode() < 128) {
            number.append(s.at(i++));
            digits = true;
        }
    }
    if (!digits)
        return 0;
    if (i < n && (s.at(i).toUpper() == u'E' || s.at(i).toUpper() == u'D')) {
        QString exponent = QStringLiteral("e");
        int j = i + 1;
        if (j < n && (s.at(j) == u'+' || s.at(j) == u'-'))
            exponent.append(s.at(j++));
        bool expDigits = false;
        while (j < n && s.at(j).isDigit() && s.at(j).unicode() < 128) {
            exponent.append(s.at(j++));
            expDigits = true;
        }
        if (expDigits)
            number.append(exponent);
    }
    return std::strtod(number.toLatin1().constData(), nullptr);
}

double roundHalfEven(double value)
{
    return std::nearbyint(value);   // the default rounding mode rounds halves to even
}

double roundHalfAway(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    // 2.675 is stored as 2.67499999..., which a number format still shows as 2.68: formats work
    // from the 15-digit decimal text, so allow for the representation error.
    const double adjusted = scaled + std::copysign(std::fabs(scaled) * 1e-13, scaled);
    return std::round(adjusted) / scale;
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
