// How the columns of a report-style list share the width of their view.
#pragma once

#include <QList>

namespace ColumnFit {

// The widths for columns that each want at least a width (0 for a hidden column, which stays
// 0). When the view has room to spare, the room is shared out in proportion to the wanted
// widths, so that the columns grow with the window and the last pixel is used; a view
// narrower than the wanted widths keeps them, and scrolls.
QList<int> widths(const QList<int> &wanted, int available);

} // namespace ColumnFit
