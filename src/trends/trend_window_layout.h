// Where the parts of a trend window stand in its inner area, and which of them it has room for.
#pragma once

#include <QRect>
#include <QSize>

namespace Trends {

struct WindowLayoutInput {
    QSize inner;                 // the window's inner size, in pixels
    int toolbarHeight = 0;
    int stripHeight = 0;         // the hidden editing mode's strip; 0 while the mode is off
    int stripWidth = 0;          // the width its controls need
    bool hasPlot = false;        // the measure shown has measurements to draw
    QSize smallestPicture;       // the smallest picture a plot is drawn in
    int noteHeight = 0;          // the height of the line that says the window is too small
};

struct WindowLayout {
    bool toolbarShown = true;
    QRect toolbar;
    bool stripShown = false;
    QRect strip;
    // The rest of the window, under the toolbar and the strip: the picture of the plot, where
    // "No data" is written when there is nothing to draw.
    QRect picture;
    // The picture has room for the plot; otherwise the window says that it is too small, on
    // `note`.
    bool plotShown = false;
    QRect note;
};

// The toolbar stands at the top and the strip, whole or not at all (high and wide enough for
// its controls), under it; the picture takes the rest. A picture too small for its plot leaves it out and the window says so under the
// toolbar, or on the whole window when not even that line fits under it (then the toolbar and
// the strip give way). No part ever covers another.
WindowLayout LayOutWindow(const WindowLayoutInput &input);

} // namespace Trends
