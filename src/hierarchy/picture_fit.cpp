#include "hierarchy/picture_fit.h"

#include "platform/vb/vb_numbers.h"

#include <cmath>

namespace DatabaseEdit {

QRectF fitPicture(double frameWidth, double frameHeight, double pictureWidth,
                  double pictureHeight)
{
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return {};
    // The proportion is kept in single precision, as the size units of pictures are.
    const float ratio = float(pictureHeight / pictureWidth);
    double width = 0;
    double height = 0;
    if (frameWidth < frameHeight) {
        width = frameWidth;
        height = width * double(ratio);
    } else {
        height = frameHeight;
        width = height * (1.0 / double(ratio));
    }
    // Whole numbers, halves to the even one, then halved with the remainder dropped.
    const auto centre = [](double room) {
        return std::trunc(VB::roundHalfEven(room) / 2);
    };
    return QRectF(centre(frameWidth - width), centre(frameHeight - height), width, height);
}

} // namespace DatabaseEdit
