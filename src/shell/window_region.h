// The outline of a shaped window: every pixel of one key colour of the window's picture is left
// out, so that only the drawn picture remains. The widgets apply the region as their mask.
#pragma once

#include <QImage>
#include <QRegion>
#include <QString>

namespace modFORMRegion {

// The colour value (0x00BBGGRR) of a key colour. A value with the high bit set names a system
// colour by its low byte and is translated to the colour it stands for on this desktop; an
// index that names no system colour gives black.
quint32 KeyColorValue(quint32 color);

// The region of every pixel of the picture whose colour differs from the key colour, built row
// by row from one-pixel-high runs. Only exact equality counts.
QRegion BuildRegionFromPicture(const QImage &picture, quint32 keyColor);

// True when the library can be loaded and exports the function; the library is released again.
bool IsApiAvailable(const QString &function, const QString &library);

} // namespace modFORMRegion
