#include "trends/rotator.h"

#include "platform/views/picture_box.h"
#include "platform/windows/twips.h"

#include <QFontMetrics>
#include <QImage>
#include <gtest/gtest.h>
#include <functional>

namespace {

using Trends::Rotator;

// The smallest rectangle holding every pixel that is not white.
QRect inkBox(const QImage &image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST(Rotator, MapsTheScaleToPixels)
{
    struct Case {
        const char *scale;
        std::function<void(PictureBox &)> setUp;
        bool acrossNotDown;
        float value;
        int pixel;
    };
    const double p = Twips::perPixelX();
    const Case cases[] = {
        // A scale running upwards: its top is 100, its bottom 0.
        {"(0,100)-(100,0)", [](PictureBox &b) { b.Scale(0, 100, 100, 0); }, false, 100, 0},
        {"(0,100)-(100,0)", [](PictureBox &b) { b.Scale(0, 100, 100, 0); }, false, 0, 200},
        {"(0,100)-(100,0)", [](PictureBox &b) { b.Scale(0, 100, 100, 0); }, true, 25, 50},
        {"twips", [](PictureBox &) {}, true, float(100 * p), 100},
        {"pixels", [](PictureBox &b) { b.setScaleMode(PictureBox::PixelScale); }, false, 37, 37},
        // Two units a pixel: halves go to the even neighbour.
        {"(0,0)-(400,400)", [](PictureBox &b) { b.Scale(0, 0, 400, 400); }, true, 1, 0},
        {"(0,0)-(400,400)", [](PictureBox &b) { b.Scale(0, 0, 400, 400); }, true, 3, 2},
        {"(0,0)-(400,400)", [](PictureBox &b) { b.Scale(0, 0, 400, 400); }, true, 5, 2},
        {"(0,0)-(400,400)", [](PictureBox &b) { b.Scale(0, 0, 400, 400); }, false, 7, 4},
        {"(-50,-50)-(50,50)", [](PictureBox &b) { b.Scale(-50, -50, 50, 50); }, true, 0, 100},
    };
    for (const Case &c : cases) {
        PictureBox box;
        box.resizePixels(QSize(200, 200));
        c.setUp(box);
        const int mode = box.ScaleMode();
        const double left = box.ScaleLeft(), top = box.ScaleTop();
        const double width = box.ScaleWidth(), height = box.ScaleHeight();
        Rotator rotator;
        ASSERT_TRUE(rotator.Device(box)) << c.scale;
        EXPECT_EQ(c.acrossNotDown ? rotator.PixelX(c.value) : rotator.PixelY(c.value), c.pixel)
            << c.scale << (c.acrossNotDown ? " across " : " down ") << c.value;
        // The scale is as it was.
        EXPECT_EQ(box.ScaleMode(), mode) << c.scale;
        EXPECT_DOUBLE_EQ(box.ScaleLeft(), left) << c.scale;
        EXPECT_DOUBLE_EQ(box.ScaleTop(), top) << c.scale;
        EXPECT_DOUBLE_EQ(box.ScaleWidth(), width) << c.scale;
        EXPECT_DOUBLE_EQ(box.ScaleHeight(), height) << c.scale;
    }
}

TEST(Rotator, RefusesASurfaceWithoutAScaleAndDrawsOnNone)
{
    Rotator rotator;
    // Nothing set yet: no drawing.
    EXPECT_FALSE(rotator.Label(QStringLiteral("x")));
    EXPECT_FALSE(rotator.errorText().isEmpty());

    PictureBox sized;
    sized.resizePixels(QSize(100, 100));
    sized.Scale(0, 0, 10, 10);
    ASSERT_TRUE(rotator.Device(sized));
    // A picture with no area has a twips scale of no width and height.
    PictureBox empty;
    EXPECT_FALSE(rotator.Device(empty));
    EXPECT_FALSE(rotator.errorText().isEmpty());
    // The surface set before stays in use.
    EXPECT_EQ(rotator.PixelX(5), 50);
    EXPECT_TRUE(rotator.Label(QStringLiteral("x")));
}

TEST(Rotator, FontHeightFromPointsAndPixelsPerInch)
{
    struct Case { double dpi; double points; int height; };
    for (const Case c : {Case{96, 12, 16}, Case{120, 12, 20}, Case{96, 8.25, 11}, Case{72, 10, 10},
                         Case{96, 7.5, 10}})
        EXPECT_EQ(Rotator::FontHeight(c.dpi, c.points), c.height) << c.dpi << " dpi, " << c.points << " pt";
}

TEST(Rotator, TheFontKeepsTheSurfacesStyleAndAShortFaceName)
{
    QFont surfaceFont(QStringLiteral("DejaVu Sans"));
    surfaceFont.setItalic(true);
    surfaceFont.setUnderline(true);
    surfaceFont.setStrikeOut(true);
    surfaceFont.setWeight(QFont::Bold);
    const QFont font = Rotator::TurnedFont(surfaceFont, 16);
    EXPECT_TRUE(font.italic());
    EXPECT_TRUE(font.underline());
    EXPECT_TRUE(font.strikeOut());
    EXPECT_EQ(font.weight(), QFont::Bold);
    // The height is the cell's, give or take the rounding of the font's own metrics.
    EXPECT_NEAR(QFontMetrics(font).height(), 16, 1);

    // A face name longer than a font name can be is held to its first 31 characters.
    const QString longName = QStringLiteral("A Very Long Font Family Name Beyond Thirty-One");
    const QFont cut = Rotator::TurnedFont(QFont(longName), 16);
    EXPECT_EQ(cut.family(), longName.left(31));
}

TEST(Rotator, DrawsTurnedTextFromTheCurrentPoint)
{
    struct Case { qint16 angle; bool upright; bool above; bool right; };
    const Case cases[] = {
        {0, false, false, true},
        {90, true, true, false},    // running upwards
        {-90, true, false, false},  // running downwards
        {270, true, false, false},
        {180, false, true, false},  // upside down, to the left
    };
    for (const Case &c : cases) {
        PictureBox box;
        box.resizePixels(QSize(300, 300));
        box.setScaleMode(PictureBox::PixelScale);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSizeF(14);
        box.setFont(font);
        box.setCurrentX(150);
        box.setCurrentY(150);
        Rotator rotator;
        rotator.setAngle(c.angle);
        ASSERT_TRUE(rotator.Device(box));
        ASSERT_TRUE(rotator.Label(QStringLiteral("Overall trend")));
        const QRect ink = inkBox(box.Image());
        ASSERT_FALSE(ink.isEmpty()) << c.angle;
        EXPECT_EQ(ink.height() > ink.width(), c.upright) << c.angle << " degrees: " << ink.width() << "x" << ink.height();
        if (c.upright) {
            // Along the vertical through the current point.
            EXPECT_EQ(ink.bottom() <= 150, c.above) << c.angle;
            EXPECT_EQ(ink.top() >= 149, !c.above) << c.angle;
        } else {
            EXPECT_EQ(ink.left() >= 149, c.right) << c.angle;
            EXPECT_EQ(ink.right() <= 150, !c.right) << c.angle;
        }
        // The current point and the font are as they were.
        EXPECT_EQ(box.CurrentX(), 150) << c.angle;
        EXPECT_EQ(box.CurrentY(), 150) << c.angle;
        EXPECT_EQ(box.Font(), font) << c.angle;
    }
}

TEST(Rotator, TwoLabelsAtOnePointDrawOverEachOther)
{
    PictureBox box;
    box.resizePixels(QSize(300, 300));
    box.setScaleMode(PictureBox::PixelScale);
    box.setCurrentX(40);
    box.setCurrentY(200);
    Rotator rotator;
    rotator.setAngle(45);
    ASSERT_TRUE(rotator.Device(box));
    ASSERT_TRUE(rotator.Label(QStringLiteral("Same place")));
    const QImage once = box.Image();
    ASSERT_TRUE(rotator.Label(QStringLiteral("Same place")));
    // The second label lands on the first: no pixel beyond the first one's.
    EXPECT_EQ(inkBox(box.Image()), inkBox(once));
}

} // namespace
