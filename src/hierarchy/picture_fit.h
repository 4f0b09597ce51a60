// How the machine picture is fitted into its frame in the database editor and the picture
// window: it fills the frame along the frame's shorter side, keeps its proportions, and is
// centred, cut by the frame where it is larger.
#pragma once

#include <QRectF>

namespace DatabaseEdit {

// The image's rectangle inside a frame of the given inner size, all in the same units; an empty
// rectangle when the picture has no size.
QRectF fitPicture(double frameWidth, double frameHeight, double pictureWidth,
                  double pictureHeight);

} // namespace DatabaseEdit
