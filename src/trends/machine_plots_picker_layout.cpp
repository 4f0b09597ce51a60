/*
 * Grows a picker window's tree, and its list alike, toward the wanted tree width within a limit on
 * the window's width.
 */
#include "trends/machine_plots_picker_layout.h"

#include <algorithm>

namespace Trends {

PickerWidths PickerWidthsFor(const PickerWidths &designed, int treeWanted, int mostWindow)
{
    const int room = std::max(0, mostWindow - designed.window);
    const int lacking = std::max(0, treeWanted - designed.tree);
    const int treeGrows = std::min(lacking, room);
    // For example, window 400, limit 500 and a tree of 200 wanting 240 give room 100; the tree and
    // list each grow 40, and the window becomes 480.
    const int listGrows = std::min(lacking, room - treeGrows);
    return {designed.window + treeGrows + listGrows, designed.tree + treeGrows,
            designed.list + listGrows};
}

} // namespace Trends
