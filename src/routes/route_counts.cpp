/*
 * Walks every key of a route tree once and counts machines, points and directions by the first
 * letter of each key.
 */
#include "routes/route_counts.h"

#include "platform/views/keyed_tree.h"
#include "routes/route_keys.h"

namespace RouteCounts {

Counts Count(const KeyedTree &routeTree)
{
    Counts counts;
    for (const QString &key : routeTree.keys()) {
        if (key.isEmpty())
            continue;
        const QChar letter = key.front();
        if (letter == QLatin1Char('M')) {
            ++counts.machines;
            continue;
        }
        const bool isPoint = QStringLiteral("SHTZ").contains(letter);
        if (!isPoint && letter != QLatin1Char('D'))
            continue;
        // Excluded points and directions are skipped here. Machines were already counted above,
        // whatever their tag holds.
        if (routeTree.node(key).tag().toString().contains(RouteKeys::ExcludedMark))
            continue;
        ++(isPoint ? counts.points : counts.directions);
    }
    return counts;
}

} // namespace RouteCounts
