#include "trends/peak_lines_layout.h"

#include <algorithm>
#include <vector>

namespace TrendSpectrum {

namespace {

// The designed places of the line rows: row k (1 to 5) at RowsStart + RowSpacing × k under the
// plot's top margin.
constexpr double RowsStart = 1350;
constexpr double RowSpacing = 280;

// How far a part moves the next one down, and how much of it must show, in text heights (th)
// or twips, when the parts close up.
struct PartExtent {
    double advance;
    double room;
};

PartExtent closedUpExtent(int part, double th, double rowRoom)
{
    switch (part) {
    case TitlePart:
    case HeadsPart: return {3 * th, 3 * th};
    case TotalPart: return {2 * th, 1.5 * th};
    default: return {std::max(RowSpacing, rowRoom), rowRoom};
    }
}

// The title band and the heads are boxes of their own, whose lines lie on the frame's top and
// bottom lines as in the designed table. TOTAL and the line rows have none: they keep FrameGap
// clear of the frame's lines, so that an edit box on a row never covers one.
bool boxed(int part)
{
    return part == TitlePart || part == HeadsPart;
}

// Stacks the parts of `order` from its element `first` on downwards from `top`, the top of the
// frame's room (its top line where `underFrameTop`); each part that shows whole gets its top, and
// the stacking ends at the first that does not. The number of parts placed.
int stack(TableLayout &layout, const std::vector<int> &order, size_t first, double top, bool underFrameTop,
          double th, double rowRoom)
{
    int placed = 0;
    for (size_t i = first; i < order.size(); ++i) {
        const int part = order[i];
        const PartExtent extent = closedUpExtent(part, th, rowRoom);
        const double at = top + (placed == 0 && underFrameTop && !boxed(part) ? FrameGap : 0);
        const double bottom = layout.frameBottom - (boxed(part) ? 0 : FrameGap);
        if (at + extent.room > bottom)
            break;
        layout.partTop[size_t(part)] = at;
        top = at + extent.advance;
        ++placed;
    }
    return placed;
}

} // namespace

double SmallestFrame(double textHeight)
{
    const double rowRoom = std::max(textHeight, RowBoxHeight);
    return std::min(closedUpExtent(TotalPart, textHeight, rowRoom).room, rowRoom) + 2 * FrameGap;
}

double WholeFrame(double textHeight)
{
    // Title, heads and TOTAL pinned at the top, the rows one under the other, the last clear of
    // the frame's bottom line.
    const double rowRoom = std::max(textHeight, RowBoxHeight);
    const double pinned = 8 * textHeight;
    return pinned + (TableRows - 1) * closedUpExtent(FirstRowPart, textHeight, rowRoom).advance + rowRoom
           + FrameGap;
}

TableLayout ComputeLayout(double width, double height, float marginTop, float marginBottom,
                          double textHeight, int scrollValue, int rows)
{
    TableLayout layout;
    layout.left = width - TableLeftFromRight;
    layout.right = width - TableRightFromRight;
    layout.column1 = layout.left + 0.4 * (layout.right - layout.left);
    layout.column2 = layout.column1 + 0.4 * (layout.right - layout.left);
    layout.optionTop = height - 0.7 * double(marginBottom);
    layout.frameTop = marginTop;
    layout.frameBottom = height - double(marginBottom);

    const double t = marginTop, th = textHeight;
    const double rowRoom = std::max(th, RowBoxHeight);
    layout.rowHeight = rowRoom;
    rows = std::clamp(rows, 0, TableRows);
    const int parts = FirstRowPart + rows;
    // The last part, TOTAL or the last row, clear of the frame's bottom line.
    const double designedEnd = rows > 0 ? t + RowsStart + RowSpacing * rows + rowRoom : t + 7.5 * th;
    if (designedEnd <= layout.frameBottom - FrameGap) {
        layout.partTop[TitlePart] = t;
        layout.partTop[HeadsPart] = t + 3 * th;
        layout.partTop[TotalPart] = t + 6 * th;
        for (int k = 1; k <= rows; ++k)
            layout.partTop[size_t(FirstRowPart + k - 1)] = t + RowsStart + RowSpacing * k;
        return layout;
    }

    // Too short for the designed places: the parts close up. The title, heads and TOTAL stay at
    // the top when one row still fits under them, clear of the frame's bottom line; otherwise
    // every part scrolls from the frame's top line down.
    const double pinnedHeight = 8 * th;
    const bool pinned = rows > 0 && t + pinnedHeight + rowRoom <= layout.frameBottom - FrameGap;
    if (pinned) {
        layout.firstScrolled = FirstRowPart;
        layout.partTop[TitlePart] = t;
        layout.partTop[HeadsPart] = t + 3 * th;
        layout.partTop[TotalPart] = t + 6 * th;
        layout.scrollTop = t + pinnedHeight;
    } else {
        layout.firstScrolled = TitlePart;
        layout.scrollTop = t;
    }

    // The parts that scroll, leaving out any that is higher than the whole room they scroll in:
    // whatever the scroll position, the frame shows something. The last scroll position is the
    // first one from which every remaining part shows.
    std::vector<int> order;
    for (int part = layout.firstScrolled; part < parts; ++part) {
        TableLayout alone = layout;
        if (stack(alone, {part}, 0, layout.scrollTop, !pinned, th, rowRoom) == 1)
            order.push_back(part);
    }
    const int scrolled = int(order.size());
    layout.scrollMaximum = std::max(0, scrolled - 1);
    for (int value = 0; value < scrolled; ++value) {
        TableLayout trial = layout;
        if (stack(trial, order, size_t(value), layout.scrollTop, !pinned, th, rowRoom) == scrolled - value) {
            layout.scrollMaximum = value;
            break;
        }
    }
    layout.scrolls = layout.scrollMaximum > 0;
    layout.scrollValue = std::clamp(scrollValue, 0, layout.scrollMaximum);
    stack(layout, order, size_t(layout.scrollValue), layout.scrollTop, !pinned, th, rowRoom);
    return layout;
}

} // namespace TrendSpectrum
