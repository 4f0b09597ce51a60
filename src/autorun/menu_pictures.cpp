/*
 * Draws the start menu's pictures with QPainter. background() paints a flat rounded panel and an
 * instrument figure onto an image filled with the key colour. buttonLook() paints a yellow rounded
 * key, in one of three looks, onto an image filled with the panel colour. Because the two share
 * that colour, a button picture placed on the panel shows no edge. The key colour left around the
 * panel is what the menu window cuts away.
 */
#include "autorun/menu_pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace AutorunPictures {

namespace {

const QColor PanelColour{34, 40, 52};

// The instrument: a grey handheld body with a screen and keys, standing over the panel's top.
void drawInstrument(QPainter &painter)
{
    // The body spans y 4 to 174 while the panel starts at y 40, so the instrument stands over the
    // panel's top edge.
    const QRectF body(420, 4, 110, 170);
    QLinearGradient shade(body.topLeft(), body.topRight());
    shade.setColorAt(0, QColor(150, 156, 164));
    shade.setColorAt(1, QColor(92, 98, 108));
    painter.setPen(QPen(QColor(40, 44, 50), 2));
    painter.setBrush(shade);
    painter.drawRoundedRect(body, 14, 14);
    painter.setBrush(QColor(120, 190, 140));
    painter.drawRect(QRectF(body.left() + 14, body.top() + 16, body.width() - 28, 62));
    painter.setPen(QPen(QColor(30, 70, 40), 2));
    // A zig-zag across the screen: x runs 0 to 66 in steps of 6, and the height offset x % 18
    // cycles through 0, 6 and 12, giving twelve segments.
    for (int x = 0; x < 70; x += 6)
        painter.drawLine(QPointF(body.left() + 20 + x, body.top() + 60 - (x % 18)),
                         QPointF(body.left() + 26 + x, body.top() + 60 - ((x + 6) % 18)));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(60, 64, 72));
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            painter.drawEllipse(QRectF(body.left() + 20 + column * 26, body.top() + 96 + row * 22,
                                       18, 14));
}

} // namespace

QImage background()
{
    QImage image(567, 437, QImage::Format_RGB32);
    image.fill(KeyColour);
    QPainter painter(&image);
    // No smoothing: a blended edge pixel would be neither the key colour nor the panel.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    // One flat colour, so that the button pictures sit on the panel without a seam.
    painter.setBrush(PanelColour);
    // The panel starts at y 40, so the rows above it stay key colour except where the instrument
    // covers them.
    painter.drawRoundedRect(QRect(0, 40, 567, 396), 28, 28);
    painter.setBrush(PanelColour.lighter(140));
    painter.drawRect(QRect(24, 46, 519, 3));
    drawInstrument(painter);
    return image;
}

QImage buttonLook(Look look)
{
    QImage image(165, 92, QImage::Format_RGB32);
    // Filling with the panel colour rather than the key colour lets smoothed edges blend into the
    // panel, and no key-coloured pixel lands inside the window.
    image.fill(PanelColour);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRectF key(14, 22, 137, 48);
    if (look == Look::Hover) {
        // Five translucent rings, from 10 down to 2 pixels out, overlap, so the glow gets stronger
        // toward the key.
        for (int ring = 10; ring > 0; ring -= 2) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(255, 255, 160, 22));
            painter.drawRoundedRect(key.adjusted(-ring, -ring, ring, ring), 24 + ring, 24 + ring);
        }
    }
    // The pressed key is pale yellow and the other looks a deeper yellow. The gradient runs from a
    // lighter top to a darker bottom.
    const QColor yellow = look == Look::Pressed ? QColor(255, 244, 170) : QColor(250, 210, 40);
    QLinearGradient fill(key.topLeft(), key.bottomLeft());
    fill.setColorAt(0, yellow.lighter(115));
    fill.setColorAt(1, yellow.darker(110));
    painter.setPen(QPen(yellow.darker(150), 1.5));
    painter.setBrush(fill);
    painter.drawRoundedRect(key, 24, 24);
    return image;
}

} // namespace AutorunPictures
