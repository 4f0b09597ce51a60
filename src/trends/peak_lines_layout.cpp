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

// Stacks the parts of `order` from its element `first` on downwards from `top`; each part that
// shows whole gets its top, and the stacking ends at the first that does not. The number of
// parts placed.
int stack(TableLayout &layout, const std::vector<int> &order, size_t first, double top, double bottom, double th,
          double rowRoom)
{
    int placed = 0;
    for (size_t i = first; i < order.size(); ++i) {
        const int part = order[i];
        const PartExtent extent = closedUpExtent(part, th, rowRoom);
        if (top + extent.room > bottom)
            break;
        layout.partTop[size_t(part)] = top;
        top += extent.advance;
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

TableLayout ComputeLayout(double width, double height, float marginTop, float marginBottom,
                          double textHeight, int scrollValue, bool withRows)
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
    const int parts = withRows ? TableParts : int(FirstRowPart);
    const double designedEnd = withRows ? t + RowsStart + RowSpacing * TableRows + rowRoom : t + 7.5 * th;
    if (designedEnd <= layout.frameBottom) {
        layout.partTop[TitlePart] = t;
        layout.partTop[HeadsPart] = t + 3 * th;
        layout.partTop[TotalPart] = t + 6 * th;
        for (int k = 1; withRows && k <= TableRows; ++k)
            layout.partTop[size_t(FirstRowPart + k - 1)] = t + RowsStart + RowSpacing * k;
        return layout;
    }

    // Too short for the designed places: the parts close up, clear of the frame's bottom line.
    // The title, heads and TOTAL stay at the top when one row still fits under them; otherwise
    // every part scrolls, clear of the top line too.
    const double bottom = layout.frameBottom - FrameGap;
    const double pinnedHeight = 8 * th;
    if (withRows && t + pinnedHeight + rowRoom <= bottom) {
        layout.firstScrolled = FirstRowPart;
        layout.partTop[TitlePart] = t;
        layout.partTop[HeadsPart] = t + 3 * th;
        layout.partTop[TotalPart] = t + 6 * th;
        layout.scrollTop = t + pinnedHeight;
    } else {
        layout.firstScrolled = TitlePart;
        layout.scrollTop = t + FrameGap;
    }

    // The parts that scroll, leaving out any that is higher than the whole room they scroll in:
    // whatever the scroll position, the frame shows something. The last scroll position is the
    // first one from which every remaining part shows.
    std::vector<int> order;
    for (int part = layout.firstScrolled; part < parts; ++part)
        if (layout.scrollTop + closedUpExtent(part, th, rowRoom).room <= bottom)
            order.push_back(part);
    const int scrolled = int(order.size());
    layout.scrollMaximum = std::max(0, scrolled - 1);
    for (int value = 0; value < scrolled; ++value) {
        TableLayout trial = layout;
        if (stack(trial, order, size_t(value), layout.scrollTop, bottom, th, rowRoom) == scrolled - value) {
            layout.scrollMaximum = value;
            break;
        }
    }
    layout.scrolls = layout.scrollMaximum > 0;
    layout.scrollValue = std::clamp(scrollValue, 0, layout.scrollMaximum);
    stack(layout, order, size_t(layout.scrollValue), layout.scrollTop, bottom, th, rowRoom);
    return layout;
}

} // namespace TrendSpectrum
