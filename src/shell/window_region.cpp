#include "shell/window_region.h"

#include "platform/vb/vb_color.h"

#include <QGuiApplication>
#include <QLibrary>
#include <QPalette>
#include <optional>

namespace modFORMRegion {

namespace {

constexpr quint32 SystemColorFlag = 0x80000000u;

// The palette roles that stand for the desktop's system colours, by their classic index.
std::optional<QPalette::ColorRole> systemRole(int index)
{
    switch (index) {
    case 0: return QPalette::Button;           // scroll bar
    case 1: return QPalette::Window;           // desktop
    case 2: return QPalette::Highlight;        // active caption
    case 3: return QPalette::Mid;              // inactive caption
    case 4: return QPalette::Window;           // menu
    case 5: return QPalette::Base;             // window
    case 6: return QPalette::Shadow;           // window frame
    case 7: return QPalette::WindowText;       // menu text
    case 8: return QPalette::Text;             // window text
    case 9: return QPalette::HighlightedText;  // caption text
    case 10: case 11: return QPalette::Mid;    // active and inactive borders
    case 12: return QPalette::Dark;            // application workspace
    case 13: return QPalette::Highlight;
    case 14: return QPalette::HighlightedText;
    case 15: return QPalette::Button;          // button face
    case 16: return QPalette::Dark;            // button shadow
    case 17: return QPalette::PlaceholderText; // grey text
    case 18: return QPalette::ButtonText;
    case 19: return QPalette::WindowText;      // inactive caption text
    case 20: return QPalette::Light;           // button highlight
    case 21: return QPalette::Shadow;          // 3-D dark shadow
    case 22: return QPalette::Midlight;        // 3-D light
    case 23: return QPalette::ToolTipText;
    case 24: return QPalette::ToolTipBase;
    default: return std::nullopt;
    }
}

quint32 valueOf(QRgb pixel) { return VB::rgb(qRed(pixel), qGreen(pixel), qBlue(pixel)); }

} // namespace

quint32 KeyColorValue(quint32 color)
{
    if (!(color & SystemColorFlag))
        return color & 0xFFFFFFu;
    const auto role = systemRole(int(color & 0xFFu));
    if (!role)
        return 0;
    const QPalette palette = qGuiApp ? QGuiApplication::palette() : QPalette();
    return VB::colorValue(palette.color(QPalette::Active, *role));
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
