/*
 * Turns a typed name into the dialog's result, refusing names longer than a character limit, and
 * sizes and places the name dialog around its designed width of 4425.
 */
#include "shared/name_entry.h"

#include "shared/translation.h"

#include <algorithm>

namespace NameEntry {

namespace {

constexpr double DesignedWidth = 4425;

} // namespace

OkDecision decideOk(const QString &typed, int limit)
{
    OkDecision decision;
    decision.result = acceptedResult(typed);
    if (limit <= 0 || isCancelled(decision.result))
        return decision;
    qsizetype at = 0;
    int characters = 0;
    // Steps over whole characters, a high surrogate with its partner counting as one, so `at`
    // stops where the limit-th character ends; limit 3 on "abcd" stops at 3, which is short of 4,
    // so the name is refused.
    while (at < typed.size() && characters < limit) {
        at += typed.at(at).isHighSurrogate() && at + 1 < typed.size() ? 2 : 1;
        ++characters;
    }
    if (at < typed.size()) {
        decision.tooLong = true;
        decision.overflowAt = at;
        decision.result = Cancelled;
    }
    return decision;
}

QString tooLongMessage(int limit)
{
    using ModShare::TranslateMessage;
    return TranslateMessage(QStringLiteral("The name is too long."), 8057) + QStringLiteral("\r\n")
           + TranslateMessage(QStringLiteral("The most characters a name can have:"), 8058)
           + QLatin1Char(' ') + QString::number(limit);
}

double dialogWidth(double designedWidth, double captionWidth, double frameAllowance,
                   double maximumWidth)
{
    const double wanted = std::max(designedWidth, captionWidth + frameAllowance);
    if (maximumWidth <= 0)
        return wanted;
    // The designed width wins even over the screen: designed 4425, wanted 6000 and screen 5000
    // give 5000, while screen 4000 gives 4425.
    return std::max(designedWidth, std::min(wanted, maximumWidth));
}

DialogPlaces placesFor(double width)
{
    const double shift = (width - DesignedWidth) / 2;
    DialogPlaces places;
    places.text = QRectF(120, 60, width - DesignedWidth + 4152, 312);
    places.ok = QRectF(1020 + shift, 600, 792, 432);
    places.cancel = QRectF(2640 + shift, 600, 792, 432);
    return places;
}

} // namespace NameEntry
