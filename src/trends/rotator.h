// Text drawn at an angle on a picture box, at its current point, in its font and scale.
#pragma once

#include <QFont>
#include <QString>
#include <QtGlobal>

class PictureBox;

namespace Trends {

// Holds a drawing surface with the mapping of its scale to pixels taken when it was set, and
// draws lines of text turned by Angle degrees (counter-clockwise) at the surface's current
// point. The surface must be set again after its scale or size changes.
class Rotator {
public:
    // Whole degrees counter-clockwise from the horizontal; 0 at first.
    qint16 Angle() const { return angle; }
    void setAngle(qint16 degrees) { angle = degrees; }

    // Takes the surface and its mapping. A scale of no width or height has no mapping: the
    // surface is refused, the one set before stays, and errorText() says why.
    bool Device(PictureBox &surface);
    // Draws the text at the surface's current point in the surface's fore colour, with the
    // cell of the text's first character at that point. The current point, scale and font of
    // the surface stay as they were. False (with errorText()) while no surface is set.
    bool Label(const QString &text);

    // A coordinate of the surface's scale as a pixel of the surface; halves go to the even
    // neighbour.
    int PixelX(float x) const;
    int PixelY(float y) const;

    QString errorText() const { return error; }

    // The cell height in pixels of a font of `points` on a device of `dpiY` pixels per inch:
    // the product rounded (halves to even), then divided by 72 without remainder.
    static int FontHeight(double dpiY, double points);
    // The font the text is drawn with: the surface's font with its face name held to the 31
    // characters a font name can have.
    static QFont TurnedFont(const QFont &surfaceFont, int cellHeight);

private:
    PictureBox *device = nullptr;
    qint16 angle = 0;
    float left = 0, top = 0;
    float factorX = 0, factorY = 0;
    QString error;
};

} // namespace Trends
