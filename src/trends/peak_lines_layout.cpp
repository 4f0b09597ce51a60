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

// The parts that stay at the top of a frame too short for every part, in the order they are
// tried: the title, heads and TOTAL while a row fits under them (`headsStay`). Words that say why
// the lines were not read are what the user must see: they stay, under the title band, or alone
// at the top. Last, nothing stays and every part scrolls.
std::vector<std::vector<int>> stayingChoices(TableBody body, bool headsStay)
{
    std::vector<std::vector<int>> choices;
    if (body != TableBody::Nothing && headsStay)
        choices.push_back({TitlePart, HeadsPart, TotalPart});
    if (body == TableBody::NotReadNote) {
        choices.push_back({TitlePart, FirstRowPart});
        choices.push_back({FirstRowPart});
    }
    choices.emplace_back();
    return choices;
}

// Of the first `parts` parts, those that do not stay, in the table's order; where nothing stays, the words
// that say why the lines were not read come first, so that the first scroll position shows them.
std::vector<int> scrollingParts(const std::array<bool, TableParts> &stays, int parts, TableBody body)
{
    const bool nothingStays = std::none_of(stays.begin(), stays.end(), [](bool stay) { return stay; });
    const bool wordsFirst = nothingStays && body == TableBody::NotReadNote;
    std::vector<int> order;
    if (wordsFirst)
        order.push_back(FirstRowPart);
    for (int part = 0; part < parts; ++part)
        if (!stays[size_t(part)] && !(wordsFirst && part == FirstRowPart))
            order.push_back(part);
    return order;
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
                          double textHeight, int scrollValue, TableBody body)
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
    const int rows = body == TableBody::Lines ? TableRows : body == TableBody::NotReadNote ? 1 : 0;
    const int parts = FirstRowPart + rows;
    std::vector<int> order;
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

    // Too short for the designed places: the parts close up. Some stay at the top (the first
    // choice that leaves room for another part under them) and the others scroll under them.
    const bool headsStay = t + 8 * th + rowRoom <= layout.frameBottom - FrameGap;
    bool nothingStays = true;
    for (const std::vector<int> &staying : stayingChoices(body, headsStay)) {
        TableLayout trial = layout;
        if (stack(trial, staying, 0, t, true, th, rowRoom) != int(staying.size()))
            continue;
        trial.scrollTop = t;
        for (const int part : staying) {
            trial.stays[size_t(part)] = true;
            trial.scrollTop = *trial.partTop[size_t(part)] + closedUpExtent(part, th, rowRoom).advance;
        }
        // The parts that scroll leave out any that is higher than the whole room they scroll
        // in: whatever the scroll position, the frame shows something.
        std::vector<int> fitting;
        for (const int part : scrollingParts(trial.stays, parts, body)) {
            TableLayout alone = trial;
            if (stack(alone, {part}, 0, trial.scrollTop, staying.empty(), th, rowRoom) == 1)
                fitting.push_back(part);
        }
        if (!fitting.empty() || staying.empty()) {
            layout = trial;
            order = fitting;
            nothingStays = staying.empty();
            break;
        }
    }

    // The last scroll position is the first one from which every remaining part shows.
    const int scrolled = int(order.size());
    layout.scrollMaximum = std::max(0, scrolled - 1);
    for (int value = 0; value < scrolled; ++value) {
        TableLayout trial = layout;
        if (stack(trial, order, size_t(value), layout.scrollTop, nothingStays, th, rowRoom) == scrolled - value) {
            layout.scrollMaximum = value;
            break;
        }
    }
    layout.scrolls = layout.scrollMaximum > 0;
    layout.scrollValue = std::clamp(scrollValue, 0, layout.scrollMaximum);
    stack(layout, order, size_t(layout.scrollValue), layout.scrollTop, nothingStays, th, rowRoom);
    return layout;
}

} // namespace TrendSpectrum
