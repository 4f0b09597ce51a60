/*
 * Checks contentsMove, which gives how far contents have to scroll for a window rectangle to lie
 * inside a view: zero when the window is already inside, otherwise the smallest shift, and for a
 * window larger than the view, its top or left edge meets the view's.
 */
#include "platform/windows/scroll_into_view.h"

#include <gtest/gtest.h>

namespace {

TEST(ScrollIntoView, TheContentsMoveAsLittleAsBringsTheWindowWhole)
{
    const QRect view(0, 0, 800, 600);
    const struct {
        const char *what;
        QRect window;
        QPoint move;
    } cases[] = {
        {"inside: nothing moves", {10, 20, 300, 200}, {0, 0}},
        {"filling the view exactly", {0, 0, 800, 600}, {0, 0}},
        {"below: its bottom comes to the view's", {0, 1000, 300, 200}, {0, -600}},
        {"partly below", {0, 500, 300, 200}, {0, -100}},
        {"above: its top comes to the view's", {0, -450, 300, 200}, {0, 450}},
        {"right and below", {700, 650, 300, 200}, {-200, -250}},
        {"left", {-120, 100, 300, 200}, {120, 0}},
        {"taller than the view, below: its top comes to the view's", {0, 900, 300, 700}, {0, -900}},
        {"taller than the view, from above: its top too", {0, -50, 300, 700}, {0, 50}},
        {"wider than the view: its left edge", {200, 0, 1000, 100}, {-200, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // For "partly below", the window ends at 700 against the view's 600, so the contents move
        // up by 100.
        const QPoint move = ScrollIntoView::contentsMove(view, c.window);
        EXPECT_EQ(move, c.move) << move.x() << "," << move.y();
    }
}

TEST(ScrollIntoView, AViewNotAtTheOriginAndAnEmptyView)
{
    // With the view at (50, 40), a window at the origin moves by (50, 40); in the next case its
    // right edge 500 and bottom 400 against 450 and 340 give (-50, -60); an empty view asks for no
    // move.
    EXPECT_EQ(ScrollIntoView::contentsMove(QRect(50, 40, 400, 300), QRect(0, 0, 100, 100)), QPoint(50, 40));
    EXPECT_EQ(ScrollIntoView::contentsMove(QRect(50, 40, 400, 300), QRect(400, 300, 100, 100)), QPoint(-50, -60));
    EXPECT_EQ(ScrollIntoView::contentsMove(QRect(), QRect(900, 900, 100, 100)), QPoint(0, 0));
}

} // namespace
