#include "hierarchy/bearing_chart_labels.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

namespace BearingChart {

// Named, so that the helpers meet no namesake of another file compiled in the same batch.
namespace labelParts {

QFont arial(double points, bool bold, bool italic)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

bool tooClose(const QRect &box, const QRect &other)
{
    return box.adjusted(-NameGap, -NameGap, NameGap, NameGap).intersects(other);
}

} // namespace labelParts

using namespace labelParts;

QFont zoneNameFont() { return arial(10, true, false); }
QFont limitLabelFont() { return arial(6.75, true, true); }

Segment zoneSegment(const Scale &scale, const ZoneLine &zone)
{
    return {QPointF(scale.column(DragSpeedFrom), scale.row(zone.factor * DragSpeedFrom)),
            QPointF(scale.column(DragSpeedTo), scale.row(zone.factor * DragSpeedTo))};
}

int zoneNamesRight(const Scale &scale, const std::array<QSize, 4> &sizes)
{
    int widest = 0;
    for (const QSize &size : sizes)
        widest = std::max(widest, size.width());
    return int(std::lround(scale.column(DragSpeedTo) + 5)) + widest - 1;
}

QRect valueLabelHome(const Scale &scale, double row, QSize size, int namesRight)
{
    int left = scale.width - ValueRightOffset - size.width() / 2;
    if (left <= namesRight + NameGap)
        left = std::max(left, std::min(namesRight + NameGap + 1, scale.width - 2 - size.width()));
    const int top = int(std::floor(row + 0.5)) - size.height() / 2;
    return {QPoint(left, top), size};
}

QRect limitLineBand(const Scale &scale, double row)
{
    const int y = int(std::floor(row));
    return QRect(QPoint(LimitLineLeft, y - 1), QPoint(scale.width - RightMargin, y + 1));
}

namespace labelParts {

// Of all the ways to give every name of `wanted` a row in its column, below the name above it,
// clear of `taken` and above the speed axis, the one that moves the names least in all (the
// first found of equals); nullopt when there is none.
std::optional<std::array<QRect, 4>> clearPlaces(const Scale &scale,
                                                const std::array<QRect, 4> &wanted,
                                                const QVector<QRect> &taken)
{
    // The names from the top down.
    std::array<size_t, 4> order;
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return wanted[a].top() < wanted[b].top(); });

    // The rows a name may take: its own, or one that just clears a taken box or another name's
    // wanted place, above or below it.
    std::array<QVector<int>, 4> rows;
    for (size_t i = 0; i < wanted.size(); ++i) {
        const int height = wanted[i].height();
        rows[i] << wanted[i].top();
        for (const QRect &box : taken)
            rows[i] << box.bottom() + NameGap + 1 << box.top() - NameGap - height;
        for (size_t j = 0; j < wanted.size(); ++j)
            if (j != i)
                rows[i] << wanted[j].bottom() + NameGap + 1 << wanted[j].top() - NameGap - height;
    }

    std::optional<std::array<QRect, 4>> best;
    std::array<QRect, 4> trial = wanted;
    long bestMoved = 0;
    const auto place = [&](const auto &self, size_t step, int highest, long moved) -> void {
        if (best && moved >= bestMoved)
            return;
        if (step == order.size()) {
            best = trial;
            bestMoved = moved;
            return;
        }
        const size_t i = order[step];
        QVector<int> tops = rows[i];
        tops << highest;
        for (int top : std::as_const(tops)) {
            const QRect name(QPoint(wanted[i].left(), top), wanted[i].size());
            if (top < highest || name.bottom() >= scale.plotBottom
                || std::any_of(taken.begin(), taken.end(),
                               [&](const QRect &box) { return tooClose(name, box); }))
                continue;
            trial[i] = name;
            self(self, step + 1, name.bottom() + NameGap + 1,
                 moved + std::abs(top - wanted[i].top()));
        }
    };
    place(place, 0, 0, 0);
    return best;
}

} // namespace labelParts

std::array<QRect, 4> zoneNamePlaces(const Scale &scale, const std::array<QSize, 4> &sizes,
                                    const QVector<QRect> &taken, const QVector<QRect> &crossing)
{
    const auto &zones = zoneLines();
    std::array<QRect, 4> wanted;
    for (size_t i = 0; i < zones.size(); ++i) {
        const QPointF end = zoneSegment(scale, zones[i]).to;
        wanted[i] = QRect(QPoint(int(std::lround(end.x() + 5)), int(std::lround(end.y() - 5))),
                          sizes[i]);
    }
    // Off the limit lines too where there is room, else off the texts alone.
    if (!crossing.isEmpty())
        if (const auto clear = clearPlaces(scale, wanted, taken + crossing))
            return *clear;
    return clearPlaces(scale, wanted, taken).value_or(wanted);
}

} // namespace BearingChart
