#include "platform/windows/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <limits>

namespace Twips {

namespace {

constexpr double fallbackDpi = 96.0;

const QScreen *primaryScreen()
{
    // Core code may run without a GUI application (command-line tools, some tests).
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return nullptr;
    return QGuiApplication::primaryScreen();
}

// Whole pixels, held inside the range of int: a length beyond it (a damaged picture's size, say)
// comes out as the largest one, and one that is no number as 0.
int roundToPixel(double pixels)
{
    const double rounded = std::floor(pixels + 0.5);
    if (std::isnan(rounded))
        return 0;
    return int(std::clamp(rounded, double(std::numeric_limits<int>::min()),
                          double(std::numeric_limits<int>::max())));
}

} // namespace

double dpiX()
{
    const QScreen *screen = primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchX() : 0.0;
    return dpi > 0.0 ? dpi : fallbackDpi;
}

double dpiY()
{
    const QScreen *screen = primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 0.0;
    return dpi > 0.0 ? dpi : fallbackDpi;
}

double perPixelX() { return perInch / dpiX(); }
double perPixelY() { return perInch / dpiY(); }

int pixelsX(double twips) { return roundToPixel(twips / perPixelX()); }
int pixelsY(double twips) { return roundToPixel(twips / perPixelY()); }

double fromPixelsX(double pixels) { return pixels * perPixelX(); }
double fromPixelsY(double pixels) { return pixels * perPixelY(); }

QRect toPixels(double left, double top, double width, double height)
{
    return QRect(pixelsX(left), pixelsY(top), pixelsX(width), pixelsY(height));
}

} // namespace Twips
