// The instrument's display as the transfer windows draw it: its lines centred one under another.
#pragma once

#include <QStringList>

class PictureBoxWidget;

namespace InstrumentDisplay {

// Draws the lines in Arial 9 bold, or smaller (down to 6 points) when a line would not fit the
// display's width or the lines its height.
void Draw(PictureBoxWidget &display, const QStringList &lines);

} // namespace InstrumentDisplay
