// Where the parts of the spectrum-lines table stand in the overall plot's right margin, and
// which of them a frame too short for all of them shows at a scroll position.
#pragma once

#include "trends/peak_lines.h"

#include <array>
#include <optional>

namespace TrendSpectrum {

// The table's left and right edges, measured from the right edge of the picture, in twips.
constexpr double TableLeftFromRight = 3900;
constexpr double TableRightFromRight = 480;

// The height a line row keeps for the edit box that the hidden editing mode puts on it, in twips.
constexpr double RowBoxHeight = 285;
// The room TOTAL and the line rows keep from the frame's top and bottom lines, in twips, so that
// an edit box on a row never covers a line of the frame. The title band and the heads are boxes
// whose lines lie on the frame's.
constexpr double FrameGap = 30;

// The lowest frame, in twips, in which a part of the table shows whole: TOTAL or a row.
double SmallestFrame(double textHeight);

// The lowest frame, in twips, that shows every part of a table with all its line rows without
// scrolling (closed up under each other).
double WholeFrame(double textHeight);

// The parts of the table from the top: the title band (title and date), the heads (names and
// units), the TOTAL row and the line rows.
enum TablePart { TitlePart = 0, HeadsPart = 1, TotalPart = 2, FirstRowPart = 3 };
constexpr int TableParts = FirstRowPart + TableRows;

// What stands under TOTAL: the line rows of a stored spectrum, nothing (no spectrum is stored),
// or, in the first row's place, the words that say another program's lock kept the lines back.
enum class TableBody { Lines, Nothing, NotReadNote };

// Where the table stands and what its rows show, for the drawing and the window's controls.
struct TableLayout {
    double left = 0, right = 0, column1 = 0, column2 = 0;
    double frameTop = 0, frameBottom = 0;   // the frame around the table
    double optionTop = 0;                   // top of the frequency-unit option buttons
    // The top of each part; none for a part the frame shows no whole room for.
    std::array<std::optional<double>, TableParts> partTop{};
    // A frame too short for every part scrolls them: the parts that `stay` stand at the top,
    // the others stack from `scrollTop` down, from the scrollValue-th (0 to scrollMaximum) of
    // those that fit whole between scrollTop and the frame's bottom; a part higher than that
    // room is left out.
    bool scrolls = false;
    std::array<bool, TableParts> stays{};
    int scrollValue = 0;
    int scrollMaximum = 0;
    double scrollTop = 0;

    bool hasRows = false;
    std::array<RowTexts, TableRows> rows{};

    // The height of a line row: its edit box, or a text where that is higher.
    double rowHeight = RowBoxHeight;
    // The top of line row k (0 to 4) when it shows.
    std::optional<double> rowTop(int k) const { return partTop[size_t(FirstRowPart + k)]; }
    // The top of the texts of row k, `textHeight` high, centred in the row's height as the edit
    // box on the row centres its own.
    std::optional<double> rowTextTop(int k, double textHeight) const
    {
        const std::optional<double> top = rowTop(k);
        if (!top)
            return std::nullopt;
        return *top + (rowHeight - textHeight) / 2;
    }
};

// Places the table between the plot's top and bottom margins of a box `width` x `height` twips
// whose text "0" is `textHeight` high. With room for all, the parts stand where the table was
// designed to put them; otherwise they close up under each other and, when that is still too
// much, the title, heads and TOTAL stay while the rows scroll, or everything scrolls when not
// even one row fits under them. Words that say the lines were not read never scroll out of
// sight: where they cannot stand under TOTAL they stay under the title band, or at the top
// where not even the title band stays, and the rest scrolls under them. `scrollValue` is kept
// within 0 and the layout's maximum.
TableLayout ComputeLayout(double width, double height, float marginTop, float marginBottom,
                          double textHeight, int scrollValue = 0, TableBody body = TableBody::Lines);

} // namespace TrendSpectrum
