// Where the two limit reference charts stand on the screen: read from and written to the
// per-user "Position" section in twips, kept inside the screen's lower-right corner.
#pragma once

#include <QSizeF>
#include <QString>

namespace ChartPlace {

// A window's place and size in twips.
struct Place {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

// The primary screen's size in twips (1024 x 768 pixels when there is none).
QSizeF screenTwips();

// A stored left (or top) past 0.95 of the screen's width (or height) comes back to that
// mark, so that a place saved on a larger screen still shows part of the window.
double keptOnScreen(double place, double screenExtent);

// The place stored under `prefix` ("frmISO": keys frmISOLeft, frmISOTop, and with
// `withSize` frmISOWidth, frmISOHeight). A key that is missing or holds no number gives the
// default's value. Left and top are kept on a screen of `screen` twips; the size is taken as
// stored.
Place read(const QString &prefix, const Place &defaults, const QSizeF &screen, bool withSize);

// Stores left and top (and with `withSize` width and height) as whole twips.
void save(const QString &prefix, const Place &place, bool withSize);

} // namespace ChartPlace
