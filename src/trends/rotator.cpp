#include "trends/rotator.h"

#include "platform/text/cp1252.h"
#include "platform/vb/vb_color.h"
#include "platform/vb/vb_numbers.h"
#include "platform/views/picture_box.h"
#include "platform/windows/twips.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <cmath>

namespace Trends {

namespace {

constexpr int FaceNameLength = 31;

int roundedPixel(double value)
{
    return int(VB::roundHalfEven(value));
}

} // namespace

bool Rotator::Device(PictureBox &surface)
{
    const float savedLeft = float(surface.ScaleLeft());
    const float savedTop = float(surface.ScaleTop());
    const float right = float(surface.ScaleWidth()) + savedLeft;
    const float bottom = float(surface.ScaleHeight()) + savedTop;
    if (right - savedLeft == 0 || bottom - savedTop == 0) {
        error = QStringLiteral("The drawing surface has a scale of no width or height.");
        return false;
    }
    // The inner size in pixels, read without switching the surface's scale.
    const QSize pixels = surface.innerPixels();
    device = &surface;
    left = savedLeft;
    top = savedTop;
    factorX = float(pixels.width()) / (right - savedLeft);
    factorY = float(pixels.height()) / (bottom - savedTop);
    error.clear();
    return true;
}

int Rotator::PixelX(float x) const
{
    return roundedPixel(double((x - left) * factorX));
}

int Rotator::PixelY(float y) const
{
    return roundedPixel(double((y - top) * factorY));
}

int Rotator::FontHeight(double dpiY, double points)
{
    return int(VB::roundHalfEven(dpiY * points)) / 72;
}

QFont Rotator::TurnedFont(const QFont &surfaceFont, int cellHeight)
{
    QFont font = surfaceFont;
    font.setFamily(surfaceFont.family().left(FaceNameLength));
    // The height is the character cell's (ascent and descent), as a font chosen by its cell
    // height is; Qt's pixel size is the em, so it is scaled to give that cell.
    font.setPixelSize(std::max(1, cellHeight));
    const int cell = QFontMetrics(font).height();
    if (cell > 0 && cell != cellHeight)
        font.setPixelSize(std::max(1, int(std::lround(double(cellHeight) * cellHeight / cell))));
    return font;
}

bool Rotator::Label(const QString &text)
{
    if (!device) {
        error = QStringLiteral("No drawing surface is set.");
        return false;
    }
    PictureBox &surface = *device;
    const double dpiY = Twips::perInch / surface.twipsPerPixelY();
    const QFont font = TurnedFont(surface.Font(), FontHeight(dpiY, surface.Font().pointSizeF()));
    const int x = PixelX(float(surface.CurrentX()));
    const int y = PixelY(float(surface.CurrentY()));
    // What the 8-bit code page cannot hold is drawn as its default character.
    const QString shown = Cp1252::decode(Cp1252::encode(text));
    const QColor colour = VB::colorFromValue(surface.ForeColor());
    surface.PaintPixels([&](QPainter &painter) {
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setFont(font);
        painter.setPen(colour);
        painter.translate(x, y);
        painter.rotate(-double(angle));
        painter.drawText(QPoint(0, QFontMetrics(font).ascent()), shown);
    });
    error.clear();
    return true;
}

} // namespace Trends
