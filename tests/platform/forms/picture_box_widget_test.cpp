/*
 * Tests for PictureBoxWidget, a widget that hosts a PictureBox. Move takes twips and sets the
 * widget's pixel geometry, and the picture's inner pixel size follows the widget's size less its
 * border. A grab of the widget shows the picture's drawing offset by that border.
 */
#include "platform/views/forms/picture_box_widget.h"
#include "platform/windows/twips.h"
#include "platform/vb/vb_color.h"

#include <gtest/gtest.h>

TEST(PictureBoxWidget, ThePictureFollowsTheWidgetsSize)
{
    QWidget window;
    auto *widget = new PictureBoxWidget(&window);
    // p and q are twips per pixel, so 10 * p twips is 10 pixels, which lets the expected geometry
    // be written in pixels.
    const double p = Twips::perPixelX();
    const double q = Twips::perPixelY();

    // Hidden: Move sizes the picture at once.
    widget->Move(10 * p, 5 * q, 120 * p, 30 * q);
    // The widget is still hidden here, yet Move has already sized both the widget and its picture.
    EXPECT_EQ(widget->geometry(), QRect(10, 5, 120, 30));
    EXPECT_EQ(widget->picture().innerPixels(), QSize(120, 30));

    window.show();
    widget->resize(80, 20);
    EXPECT_EQ(widget->picture().innerPixels(), QSize(80, 20));

    widget->picture().setBorderStyle(1);
    // Border style 1 takes 2 pixels from each side, so an 80 by 20 widget leaves 76 by 16 inside.
    EXPECT_EQ(widget->picture().innerPixels(), QSize(76, 16));
}

TEST(PictureBoxWidget, ShowsTheDrawingInsideItsBorder)
{
    PictureBoxWidget widget;
    widget.resize(60, 30);
    widget.show();
    PictureBox &picture = widget.picture();
    picture.setBorderStyle(1);
    picture.setBackColor(0xFFFFFF);
    picture.setScaleMode(PictureBox::PixelScale);
    // 0x0000FF is a VB colour with red in its low byte, so the line is drawn red.
    picture.Line(0, 0, 9, 9, 0x0000FF, true, true);
    picture.Refresh();

    const QImage shown = widget.grab().toImage();
    // With the 2 pixel border, widget pixel (2, 2) is the picture's own (0, 0).
    EXPECT_EQ(shown.pixelColor(2, 2), QColor(Qt::red));       // the picture's (0, 0)
    EXPECT_EQ(shown.pixelColor(30, 20), QColor(Qt::white));
    EXPECT_NE(shown.pixelColor(0, 0), QColor(Qt::red));       // the frame
}
