/*
 * Checks PickerWidthsFor, which takes the designed picker widths, the width the tree wants and the
 * widest the window may be, and returns widths for the window, tree and list. Each case is
 * compared field by field and against the rule that the window grows by exactly what the tree and
 * list grew together.
 */
#include "trends/machine_plots_picker_layout.h"

#include <gtest/gtest.h>

namespace {

using Trends::PickerWidths;
using Trends::PickerWidthsFor;

// The window as designed: 454 wide, its tree 201 and its list 229.
const PickerWidths designed{454, 201, 229};

// For example, a tree wanting 900 in a room of 921: the window takes all 921, the list keeps its
// designed 229, and the tree gets 668, which is 921 less the list and the 24 the design keeps
// beside them (454 − 201 − 229).
TEST(MachinePlotsPickerLayout, TheTreeTakesTheWidthFirstAndTheListWhatIsLeft)
{
    const struct {
        const char *what;
        int treeWanted;
        // The widest the window may become; the last case gives 300, below the designed 454, and
        // still expects the designed widths.
        int mostWindow;
        PickerWidths widths;
    } cases[] = {
        {"short names: as designed", 150, 921, designed},
        {"names that just fit: as designed", 201, 921, designed},
        {"a long name with room for both", 401, 1440, {854, 401, 429}},
        {"a long name at a small screen: the tree whole, the list the rest", 521, 921,
         {921, 521, 376}},
        {"a name wider than the room: all of it to the tree, which scrolls", 900, 921,
         {921, 668, 229}},
        {"a main window narrower than the design: nothing shrinks", 600, 300, designed},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const PickerWidths got = PickerWidthsFor(designed, c.treeWanted, c.mostWindow);
        EXPECT_EQ(got.window, c.widths.window);
        EXPECT_EQ(got.tree, c.widths.tree);
        EXPECT_EQ(got.list, c.widths.list);
        // The list stays beside the tree, and the window grows by what the two grew.
        EXPECT_EQ(got.window - designed.window, (got.tree - designed.tree) + (got.list - designed.list));
    }
}

} // namespace
