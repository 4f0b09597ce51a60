// The pictures of the route-transfer window: the instrument around its display, and the
// decoration beside the route list. Our own drawings.
#pragma once

#include <QPixmap>

namespace InstrumentPictures {

QPixmap instrument(const QSize &size);
QPixmap routeDecoration(const QSize &size);

} // namespace InstrumentPictures
