#include "trends/trend_window_layout.h"

#include <gtest/gtest.h>
#include <string>

using namespace Trends;

namespace {

std::string text(const QRect &r)
{
    return r.isNull() ? "none"
                      : std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x"
                            + std::to_string(r.height());
}

// A toolbar 26 high, a strip 29 high whose controls need 170, a plot that needs 180 x 90 and a
// note 16 high.
WindowLayoutInput window(QSize inner, bool strip, bool hasPlot = true)
{
    return {inner, 26, strip ? 29 : 0, 170, hasPlot, QSize(180, 90), 16};
}

TEST(TrendWindowLayout, PartsStandUnderEachOtherAndThePlotOnlyWhereItFits)
{
    const struct {
        const char *what;
        WindowLayoutInput input;
        bool toolbar;
        bool strip;
        QRect picture;
        bool plot;
        QRect note;
    } cases[] = {
        {"room for all", window({500, 300}, true), true, true, {0, 55, 500, 245}, true, {}},
        {"without the strip", window({500, 300}, false), true, false, {0, 26, 500, 274}, true, {}},
        {"just high enough", window({180, 145}, true), true, true, {0, 55, 180, 90}, true, {}},
        {"one pixel too low", window({180, 144}, true), true, true, {0, 55, 180, 89}, false, {0, 55, 180, 89}},
        {"one pixel too narrow", window({179, 300}, false), true, false, {0, 26, 179, 274}, false,
         {0, 26, 179, 274}},
        // A window tiled thirteen times over a small screen: the strip is never cut, and the
        // note says why there is no plot.
        {"strip does not fit whole", window({500, 50}, true), true, false, {0, 26, 500, 24}, false,
         {0, 26, 500, 24}},
        // Twelve windows side by side: the strip's controls would be squeezed over each other.
        {"strip narrower than its controls", window({169, 300}, true), true, false, {0, 26, 169, 274}, false,
         {0, 26, 169, 274}},
        {"strip just wide enough", window({170, 300}, true), true, true, {0, 55, 170, 245}, false,
         {0, 55, 170, 245}},
        {"the note just fits under the toolbar", window({500, 42}, false), true, false, {0, 26, 500, 16}, false,
         {0, 26, 500, 16}},
        {"no room for the note under the toolbar", window({500, 41}, true), false, false, {0, 0, 500, 41}, false,
         {0, 0, 500, 41}},
        {"nothing to draw: no note, the picture as usual", window({500, 41}, true, false), true, false,
         {0, 26, 500, 15}, false, {}},
        {"a window of no height", window({500, 0}, true), false, false, {0, 0, 500, 0}, false, {0, 0, 500, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const WindowLayout l = LayOutWindow(c.input);
        EXPECT_EQ(l.toolbarShown, c.toolbar);
        EXPECT_EQ(l.stripShown, c.strip);
        EXPECT_EQ(text(l.picture), text(c.picture));
        EXPECT_EQ(l.plotShown, c.plot);
        EXPECT_EQ(text(l.note), text(c.note));
        // Shown parts lie inside the window and never over each other.
        const QRect inner(QPoint(0, 0), c.input.inner);
        QList<QRect> shown;
        if (l.toolbarShown)
            shown << l.toolbar;
        if (l.stripShown)
            shown << l.strip;
        shown << l.picture;
        for (int a = 0; a < shown.size(); ++a) {
            EXPECT_TRUE(shown[a].isEmpty() || inner.contains(shown[a])) << text(shown[a]);
            for (int b = a + 1; b < shown.size(); ++b)
                EXPECT_FALSE(shown[a].intersects(shown[b])) << text(shown[a]) << " and " << text(shown[b]);
        }
        if (l.stripShown) {
            EXPECT_EQ(l.strip.height(), c.input.stripHeight) << "a strip is whole";
        }
    }
}

} // namespace
