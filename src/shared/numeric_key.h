// The program's numeric text boxes: the characters that may be typed into them, and the number
// that a text typed from those characters stands for.
#pragma once

#include <QLocale>
#include <QString>
#include <optional>

namespace modGeneral {

// True for the digits, "." and "," (in any locale) and backspace (8). A minus sign and letters
// are refused.
constexpr bool IsNumericKey(int keyAscii)
{
    return keyAscii == '.' || keyAscii == ',' || keyAscii == 8
        || (keyAscii >= '0' && keyAscii <= '9');
}

// The number in a numeric box's text. A point and a comma both stand for the decimal separator,
// whatever the locale (as does the locale's own separator, in which the boxes show numbers), and
// a text may hold one of them at most: "1,5" and "1.5" are both one and a half, never fifteen,
// and "1.2.3" or "1,234.5" are no number. Blanks around the text and one leading sign (values
// the program itself writes may be negative) are allowed; digit grouping and exponents are not.
// nullopt for an empty text and for anything else.
std::optional<double> NumericBoxValue(const QString &text, const QLocale &locale = QLocale());

} // namespace modGeneral
