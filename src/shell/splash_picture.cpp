#include "shell/splash_picture.h"

#include "platform/vb/vb_color.h"

#include <QLinearGradient>
#include <QPainter>
#include <algorithm>

namespace SplashPicture {

QImage Draw(const QSize &size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(VB::colorFromValue(KeyColor));
    QPainter p(&picture);
    // No smoothing: blended edge pixels would be neither panel nor key and show as a fringe.
    p.setRenderHint(QPainter::Antialiasing, false);
    const QRect panel = picture.rect().adjusted(0, 0, -1, -1);
    const int radius = std::min(size.width(), size.height()) / 8;
    QLinearGradient ground(0, 0, 0, size.height());
    ground.setColorAt(0, QColor(0x1c, 0x3a, 0x6e));
    ground.setColorAt(1, QColor(0x0a, 0x16, 0x30));
    p.setPen(QPen(QColor(0x6a, 0x8c, 0xc8), 2));
    p.setBrush(ground);
    p.drawRoundedRect(panel, radius, radius);
    return picture;
}

} // namespace SplashPicture
