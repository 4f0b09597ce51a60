// The widths of the checker's list columns: the given shares of the list, with a long file name
// taking room the other columns do not need, so that no name is cut.
#pragma once

#include <array>

namespace CheckerListColumns {

// Name, needed version, found version, status.
using Widths = std::array<int, 4>;

// A quarter of `listWidth` for the name and for each version, a fifth for the status. A name
// that needs more (`nameNeeds`) takes first the width the columns leave unused, then what the
// version columns have beyond what they need (`versionNeeds`, header included); it never takes
// more than it needs, and the status column keeps its fifth.
Widths widths(int listWidth, int nameNeeds, const std::array<int, 2> &versionNeeds);

} // namespace CheckerListColumns
