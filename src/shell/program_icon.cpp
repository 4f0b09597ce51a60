/*
 * Paints the program icon with QPainter onto transparent images at five sizes, from 16 to 64
 * pixels. It gathers them into one QIcon, which is built on the first call and kept for the life
 * of the process.
 */
#include "shell/program_icon.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace modGeneral {

namespace {

// Drawn on a 32-unit square, scaled to each size.
QPixmap drawn(int size)
{
    // An alpha format filled with transparency, so the corners outside the round badge stay
    // see-through.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Every coordinate below is in 32-unit space: at size 16 one unit is half a pixel, and at size
    // 64 it is two pixels.
    p.scale(size / 32.0, size / 32.0);

    // A round badge.
    QLinearGradient face(QPointF(0, 0), QPointF(0, 32));
    face.setColorAt(0, QColor(40, 110, 190));
    face.setColorAt(1, QColor(20, 60, 120));
    p.setPen(QPen(QColor(15, 40, 80), 1));
    p.setBrush(face);
    p.drawEllipse(QRectF(1, 1, 30, 30));

    // The shaft and the rotor on it.
    p.setPen(QPen(QColor(220, 220, 230), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(6, 20), QPointF(26, 20));
    p.setPen(QPen(QColor(30, 30, 30), 1));
    p.setBrush(QColor(240, 200, 60));
    p.drawRoundedRect(QRectF(12, 14.5, 8, 11), 2, 2);

    // The vibration over it.
    QPainterPath wave(QPointF(5, 10));
    for (int i = 0; i < 4; ++i) {
        // Each pass draws one 5.5-unit period: a crest up to y 5, then a trough down to y 15, each
        // returning to the centre line at y 10. The four passes span x 5 to 27.
        const double x = 5 + 5.5 * i;
        wave.cubicTo(QPointF(x + 1.4, 5), QPointF(x + 1.4, 5), QPointF(x + 2.75, 10));
        wave.cubicTo(QPointF(x + 4.1, 15), QPointF(x + 4.1, 15), QPointF(x + 5.5, 10));
    }
    p.setPen(QPen(QColor(120, 240, 140), 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(wave);
    p.end();
    return QPixmap::fromImage(image);
}

} // namespace

QIcon ProgramIcon()
{
    // A function-local static, so the pixmaps are painted only once, on the first call.
    static const QIcon icon = [] {
        QIcon made;
        for (int size : {16, 24, 32, 48, 64})
            made.addPixmap(drawn(size));
        return made;
    }();
    return icon;
}

} // namespace modGeneral
