// A colour dialog used as a user uses it, and what a test reads back: the swatch its frame
// stands on, a click on a list row or on a swatch, and how many pixels of a picture have a colour.
#pragma once

#include "platform/vb/vb_color.h"
#include "support/window_clicks.h"
#include "trends/forms/colour_palette_dialog.h"

#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace ColourDialogUse {

// The swatch the frame stands on; -1 when it is hidden or on none.
inline int framedSwatch(const ColourPaletteDialog *dialog)
{
    if (!dialog->highlight()->isVisible())
        return -1;
    for (int i = 0; i < ColourPalette::SwatchCount; ++i)
        if (dialog->swatch(i)->geometry() == dialog->highlight()->geometry())
            return i;
    return -1;
}

inline void clickRow(const ColourPaletteDialog *dialog, int row)
{
    QListWidget *list = dialog->list();
    const QRect place = list->visualItemRect(list->item(row));
    ASSERT_FALSE(place.isEmpty()) << "row " << row << " is not shown";
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
}

inline void clickSwatch(const ColourPaletteDialog *dialog, int index)
{
    ASSERT_TRUE(WindowClicks::onScreen(dialog->swatch(index)));
    QTest::mouseClick(dialog->swatch(index), Qt::LeftButton);
}

// How many pixels of a picture have a colour.
inline int pixelsOfColour(const QImage &image, quint32 colour)
{
    const QRgb wanted = VB::colorFromValue(colour).rgb() & 0xFFFFFF;
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) & 0xFFFFFF) == wanted;
    return count;
}

} // namespace ColourDialogUse
