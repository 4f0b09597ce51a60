/*
 * Paints the route-transfer window's two pictures with QPainter, at the size asked for or at a
 * fixed default when that size is empty. Positions and lengths are taken as fractions of the
 * picture's size, so each drawing scales with the widget it fills; only pen widths and the route's
 * circle radius stay fixed in pixels.
 */
#include "instrument/forms/instrument_pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace InstrumentPictures {

QPixmap instrument(const QSize &size)
{
    // An empty size falls back to 167×328; the rest of the drawing follows whatever size is used.
    QPixmap picture(size.isEmpty() ? QSize(167, 328) : size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // The 2-pixel inset keeps the 2-pixel outline pen inside the pixmap.
    const QRectF body = QRectF(picture.rect()).adjusted(2, 2, -2, -2);
    p.setBrush(QColor(0x3A, 0x3F, 0x46));
    p.setPen(QPen(QColor(0x20, 0x22, 0x26), 2));
    p.drawRoundedRect(body, body.width() * 0.12, body.width() * 0.12);
    // The keys under the display.
    p.setBrush(QColor(0x6B, 0x72, 0x7C));
    p.setPen(Qt::NoPen);
    // Keys are 18% of the body's width, on a 3×3 grid at 20%, 44% and 68% across and at 50%, 61%
    // and 72% down. With the default 167-wide picture the body is 163 wide, so each key is about
    // 29 pixels.
    const double key = body.width() * 0.18;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            p.drawEllipse(QRectF(body.left() + body.width() * (0.2 + 0.24 * column),
                                 body.top() + body.height() * (0.5 + 0.11 * row), key, key));
    // The sensor cable.
    p.setPen(QPen(QColor(0xE0, 0xA0, 0x20), 3));
    // Runs from the body's top edge up to the pixmap's top, across the 2-pixel margin.
    p.drawLine(QPointF(body.center().x(), body.top()), QPointF(body.center().x(), 0));
    return picture;
}

QPixmap routeDecoration(const QSize &size)
{
    QPixmap picture(size.isEmpty() ? QSize(222, 183) : size);
    picture.fill(QColor(0xF4, 0xF6, 0xF8));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // A route: machines joined in the order they are measured.
    const QPointF stops[] = {{0.12, 0.75}, {0.3, 0.35}, {0.55, 0.6}, {0.75, 0.25}, {0.9, 0.55}};
    QPainterPath path;
    for (std::size_t i = 0; i < std::size(stops); ++i) {
        const QPointF at(stops[i].x() * picture.width(), stops[i].y() * picture.height());
        if (i == 0)
            path.moveTo(at);
        else
            path.lineTo(at);
    }
    p.setPen(QPen(QColor(0x30, 0x70, 0xC0), 3, Qt::DashLine));
    p.drawPath(path);
    p.setPen(QPen(QColor(0x20, 0x40, 0x80), 2));
    p.setBrush(QColor(0x80, 0xC0, 0x80));
    // The circles are drawn after the dashed path, so they cover the joints of its segments.
    for (const QPointF &stop : stops)
        p.drawEllipse(QPointF(stop.x() * picture.width(), stop.y() * picture.height()), 8, 8);
    return picture;
}

} // namespace InstrumentPictures
