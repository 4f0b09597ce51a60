// Title candidates of a trend window and the cursor-date search.
#include "trends/trend_caption.h"

#include "shared/translation.h"

#include <cmath>

namespace TrendCaption {

QString MeasureWord(quint8 typeGrafic)
{
    // Any other measure gives an empty word, which Title still follows with a space.
    switch (typeGrafic) {
    case 1: return ModShare::TranslateMessage(QStringLiteral("Overall"), 158);
    case 2: return ModShare::TranslateMessage(QStringLiteral("Bearing condition"), 170);
    case 3: return ModShare::TranslateMessage(QStringLiteral("Envelope"), 160);
    default: return {};
    }
}

QString NotReadWords()
{
    return ModShare::TranslateMessage(QStringLiteral("(not read: the database is locked)"), 10160);
}

QString Title(quint8 typeGrafic, bool isQuickView, qint32 directionId, const Path &path, double room,
              const std::function<double(const QString &)> &textWidth)
{
    const QString word = MeasureWord(typeGrafic);
    // The QuickView test comes first, so a QuickView window never shows a path, even with a
    // direction.
    if (isQuickView)
        return directionId != 0 ? word : ModShare::TranslateMessage(QStringLiteral("Quick view"), 39);
    if (directionId == 0)
        return ModShare::TranslateMessage(QStringLiteral("Overall"), 158);
    if (path.lockedOut)
        return word + QStringLiteral(" ") + NotReadWords();

    const QString sep = QStringLiteral("\\"), more = QStringLiteral("...");
    // Candidates run widest first, each dropping one more leading name behind "...".
    const QString candidates[] = {
        path.plant + sep + path.machine + sep + path.point + sep + path.direction,
        more + sep + path.machine + sep + path.point + sep + path.direction,
        more + sep + path.point + sep + path.direction,
    };
    for (const QString &candidate : candidates) {
        const QString title = word + QStringLiteral(" ") + candidate;
        // textWidth measures the whole title, measure word included; the first candidate strictly
        // narrower than room wins.
        if (textWidth(title) < room)
            return title;
    }
    // When even the point does not fit, only the direction follows "...", with no width check.
    return word + QStringLiteral(" ") + more + sep + path.direction;
}

} // namespace TrendCaption

namespace TrendCursor {

int NearestPosition(const std::vector<double> &dates, double newCursorDate, bool searched)
{
    int chosen = int(dates.size());
    if (!searched)
        return chosen;
    // Starting at 50000, a date farther than that from every measurement keeps the count as the
    // position.
    double best = 50000;
    for (int i = 1; i <= int(dates.size()); ++i) {
        // Positions are 1-based, so position i reads dates[i - 1].
        const double d = newCursorDate - dates[size_t(i - 1)];
        if (d == 0)
            return i;
        // With <=, a later date as near as an earlier one replaces it: dates 10 and 20 with cursor
        // 15 take position 1, then 2.
        if (std::fabs(d) <= best) {
            chosen = i;
            best = std::fabs(d);
        }
    }
    return chosen;
}

int KeepWithin(int position, int count)
{
    // The upper bound is applied first, so a count of 0 gives 1.
    if (position > count)
        position = count;
    if (position < 1)
        position = 1;
    return position;
}

} // namespace TrendCursor
