// Where the bearing-condition chart writes the names of its reference lines and its limit
// values, measured with the faces it writes them in: no text touches another, none lies on a
// reference line, and every name stays beside the end of its line, inside the chart.
#include "hierarchy/bearing_chart_checks.h"
#include "hierarchy/bearing_chart_labels.h"
#include "platform/vb/vbformat.h"
#include "support/qstring_printer.h"

#include <QFontMetrics>
#include <gtest/gtest.h>
#include <cmath>

namespace BearingChart {

using BearingChartChecks::onAReferenceLine;
using BearingChartChecks::touch;

namespace {

QSize textSize(const QFont &font, const QString &text)
{
    const QFontMetrics metrics(font);
    return {metrics.horizontalAdvance(text), metrics.height()};
}

} // namespace

TEST(BearingChartLabels, NamesAndLimitValuesNeitherTouchNorLieOnTheLines)
{
    std::array<QSize, 4> names;
    for (size_t i = 0; i < names.size(); ++i)
        names[i] = textSize(zoneNameFont(), QString::fromLatin1(zoneLines()[i].name));
    const struct {
        int width, height;   // the chart surface, from the least window up
        double warning, danger;   // 0: not shown
    } cases[] = {
        {396, 263, 2, 4},     // on the ends of the Good and Acceptable lines
        {396, 263, 2, 10},
        {396, 263, 4, 30},
        {396, 263, 1.9, 2.1},
        {396, 263, 0, 0},
        {460, 300, 2, 5},
        {520, 360, 3, 10},
        {800, 600, 2, 4},
        {1400, 900, 10, 30},
        {1400, 900, 2, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " limits " << c.warning
                                        << " / " << c.danger);
        const Scale scale = Scale::of(c.width, c.height);
        QVector<QRect> values, lines;
        for (const double limit : {c.warning, c.danger})
            if (limit > 0) {
                values << valueLabelHome(scale, scale.row(limit),
                                         textSize(limitLabelFont(), VB::format(limit, "0.00")),
                                         zoneNamesRight(scale, names));
                lines << limitLineBand(scale, scale.row(limit));
            }
        const std::array<QRect, 4> placed = zoneNamePlaces(scale, names, values, lines);

        for (const QRect &value : values) {
            EXPECT_FALSE(onAReferenceLine(scale, value)) << "a limit value on a line";
            EXPECT_LE(value.right(), scale.width - 2) << "inside the chart";
        }
        for (size_t i = 0; i < placed.size(); ++i) {
            SCOPED_TRACE(zoneLines()[i].name);
            const QRect &name = placed[i];
            EXPECT_EQ(name.size(), names[i]);
            EXPECT_FALSE(onAReferenceLine(scale, name));
            for (size_t j = i + 1; j < placed.size(); ++j)
                EXPECT_FALSE(touch(name, placed[j])) << "with " << zoneLines()[j].name;
            for (const QRect &value : values)
                EXPECT_FALSE(touch(name, value)) << "a limit value";
            for (const QRect &line : lines)
                EXPECT_FALSE(name.intersects(line)) << "a limit line through the name";
            EXPECT_TRUE(QRect(0, 0, scale.width, scale.plotBottom).contains(name))
                << "inside the chart, above the speed axis";
            // Beside the end of its line: in its column, its row a few lines of text from the
            // line's end at most, where the smallest chart crowds the names and two limit values.
            const QPointF end = zoneSegment(scale, zoneLines()[i]).to;
            EXPECT_EQ(name.left(), std::lround(end.x() + 5));
            EXPECT_LE(std::abs(name.center().y() - end.y()), 3 * name.height());
        }
        // The names keep the order of their lines from the top: Replace, Fair, Acceptable, Good.
        for (size_t i = 1; i < placed.size(); ++i)
            EXPECT_GT(placed[i - 1].top(), placed[i].top());
    }
}

// A limit value stands centred 25 pixels from the right edge; in a chart too narrow for that
// beside the names, right of the names as far as there is room.
TEST(BearingChartLabels, ALimitValueStandsNearTheRightEdgeRightOfTheNamesWhereItCan)
{
    const QSize value(18, 13);
    const struct {
        int width;
        int namesRight;
        int left;
    } cases[] = {
        {1400, 1200, 1400 - 25 - 9},   // room: centred on its column
        {396, 340, 396 - 25 - 9},
        {396, 365, 367},   // beside the names, one pixel free
        {396, 374, 376},   // as far right as the chart has room
        {396, 390, 376},
    };
    for (const auto &c : cases) {
        const Scale scale = Scale::of(c.width, 300);
        const QRect home = valueLabelHome(scale, 100.4, value, c.namesRight);
        EXPECT_EQ(home, QRect(c.left, 100 - 6, 18, 13)) << c.width << " " << c.namesRight;
    }
}

// A name that has room where it was designed to stand stays there: its top-left corner 5 pixels
// right of and above its line's end.
TEST(BearingChartLabels, ANameWithRoomStandsAtTheEndOfItsLine)
{
    const Scale scale = Scale::of(1400, 900);
    std::array<QSize, 4> names;
    for (size_t i = 0; i < names.size(); ++i)
        names[i] = textSize(zoneNameFont(), QString::fromLatin1(zoneLines()[i].name));
    const std::array<QRect, 4> placed = zoneNamePlaces(scale, names, {});
    for (size_t i = 0; i < placed.size(); ++i) {
        const QPointF end = zoneSegment(scale, zoneLines()[i]).to;
        EXPECT_EQ(placed[i].topLeft(), QPoint(std::lround(end.x() + 5), std::lround(end.y() - 5)))
            << zoneLines()[i].name;
    }
}

} // namespace BearingChart
