// Twips (1440 to the logical inch) to screen pixels and back, on each axis.
#pragma once

#include <QRect>

namespace Twips {

constexpr double perInch = 1440.0;

// Twips in one pixel across and down: from the primary screen's logical DPI when a GUI
// application runs, else from 96 DPI (15 twips per pixel).
double perPixelX();
double perPixelY();

// The logical DPI those come from.
double dpiX();
double dpiY();

// A length or position in twips as whole pixels, rounded to the nearest; held inside the range
// of int (a length that is no number gives 0).
int pixelsX(double twips);
int pixelsY(double twips);

// Pixels as twips.
double fromPixelsX(double pixels);
double fromPixelsY(double pixels);

// A rectangle given in twips (left, top, width, height) as a pixel rectangle.
QRect toPixels(double left, double top, double width, double height);

} // namespace Twips
