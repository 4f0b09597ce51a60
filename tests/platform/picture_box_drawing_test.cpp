/*
 * Checks that PictureBox draws into its image as expected: lines, boxes, dots, text and pictures
 * must land on the right pixels, each read back through Image() and turned into a colour value by
 * VB::colorValue. Most tests use the PixelBox fixture, a 40 by 30 white box in pixel scale, so
 * coordinates given to Line, PSet, Print and PaintPicture are pixel positions. Drawing state set
 * through setters (draw mode, width, style, fill, fore colour) stays on the box and affects later
 * calls, and Line, PSet and Print move CurrentX and CurrentY. The last two tests cover boxes with
 * no area, where drawing must leave the image null.
 */
#include "platform/views/picture_box.h"
#include "platform/vb/vb_color.h"
#include "support/log_capture.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <string>

namespace {

// Colour values hold blue in the high byte and red in the low byte, so red is 0x0000FF; the raster
// cases below combine these bit by bit.
constexpr quint32 white = 0xFFFFFF;
constexpr quint32 red = 0x0000FF;
constexpr quint32 green = 0x00FF00;
constexpr quint32 blue = 0xFF0000;

// A white box measured in pixels, so that coordinates are pixel positions.
class PixelBox : public testing::Test {
protected:
    void SetUp() override
    {
        box.resizePixels(QSize(40, 30));
        box.setScaleMode(PictureBox::PixelScale);
        // Setting the back colour clears the whole image, as BackColorAndClsClearTheDrawing
        // checks, so every pixel starts white.
        box.setBackColor(white);
    }
    // Reads one pixel as a colour value so tests can compare against the constants above; no
    // bounds check is made here, so x and y must lie inside the image.
    quint32 at(int x, int y) const { return VB::colorValue(QColor(box.Image().pixel(x, y))); }

    PictureBox box;
};

// One raster operation and the colour a red pen should leave on a green screen.
struct RasterCase {
    int mode;
    quint32 expected;   // of a red pen over green
};

class RasterOperations : public PixelBox, public testing::WithParamInterface<RasterCase> {};

} // namespace

TEST_P(RasterOperations, CombinePenAndScreenBitByBit)
{
    box.setBackColor(green);
    box.setDrawMode(GetParam().mode);
    // The filled box from (2,2) to (7,7) covers (4,4), where pen and screen meet, while (0,0) lies
    // outside it and must keep the green background.
    box.Line(2, 2, 7, 7, red, true, true);
    EXPECT_EQ(at(4, 4), GetParam().expected) << "draw mode " << GetParam().mode;
    EXPECT_EQ(at(0, 0), green);
}

// Sixteen modes, each result worked from pen 0x0000FF and screen 0x00FF00 in 24 bits: XorPen gives
// 0x00FFFF, MaskPen (pen AND screen) gives 0, NotMergePen gives NOT 0x00FFFF = 0xFF0000, and
// MaskPenNot (pen AND NOT screen) gives 0x0000FF AND 0xFF00FF = 0x0000FF.
INSTANTIATE_TEST_SUITE_P(EveryMode, RasterOperations, testing::Values(
    RasterCase{PictureBox::Blackness, 0x000000}, RasterCase{PictureBox::NotMergePen, 0xFF0000},
    RasterCase{PictureBox::MaskNotPen, 0x00FF00}, RasterCase{PictureBox::NotCopyPen, 0xFFFF00},
    RasterCase{PictureBox::MaskPenNot, 0x0000FF}, RasterCase{PictureBox::Invert, 0xFF00FF},
    RasterCase{PictureBox::XorPen, 0x00FFFF}, RasterCase{PictureBox::NotMaskPen, 0xFFFFFF},
    RasterCase{PictureBox::MaskPen, 0x000000}, RasterCase{PictureBox::NotXorPen, 0xFF0000},
    RasterCase{PictureBox::Nop, 0x00FF00}, RasterCase{PictureBox::MergeNotPen, 0xFFFF00},
    RasterCase{PictureBox::CopyPen, 0x0000FF}, RasterCase{PictureBox::MergePenNot, 0xFF00FF},
    RasterCase{PictureBox::MergePen, 0x00FFFF}, RasterCase{PictureBox::Whiteness, 0xFFFFFF}),
    [](const testing::TestParamInfo<RasterCase> &info) {
        // Names each case by its numeric mode, since parameterised test names must be plain
        // identifiers.
        return "Mode" + std::to_string(info.param.mode);
    });

TEST_F(PixelBox, NotXorTwiceGivesThePictureBack)
{
    // Fills the whole box first so the line combines with a colour that is not white.
    box.Line(0, 0, 39, 29, 0x336699, true, true);
    box.setDrawMode(PictureBox::NotXorPen);
    box.Line(5, 5, 30, 5, 0xC00000);
    EXPECT_NE(at(10, 5), 0x336699u);
    // NOT(pen XOR screen) applied twice gives back the screen: NOT(p XOR NOT(p XOR s)) = p XOR p
    // XOR s = s, so the second identical line restores 0x336699.
    box.Line(5, 5, 30, 5, 0xC00000);
    EXPECT_EQ(at(10, 5), 0x336699u);
}

TEST_F(PixelBox, AFilledBoxHoldsBothCornersWhicheverWayGiven)
{
    // Corners given right to left and bottom to top still fill the box from (2,3) to (6,8)
    // inclusive; the second list holds one pixel just past each edge.
    box.Line(6, 8, 2, 3, blue, true, true);
    for (auto [x, y] : {std::pair{2, 3}, {6, 8}, {2, 8}, {4, 5}})
        EXPECT_EQ(at(x, y), blue) << x << "," << y;
    for (auto [x, y] : {std::pair{1, 3}, {7, 8}, {2, 2}, {6, 9}})
        EXPECT_EQ(at(x, y), white) << x << "," << y;
}

TEST_F(PixelBox, ABoxIsOutlinedAndFilledByTheFillStyle)
{
    box.setForeColor(red);
    // With no colour the outline takes ForeColor, and with the fill style untouched the inside
    // stays white; the points checked are the corners and edge midpoints.
    box.Line(2, 3, 10, 9, std::nullopt, true);
    for (auto [x, y] : {std::pair{2, 3}, {10, 9}, {6, 3}, {2, 6}, {10, 6}, {6, 9}})
        EXPECT_EQ(at(x, y), red) << x << "," << y;
    EXPECT_EQ(at(6, 6), white);
    EXPECT_EQ(at(11, 9), white);

    box.setFillStyle(PictureBox::FillSolid);
    box.setFillColor(green);
    // Under a solid fill style the inside takes FillColor while the colour given to Line draws
    // only the outline.
    box.Line(2, 3, 10, 9, blue, true);
    EXPECT_EQ(at(6, 6), green);
    EXPECT_EQ(at(2, 3), blue);
}

TEST_F(PixelBox, LinesTakeTheDrawWidthAndMoveTheCurrentPoint)
{
    box.setForeColor(red);
    // Without a colour the line uses ForeColor; both end points are drawn and the current point
    // ends on the second one.
    box.Line(1, 1, 8, 1);
    EXPECT_EQ(at(1, 1), red);
    EXPECT_EQ(at(8, 1), red);
    EXPECT_EQ(at(4, 2), white);
    EXPECT_DOUBLE_EQ(box.CurrentX(), 8);
    EXPECT_DOUBLE_EQ(box.CurrentY(), 1);

    // A width of 3 about y = 20 reaches rows 19 and 21 but not row 23.
    box.setDrawWidth(3);
    box.Line(5, 20, 30, 20, blue);
    EXPECT_EQ(at(15, 19), blue);
    EXPECT_EQ(at(15, 21), blue);
    EXPECT_EQ(at(15, 23), white);
}

TEST_F(PixelBox, DrawStylesBreakOrHideThinLines)
{
    // A dotted 40-pixel line must leave gaps; the bounds 10 and 30 accept any pattern covering
    // between a quarter and three quarters of it.
    box.setDrawStyle(PictureBox::Dot);
    box.Line(0, 10, 39, 10, red);
    int drawn = 0;
    for (int x = 0; x < 40; ++x)
        drawn += at(x, 10) == red;
    EXPECT_GT(drawn, 10);
    EXPECT_LT(drawn, 30);

    box.setDrawStyle(PictureBox::Invisible);
    box.Line(0, 20, 39, 20, red);
    EXPECT_EQ(at(20, 20), white);
}

TEST_F(PixelBox, PSetDrawsADotOfTheDrawWidth)
{
    // A dot of width 1 marks only its own pixel and moves the current point there.
    box.PSet(3, 4, red);
    EXPECT_EQ(at(3, 4), red);
    EXPECT_EQ(at(4, 4), white);
    EXPECT_DOUBLE_EQ(box.CurrentX(), 3);
    EXPECT_DOUBLE_EQ(box.CurrentY(), 4);

    // A width of 5 makes a dot around (20,15) that reaches (21,16) but not five pixels down at
    // (20,20).
    box.setDrawWidth(5);
    box.setForeColor(blue);
    box.PSet(20, 15);
    EXPECT_EQ(at(20, 15), blue);
    EXPECT_EQ(at(21, 16), blue);
    EXPECT_EQ(at(20, 20), white);
}

TEST_F(PixelBox, BackColorAndClsClearTheDrawing)
{
    box.Line(0, 0, 39, 29, red, true, true);
    box.setCurrentX(7);
    // Changing BackColor clears the drawing yet keeps the current point; Cls below clears as well
    // and also resets the point to 0,0.
    box.setBackColor(green);
    EXPECT_EQ(at(5, 5), green);
    EXPECT_DOUBLE_EQ(box.CurrentX(), 7);

    box.Line(0, 0, 39, 29, red, true, true);
    box.Cls();
    EXPECT_EQ(at(5, 5), green);
    EXPECT_DOUBLE_EQ(box.CurrentX(), 0);
    EXPECT_DOUBLE_EQ(box.CurrentY(), 0);
}

TEST_F(PixelBox, AResizeKeepsTheDrawingAndFillsNewAreaWithTheBackColor)
{
    box.Line(0, 0, 39, 29, red, true, true);
    box.setBackColor(red);   // clears to red; the image is red where it was
    box.Line(0, 0, 9, 9, blue, true, true);
    // Growing from 40x30 to 60x40 keeps the old pixels, and the new strip, such as (50,35), takes
    // the red back colour.
    box.resizePixels(QSize(60, 40));
    EXPECT_EQ(at(5, 5), blue);
    EXPECT_EQ(at(50, 35), red);
}

TEST_F(PixelBox, PrintWritesAtTheCurrentPointAndGoesToTheNextLine)
{
    const QString text = QStringLiteral("WW");
    // Text sizes come in the current scale, here pixels, so w and h bound the area the text may
    // cover.
    const int w = int(box.TextWidth(text));
    const int h = int(box.TextHeight(text));
    box.setForeColor(red);
    box.setCurrentX(5);
    box.setCurrentY(3);
    box.Print(text);

    int inside = 0;
    int outside = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            const quint32 color = at(x, y);
            // Every pixel must be exactly red or white; any blended colour would mean the text was
            // smoothed.
            EXPECT_TRUE(color == red || color == white) << "unsmoothed text " << x << "," << y;
            const bool inBox = x >= 5 && x < 5 + w && y >= 3 && y < 3 + h;
            (inBox ? inside : outside) += color == red;
        }
    }
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0);
    // Without the second argument Print ends the line: X returns to the left edge and Y moves down
    // one text height.
    EXPECT_DOUBLE_EQ(box.CurrentX(), 0);
    EXPECT_DOUBLE_EQ(box.CurrentY(), 3 + h);

    // Passing true keeps the point after the text, so X advances by its width and Y stays on the
    // same line.
    box.Print(text, true);
    EXPECT_DOUBLE_EQ(box.CurrentX(), w);
    EXPECT_DOUBLE_EQ(box.CurrentY(), 3 + h);
}

TEST_F(PixelBox, PrintStartsLaterLinesAtTheLeftEdge)
{
    box.resizePixels(QSize(80, 60));
    const int h = int(box.TextHeight(QStringLiteral("W")));
    box.setCurrentX(40);
    // Starting at x = 40, the CR LF sends the second W to the left edge one line down; with true
    // the point stays after it, so X is one W wide and Y is h.
    box.Print(QStringLiteral("W\r\nW"), true);
    bool secondLineAtLeft = false;
    for (int y = h; y < 2 * h; ++y) {
        for (int x = 0; x < 20; ++x)
            secondLineAtLeft = secondLineAtLeft || at(x, y) != white;
    }
    EXPECT_TRUE(secondLineAtLeft);
    EXPECT_DOUBLE_EQ(box.CurrentX(), box.TextWidth(QStringLiteral("W")));
    EXPECT_DOUBLE_EQ(box.CurrentY(), h);
}

TEST_F(PixelBox, TextIgnoresTheRasterOperation)
{
    box.setBackColor(green);
    // Under XorPen red over green would give 0x00FFFF, so finding plain red shows text is drawn in
    // ForeColor whatever the draw mode.
    box.setDrawMode(PictureBox::XorPen);
    box.setForeColor(red);
    box.Print(QStringLiteral("WWW"));
    bool redSeen = false;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x)
            redSeen = redSeen || at(x, y) == red;
    }
    EXPECT_TRUE(redSeen);
}

TEST_F(PixelBox, PaintPictureStretchesIntoTheRectangle)
{
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.setPixelColor(0, 0, VB::colorFromValue(red));
    picture.setPixelColor(1, 0, VB::colorFromValue(green));
    picture.setPixelColor(0, 1, VB::colorFromValue(green));
    picture.setPixelColor(1, 1, VB::colorFromValue(blue));
    // The 2x2 picture stretched to 10x10 at (5,5) covers pixels 5 to 14, each source pixel
    // becoming a 5x5 block: (6,6) is in the red block, (13,13) in the blue one, (16,16) outside.
    box.PaintPicture(picture, 5, 5, 10, 10);
    EXPECT_EQ(at(6, 6), red);
    EXPECT_EQ(at(13, 13), blue);
    EXPECT_EQ(at(16, 16), white);

    // Without a size the picture keeps its own 2x2 size, so (31,21) is its blue corner and (32,22)
    // lies beyond it.
    box.PaintPicture(picture, 30, 20);
    EXPECT_EQ(at(31, 21), blue);
    EXPECT_EQ(at(32, 22), white);
}

TEST_F(PixelBox, PointReadsAPixelOrMinusOneOutside)
{
    box.PSet(3, 4, 0x123456);
    // Point answers in a wider signed type so that -1 can mark a position outside the image on
    // either side.
    EXPECT_EQ(box.Point(3, 4), 0x123456);
    EXPECT_EQ(box.Point(0, 0), qint64(white));
    EXPECT_EQ(box.Point(-1, 0), -1);
    EXPECT_EQ(box.Point(40, 0), -1);
}

TEST_F(PixelBox, RefreshTellsTheListener)
{
    int refreshed = 0;
    // Drawing alone does not call the listener; one Refresh calls it once.
    box.setRefreshListener([&] { ++refreshed; });
    box.Line(0, 0, 5, 5);
    EXPECT_EQ(refreshed, 0);
    box.Refresh();
    EXPECT_EQ(refreshed, 1);
}

TEST(PictureBox, DrawingOnABoxWithoutAreaDoesNothing)
{
    // A box never resized has no image: drawing, printing and PSet must not create one, and Point
    // answers -1.
    PictureBox box;
    box.Line(0, 0, 100, 100, red, true, true);
    box.setDrawMode(PictureBox::NotXorPen);
    box.Line(0, 0, 100, 100);
    box.Print(QStringLiteral("x"));
    box.PSet(1, 1);
    EXPECT_TRUE(box.Image().isNull());
    EXPECT_EQ(box.Point(0, 0), -1);
}

TEST(PictureBox, ABoxShrunkToNoAreaPaintsNothingAndGrowsBackBlank)
{
    // A window made tiny shrinks its picture to no width or no height: nothing is painted on
    // the empty picture (Qt would complain of a paint device without an engine), and a picture
    // that grows again starts in the back colour.
    const QSize sizes[] = {{40, 0}, {0, 30}, {0, 0}};
    for (const QSize &empty : sizes) {
        SCOPED_TRACE(std::to_string(empty.width()) + " x " + std::to_string(empty.height()));
        PictureBox box;
        box.setScaleMode(PictureBox::PixelScale);
        box.resizePixels(QSize(40, 30));
        box.Line(0, 0, 39, 29, red, true, true);
        // Collects log lines from here on, so the check below fails if anything is logged while
        // the picture is empty.
        const LogCapture log;
        box.resizePixels(empty);
        box.Cls();
        box.Line(0, 0, 39, 29, red, true, true);
        box.Print(QStringLiteral("x"));
        EXPECT_TRUE(box.Image().isNull());
        EXPECT_EQ(LogCapture::lines(), QStringList());
        // The picture grown again starts in the back colour, white here, and the earlier red box
        // is gone.
        box.resizePixels(QSize(40, 30));
        EXPECT_EQ(box.Point(5, 5), qint64(white));
    }
}
