// The three status pictures of the checker's list: 1 OK (a green tick), 2 old version (an
// amber exclamation mark), 3 missing (a red cross), drawn on a 16-pixel disc.
#pragma once

#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace StatusPictures {

inline QIcon picture(int status)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colours[] = {QColor(0x2E, 0x9D, 0x3A), QColor(0xE0, 0x9B, 0x00), QColor(0xD0, 0x20, 0x20)};
    const QColor colour = colours[qBound(1, status, 3) - 1];
    painter.setPen(colour.darker(130));
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    if (status == 1) {
        QPainterPath tick;
        tick.moveTo(4.5, 8.5);
        tick.lineTo(7, 11);
        tick.lineTo(11.5, 5);
        painter.drawPath(tick);
    } else if (status == 2) {
        painter.drawLine(QPointF(8, 4), QPointF(8, 9));
        painter.drawPoint(QPointF(8, 12));
    } else {
        painter.drawLine(QPointF(5, 5), QPointF(11, 11));
        painter.drawLine(QPointF(11, 5), QPointF(5, 11));
    }
    painter.end();
    return QIcon(pixmap);
}

} // namespace StatusPictures
