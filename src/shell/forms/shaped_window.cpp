#include "shell/forms/shaped_window.h"

#include "shell/window_region.h"

#include <QPixmap>
#include <QWidget>

namespace modFORMRegion {

void ShapeFormByColor(QWidget &window, quint32 keyColor)
{
    const quint32 key = KeyColorValue(keyColor);
    QImage image = window.grab().toImage();
    // The mask is in the window's own pixels, which a high-density screen multiplies.
    if (image.size() != window.size())
        image = image.scaled(window.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // The desktop keys no colour out of a window itself here; the region does it everywhere.
    window.setMask(BuildRegionFromPicture(image, key));
}

} // namespace modFORMRegion
