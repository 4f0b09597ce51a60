// The instrument's display of the transfer windows: its lines fit it.
#include "instrument/forms/instrument_display.h"

#include "platform/views/forms/picture_box_widget.h"
#include "platform/views/picture_box.h"

#include <gtest/gtest.h>

// Draws each set of lines on a picture box sized as the transfer windows size it, then measures
// with the box itself. After drawing, CurrentY must not pass ScaleHeight, and each line's
// TextWidth must not pass ScaleWidth, so neither the tallest set nor the widest line is clipped.
TEST(InstrumentDisplay, TheLinesFitTheDisplayAcrossAndDown)
{
    const struct {
        const char *what;
        QStringList lines;
    } cases[] = {
        {"four short lines", {"Serial no.: 123", "Version: 4.18", "Data logging", "Rec: 0"}},
        {"a long route name", {"Serial no.: 123", "Route: Pumps of hall two"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        PictureBoxWidget display;
        display.Move(0, 0, 1575, 945);   // as the transfer windows place it
        InstrumentDisplay::Draw(display, c.lines);
        const PictureBox &lcd = display.picture();
        EXPECT_LE(lcd.CurrentY(), lcd.ScaleHeight()) << "the last line ends inside the display";
        for (const QString &line : c.lines)
            EXPECT_LE(lcd.TextWidth(line), lcd.ScaleWidth()) << line.toStdString();
    }
}
