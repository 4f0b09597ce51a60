#include "shared/progress_bar.h"

#include "platform/views/picture_box.h"
#include "platform/vb/vb_numbers.h"

namespace ModShare {

namespace {

constexpr quint32 white = 0xFFFFFF;

// The percentage as the pattern "0" formats it, followed by "%".
QString percentText(float percent)
{
    return QString::number(VB::roundHalfAway(percent), 'f', 0) + QLatin1Char('%');
}

} // namespace

void DrawProgressBar(PictureBox &picture, float fraction, const QString &text, quint32 color,
                     bool fromRight)
{
    picture.setForeColor(color);
    picture.setBackColor(white);   // clears the previous bar

    float percent = fraction * 100.0f;
    if (percent > 100.0f)
        percent = 100.0f;
    const QString shown = text == QLatin1String("*") ? percentText(percent) : text;

    const double w = VB::roundHalfEven(picture.TextWidth(shown));
    const double h = VB::roundHalfEven(picture.TextHeight(shown));
    const double x = VB::roundHalfEven(picture.ScaleWidth() / 2 - w / 2);
    const double y = VB::roundHalfEven(picture.ScaleHeight() / 2 - h / 2);

    picture.setDrawMode(PictureBox::CopyPen);
    picture.Line(x, y, x + w, y + h, picture.BackColor(), true, true);
    picture.setCurrentX(x);
    picture.setCurrentY(y);
    picture.Print(shown);

    // Under not-XOR the bar colour over white gives the bar colour, and over text already in
    // the bar colour gives white.
    picture.setDrawMode(PictureBox::NotXorPen);
    if (fraction > 0) {
        const double width = picture.Width();
        const double height = picture.Height();
        if (fromRight)
            picture.Line(width - fraction * width, 0, width, height, picture.ForeColor(), true, true);
        else
            picture.Line(0, 0, fraction * width, height, picture.ForeColor(), true, true);
    }
    picture.Refresh();
}

} // namespace ModShare
