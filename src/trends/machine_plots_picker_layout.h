// The widths of the machine plots window's tree and list when machine names are longer than
// the tree's designed width.
#pragma once

namespace Trends {

struct PickerWidths {
    int window = 0;
    int tree = 0;
    int list = 0;

    bool operator==(const PickerWidths &) const = default;
};

// The widths for a tree that needs `treeWanted` pixels to show its longest machine name, the
// window growing no wider than `mostWindow`. The tree takes what it lacks first, for there the
// user picks the machine; the list beside it, whose paths begin with the machine's name, grows
// by as much again where room is left. Nothing shrinks below `designed`. What still does not
// fit, the tree shows by scrolling sideways.
PickerWidths PickerWidthsFor(const PickerWidths &designed, int treeWanted, int mostWindow);

} // namespace Trends
