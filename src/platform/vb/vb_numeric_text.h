// The runtime's numeric test of a text typed by the user, in the user's locale (IsNumeric, CDbl).
#pragma once

#include <QLocale>
#include <QString>
#include <optional>

namespace VB {

// The number a text stands for in the locale: blanks around it, an optional leading sign,
// digits with the locale's group separator anywhere after the first digit of the whole part,
// the locale's decimal separator once, and an optional exponent ("E" or "D", optional sign,
// digits). So in English "1,2.3" is 12.3, and in German it is no number, as the runtime read
// it. nullopt for anything else, for an empty text and for a value beyond a double.
std::optional<double> numberFromText(const QString &text, const QLocale &locale = QLocale());

inline bool isNumeric(const QString &text, const QLocale &locale = QLocale())
{
    return numberFromText(text, locale).has_value();
}

} // namespace VB
