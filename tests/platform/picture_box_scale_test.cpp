/*
 * Checks how PictureBox maps scale units to pixels. The default twips scale follows the box size
 * through Twips::perPixelX and perPixelY, a border shrinks the inner area, Scale and the scale
 * setters switch to a user scale whose extent in units stays fixed while the box is resized, and
 * TextWidth and TextHeight answer in whatever units the scale uses.
 */
#include "platform/views/picture_box.h"
#include "platform/windows/twips.h"

#include <gtest/gtest.h>

TEST(PictureBoxScale, TwipsByDefaultFollowingTheSize)
{
    PictureBox box;
    const double p = Twips::perPixelX();
    const double q = Twips::perPixelY();
    // setSize takes twips, so 200 pixels' worth of twips across gives an inner area 200 pixels
    // wide.
    box.setSize(200 * p, 20 * q);
    EXPECT_EQ(box.innerPixels(), QSize(200, 20));
    EXPECT_EQ(box.ScaleMode(), PictureBox::TwipsScale);
    EXPECT_DOUBLE_EQ(box.ScaleWidth(), 200 * p);
    EXPECT_DOUBLE_EQ(box.ScaleHeight(), 20 * q);
    EXPECT_DOUBLE_EQ(box.Width(), 200 * p);

    // The twips scale follows a pixel resize: ScaleWidth becomes 300 pixels in twips, and toPixelX
    // turns 150 pixels' worth of twips back into 150.
    box.resizePixels(QSize(300, 40));
    EXPECT_DOUBLE_EQ(box.ScaleWidth(), 300 * p);
    EXPECT_DOUBLE_EQ(box.toPixelX(150 * p), 150.0);
    EXPECT_DOUBLE_EQ(box.toPixelY(10 * q), 10.0);
}

TEST(PictureBoxScale, TheBorderTakesTwoPixelsOnEverySide)
{
    PictureBox box;
    box.resizePixels(QSize(100, 50));
    box.setBorderStyle(1);
    // Border style 1 takes 2 pixels from each side, so 100x50 leaves 96x46 inside while Width
    // still counts the outer size.
    EXPECT_EQ(box.innerPixels(), QSize(96, 46));
    EXPECT_DOUBLE_EQ(box.Width(), 100 * Twips::perPixelX());
    EXPECT_DOUBLE_EQ(box.ScaleWidth(), 96 * Twips::perPixelX());
    box.setBorderStyle(0);
    EXPECT_EQ(box.innerPixels(), QSize(100, 50));
}

TEST(PictureBoxScale, AUserScaleMapsItsCornersAndStretchesWithTheBox)
{
    PictureBox box;
    box.resizePixels(QSize(200, 200));
    // Left 0, top 100, right 100, bottom 0 gives a y axis pointing up: ScaleHeight is 0 - 100 =
    // -100 and y = 100 maps to pixel row 0.
    box.Scale(0, 100, 100, 0);
    EXPECT_EQ(box.ScaleMode(), PictureBox::UserScale);
    EXPECT_DOUBLE_EQ(box.ScaleTop(), 100);
    EXPECT_DOUBLE_EQ(box.ScaleHeight(), -100);
    EXPECT_DOUBLE_EQ(box.toPixelY(100), 0);
    EXPECT_DOUBLE_EQ(box.toPixelY(0), 200);
    EXPECT_DOUBLE_EQ(box.toPixelX(50), 100);

    // The user scale keeps its 100 units across the wider box, so each unit now spans 4 pixels and
    // x = 50 lands on pixel 200.
    box.resizePixels(QSize(400, 400));
    EXPECT_DOUBLE_EQ(box.ScaleWidth(), 100);
    EXPECT_DOUBLE_EQ(box.toPixelX(50), 200);

    box.Scale();
    EXPECT_EQ(box.ScaleMode(), PictureBox::TwipsScale);
    EXPECT_DOUBLE_EQ(box.ScaleTop(), 0);
    EXPECT_DOUBLE_EQ(box.ScaleWidth(), 400 * Twips::perPixelX());
}

TEST(PictureBoxScale, OneScaleMemberTurnsTheRestIntoAUserScale)
{
    PictureBox box;
    box.resizePixels(QSize(200, 100));
    box.setScaleMode(PictureBox::PixelScale);
    // Changing one member keeps the 200x100 pixel extent but moves the origin, so x = 10 now maps
    // to pixel 0.
    box.setScaleLeft(10);
    EXPECT_EQ(box.ScaleMode(), PictureBox::UserScale);
    EXPECT_DOUBLE_EQ(box.ScaleWidth(), 200);
    EXPECT_DOUBLE_EQ(box.ScaleHeight(), 100);
    EXPECT_DOUBLE_EQ(box.toPixelX(10), 0);

    // A scale without extent would map nothing anywhere: it is refused.
    box.setScaleWidth(0);
    // Both calls ask for zero width (1 - 1 = 0 here), so the previous scale stays.
    box.Scale(1, 1, 1, 5);
    EXPECT_DOUBLE_EQ(box.ScaleWidth(), 200);
    EXPECT_DOUBLE_EQ(box.ScaleLeft(), 10);

    box.setScaleMode(PictureBox::TwipsScale);
    // Returning to UserScale from twips starts from the twips scale, origin 0 and width in twips,
    // not the earlier user values.
    box.setScaleMode(PictureBox::UserScale);
    EXPECT_DOUBLE_EQ(box.ScaleLeft(), 0);
    EXPECT_DOUBLE_EQ(box.ScaleWidth(), 200 * Twips::perPixelX());
}

TEST(PictureBoxScale, TextSizesAreInScaleUnits)
{
    PictureBox box;
    box.resizePixels(QSize(200, 100));
    box.setScaleMode(PictureBox::PixelScale);
    const double width = box.TextWidth(QStringLiteral("50%"));
    const double height = box.TextHeight(QStringLiteral("50%"));
    ASSERT_GT(width, 0);
    ASSERT_GT(height, 0);
    // Empty text has no width but one line of height; CR LF adds a second line, and in the bare LF
    // case the shorter second line adds nothing to the width.
    EXPECT_DOUBLE_EQ(box.TextWidth(QString()), 0);
    EXPECT_DOUBLE_EQ(box.TextHeight(QString()), height);
    EXPECT_DOUBLE_EQ(box.TextHeight(QStringLiteral("a\r\nb")), 2 * height);
    EXPECT_DOUBLE_EQ(box.TextWidth(QStringLiteral("50%\n5")), width);

    box.setScaleMode(PictureBox::TwipsScale);
    EXPECT_DOUBLE_EQ(box.TextWidth(QStringLiteral("50%")), width * Twips::perPixelX());
    // 400 units over 200 pixels is 2 units per pixel across and 50 over 100 is half a unit down,
    // so text width doubles and height halves.
    box.Scale(0, 0, 400, 50);   // two units across and half a unit down per pixel
    EXPECT_DOUBLE_EQ(box.TextWidth(QStringLiteral("50%")), width * 2);
    EXPECT_DOUBLE_EQ(box.TextHeight(QStringLiteral("50%")), height / 2);

    // Measuring needs no area to draw on.
    PictureBox empty;
    // A box with no size still measures text, here in its default twips.
    EXPECT_DOUBLE_EQ(empty.TextWidth(QStringLiteral("50%")), width * Twips::perPixelX());
}
