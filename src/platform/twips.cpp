/*
 * Converts twips to screen pixels and back using the primary screen's logical DPI, read again on
 * every call. It falls back to 96 dpi when there is no GUI application, no screen or no positive
 * DPI.
 */
#include "platform/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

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

int roundToPixel(double pixels)
{
    // Rounds halves up on both sides of zero: 2.5 gives 3 and -2.5 gives -2, where std::round
    // would give -3.
    return int(std::floor(pixels + 0.5));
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
    // Each value rounds alone, so the right edge can differ from pixelsX(left + width): 0.4 and
    // 0.4 pixels give 0 and 0, while their sum gives 1.
    return QRect(pixelsX(left), pixelsY(top), pixelsX(width), pixelsY(height));
}

} // namespace Twips
