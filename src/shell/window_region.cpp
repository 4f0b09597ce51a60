/*
 * Builds the outline of a shaped window from its picture. KeyColorValue turns a key colour, which
 * may name a system colour, into a 0x00BBGGRR value. BuildRegionFromPicture compares every pixel,
 * packed the same way, against that value and collects the drawn runs. IsApiAvailable checks
 * whether a library exports one function.
 */
#include "shell/window_region.h"

#include "platform/vb/vb_color.h"

#include <QLibrary>

namespace modFORMRegion {

namespace {

constexpr quint32 SystemColorFlag = 0x80000000u;

// Packs a pixel the way the key colour is packed, so the two compare as plain integers.
quint32 valueOf(QRgb pixel) { return VB::rgb(qRed(pixel), qGreen(pixel), qBlue(pixel)); }

} // namespace

quint32 KeyColorValue(quint32 color)
{
    if (!(color & SystemColorFlag))
        return color & 0xFFFFFFu;
    // The system colour named by the low byte, from the one table of the platform layer.
    const quint32 system = VB::SystemColourFlag | (color & 0xFFu);
    return VB::isKnownSystemColour(system) ? VB::colorValue(VB::colorFromValue(system)) : 0;
}

QRegion BuildRegionFromPicture(const QImage &picture, quint32 keyColor)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const int width = image.width();
    QRegion region;
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        int x = 0;
        while (x < width) {
            // Skips a key-coloured gap, then takes the run up to the next key pixel; a row of key,
            // A, A, key gives QRect(1, y, 2, 1).
            while (x < width && valueOf(row[x]) == keyColor)
                ++x;
            const int start = x;
            while (x < width && valueOf(row[x]) != keyColor)
                ++x;
            if (x > start)
                region += QRect(start, y, x - start, 1);
        }
    }
    return region;
}

bool IsApiAvailable(const QString &function, const QString &library)
{
    QLibrary loaded(library);
    if (!loaded.load())
        return false;
    const bool found = loaded.resolve(function.toLatin1().constData()) != nullptr;
    loaded.unload();
    return found;
}

} // namespace modFORMRegion
