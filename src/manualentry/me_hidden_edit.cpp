/*
 * Turns the manual-entry trend's hidden edit boxes into a stored value and back. DraggedValue
 * inverts the plot geometry to read a value from a marker's position, and ValueText writes a value
 * into its box. ReadBoxes parses the date, time and value boxes in that order and stops at the
 * first one it refuses; RefusalMessage words that refusal, and Store hands an accepted Entry to
 * SaveMEValue. The value passes through the point's DisplayConversion both ways: the box holds it
 * shown, and ReadBoxes returns it stored.
 */
#include "manualentry/me_hidden_edit.h"

#include "manualentry/me_values.h"
#include "platform/sql/connection.h"
#include "shared/date_range.h"
#include "shared/numeric_key.h"
#include "shared/translation.h"
#include "shared/typed_date.h"

#include <algorithm>
#include <cmath>

namespace MEHiddenEdit {

float DraggedValue(const METrendPlot::Geometry &geometry, double markerTop)
{
    // The inverse of the drawing's height of a value, at the marker's centre.
    const double centre = markerTop + MarkerHalf;
    // Measured up from bottom(), where the value is RangeLO. Example: RangeLO 0, ValuePerTwip 0.5,
    // bottom 1000 and markerTop 740 give centre 800 and value 100.
    return float(geometry.RangeLO + (geometry.bottom() - centre) * geometry.ValuePerTwip);
}

float MidRange(float rangeLO, float rangeHI)
{
    // Half the span above rangeLO: 0 and 100 give 50, 20 and 120 give 70.
    return float(rangeLO + std::abs(rangeHI - rangeLO) * 0.5);
}

QString ValueText(float value, const QLocale &locale)
{
    // Zero and non-finite values never reach the logarithm, which has no finite result for them.
    if (value == 0 || !std::isfinite(value))
        return QStringLiteral("0");
    // A single's seven significant digits, without grouping or an exponent, so that the box
    // reads back what it shows.
    const int magnitude = int(std::floor(std::log10(std::abs(double(value)))));
    // Magnitude plus decimals covers seven digits. 123.4567 has magnitude 2, so 4 decimals;
    // 0.001234 has magnitude -3, so 9; values of 10^6 and more get none.
    const int decimals = std::clamp(6 - magnitude, 0, 9);
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text = plain.toString(double(value), 'f', decimals);
    const QString point = plain.decimalPoint();
    // Zeros are chopped only after a decimal point, so 100 keeps its zeros, "12.500" becomes
    // "12.5" and "3.000" becomes "3".
    if (text.contains(point)) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(point.size());
    }
    return text;
}

Reading ReadBoxes(const QString &date, const QString &time, const QString &value,
                  modManualEntry::DisplayConversion conversion, const QLocale &locale)
{
    Reading reading;
    const std::optional<double> day = TypedDate::DateFromText(date, locale);
    // A date that reads but lies outside DateRange is refused apart from one that does not read,
    // so that its message can name the range.
    if (!day || !DateRange::contains(*day)) {
        reading.refused = day ? Refused::DateOutOfRange : Refused::Date;
        return reading;
    }
    const std::optional<double> timeOfDay = TypedDate::TimeFromText(time, locale);
    if (!timeOfDay) {
        reading.refused = Refused::Time;
        return reading;
    }
    const std::optional<double> shown = modGeneral::NumericBoxValue(value, locale);
    // The check runs on the value narrowed to a single, so a number that fits a double but
    // overflows a float is refused.
    if (!shown || !std::isfinite(float(*shown))) {
        reading.refused = Refused::Value;
        return reading;
    }
    reading.entry.measDate = *day + *timeOfDay;
    // Back in the unit the point stores, by the same rule that converted it for showing.
    reading.entry.storedValue = float(modManualEntry::ToStored(double(float(*shown)), conversion));
    return reading;
}

QString RefusalMessage(Refused refused, const QString &typed)
{
    const auto boxWithText = [&typed](const QString &heading, const QString &box) {
        return heading + QStringLiteral("\r\n\r\n") + box + QStringLiteral(": \"") + typed + QLatin1Char('"');
    };
    const QString invalidDate = ModShare::TranslateMessage(QStringLiteral("Invalid date"), 298);
    switch (refused) {
    case Refused::None: return {};
    case Refused::Date: return boxWithText(invalidDate, ModShare::TranslateMessage(QStringLiteral("Date"), 197));
    // An out-of-range date gets DateRange's own message, with the typed text.
    case Refused::DateOutOfRange: return DateRange::outsideMessage(typed);
    case Refused::Time: return boxWithText(invalidDate, ModShare::TranslateMessage(QStringLiteral("Time"), 198));
    case Refused::Value:
        return boxWithText(QStringLiteral("Invalid numeric entry"),
                           ModShare::TranslateMessage(QStringLiteral("Value"), 359));
    }
    return {};
}

Outcome Store(Connection &connection, qint32 pointId, const Entry &entry, double transDate)
{
    Outcome outcome;
    outcome.stored = modManualEntry::SaveMEValue(connection, pointId, entry.storedValue, entry.measDate, transDate);
    if (!outcome.stored)
        outcome.refusal = connection.lastError();
    return outcome;
}

} // namespace MEHiddenEdit
