/*
 * Draws the dialogs' server picture on a transparent pixmap, scaled to the size it is given.
 */
#include "database/connection/forms/server_picture.h"

#include <QPainter>

namespace ServerPicture {

QPixmap Draw(const QSize &size)
{
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // For example, a 100×200 size gives a tower at (15, 10) that is 70×180.
    const QRectF tower(size.width() * 0.15, size.height() * 0.05, size.width() * 0.7,
                       size.height() * 0.9);
    p.setPen(QPen(QColor(20, 30, 60), 1.5));
    p.setBrush(QColor(60, 80, 130));
    p.drawRoundedRect(tower, 6, 6);
    // Three drive bays with their lights.
    const double bayHeight = tower.height() * 0.12;
    for (int bay = 0; bay < 3; ++bay) {
        const QRectF slot(tower.left() + tower.width() * 0.12,
                          tower.top() + tower.height() * 0.1 + bay * bayHeight * 1.6,
                          tower.width() * 0.76, bayHeight);
        p.setBrush(QColor(170, 185, 215));
        p.drawRect(slot);
        p.setBrush(QColor(40, 200, 70));
        const double light = bayHeight * 0.4;
        // The light's diameter is 40% of the bay height, and it sits one diameter in from the
        // slot's right edge.
        p.drawEllipse(QRectF(slot.right() - light * 2, slot.center().y() - light / 2, light,
                             light));
    }
    return picture;
}

} // namespace ServerPicture
