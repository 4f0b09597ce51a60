/*
 * Draws the lines centred on the instrument's picture box, one under another. It starts at Arial 9
 * bold and shrinks the font by half a point while the widest line is wider than ScaleWidth or the
 * summed line heights are taller than ScaleHeight. It stops at 6 points even if the lines still do
 * not fit.
 */
#include "instrument/forms/instrument_display.h"

#include "instrument/forms/frmRouteTransfer_texts.h"
#include "platform/views/forms/picture_box_widget.h"
#include "platform/views/picture_box.h"

#include <algorithm>

namespace InstrumentDisplay {

void Draw(PictureBoxWidget &display, const QStringList &lines)
{
    PictureBox &lcd = display.picture();
    lcd.Cls();
    double size = 9;
    lcd.setFont(RouteTransferWindow::namedFont("Arial", size, true));
    const auto tooLarge = [&] {
        double widest = 0, height = 0;
        for (const QString &line : lines) {
            widest = std::max(widest, lcd.TextWidth(line));
            height += lcd.TextHeight(line);
        }
        return widest > lcd.ScaleWidth() || height > lcd.ScaleHeight();
    };
    // The size is checked before each step, so 9 goes to 8.5, 8 and on down. At 6.5, a text that
    // is still too large gets one last step to 6, and the loop then ends whatever the fit.
    while (size > 6 && tooLarge()) {
        size -= 0.5;
        lcd.setFont(RouteTransferWindow::namedFont("Arial", size, true));
    }
    for (const QString &line : lines) {
        // The x position is set for each line from that line's own width, so each line is centred
        // by itself.
        lcd.setCurrentX((lcd.ScaleWidth() - lcd.TextWidth(line)) / 2);
        lcd.Print(line);
    }
    display.update();
}

} // namespace InstrumentDisplay
