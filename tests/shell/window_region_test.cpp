/*
 * Tests BuildRegionFromPicture, KeyColorValue and IsApiAvailable from modFORMRegion. A picture
 * becomes a region of every pixel whose colour differs from the key, gathered row by row. A key
 * written as a system colour is first turned into the colour it names, through the running
 * palette. The key that BuildRegionFromPicture takes is a plain colour value, so the test with a
 * system key passes it through KeyColorValue first.
 */
#include "shell/window_region.h"

#include "platform/vb/vb_color.h"

#include <QGuiApplication>
#include <QPalette>
#include <gtest/gtest.h>

namespace {

using namespace modFORMRegion;

constexpr quint32 Magenta = 0xFF00FF;

// Format_RGB32 keeps each pixel at exactly the fill colour, so comparing pixels with the key is
// exact.
QImage filled(int width, int height, const QColor &colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

TEST(WindowRegion, APictureWithoutTheKeyColourIsTheWholeArea)
{
    // An even and an odd width are both tried, so the runs must stop at the last column either
    // way. For 101 the bounding rectangle's right edge is 100.
    for (int width : {100, 101}) {
        const QRegion region = BuildRegionFromPicture(filled(width, 30, Qt::darkBlue), Magenta);
        EXPECT_EQ(region, QRegion(0, 0, width, 30)) << width;
        // Nothing beyond the picture's own width enters the region.
        EXPECT_EQ(region.boundingRect().right(), width - 1);
    }
}

TEST(WindowRegion, KeyColouredPixelsAreLeftOutRowByRow)
{
    QImage image = filled(10, 4, QColor(255, 0, 255));
    // Row 1: a run from 2 to 4 and one at the right edge; row 2 stays all key colour;
    // row 3: the whole row.
    for (int x : {2, 3, 4, 9})
        image.setPixelColor(x, 1, Qt::black);
    for (int x = 0; x < 10; ++x)
        image.setPixelColor(x, 3, Qt::white);

    const QRegion region = BuildRegionFromPicture(image, Magenta);
    QRegion expected;
    expected += QRect(2, 1, 3, 1);
    expected += QRect(9, 1, 1, 1);
    expected += QRect(0, 3, 10, 1);
    EXPECT_EQ(region, expected);
    // A picture wholly in the key colour gives an empty region.
    EXPECT_EQ(BuildRegionFromPicture(filled(8, 8, QColor(255, 0, 255)), Magenta), QRegion());
}

TEST(WindowRegion, OnlyTheExactKeyColourIsLeftOut)
{
    QImage image = filled(3, 1, QColor(255, 0, 255));
    // One unit of red off the key keeps the middle pixel in, while its key-coloured neighbours at
    // columns 0 and 2 drop out.
    image.setPixelColor(1, 0, QColor(254, 0, 255));
    EXPECT_EQ(BuildRegionFromPicture(image, Magenta), QRegion(1, 0, 1, 1));
    // The key is a colour value with red in its low byte.
    const QImage blue = filled(2, 1, QColor(0, 0, 255));
    // With red in the low byte, rgb(0,0,255) is the blue of the picture and removes both pixels,
    // while rgb(255,0,0) is red, matches nothing and leaves the whole row in.
    EXPECT_EQ(BuildRegionFromPicture(blue, VB::rgb(0, 0, 255)), QRegion());
    EXPECT_EQ(BuildRegionFromPicture(blue, VB::rgb(255, 0, 0)), QRegion(0, 0, 2, 1));
}

TEST(WindowRegion, ASystemColourKeyIsComparedByTheColourItStandsFor)
{
    // The expected value is read from the running palette, so it holds whatever button colour the
    // platform's style gives.
    const quint32 buttonFace = VB::colorValue(QGuiApplication::palette().color(QPalette::Button));
    EXPECT_EQ(KeyColorValue(0x8000000F), buttonFace);
    EXPECT_EQ(KeyColorValue(0x80000063), 0u) << "no such system colour";
    EXPECT_EQ(KeyColorValue(0x00FF00FF), Magenta);
    EXPECT_EQ(KeyColorValue(0x01FF00FF), Magenta) << "the high byte of a plain colour is ignored";

    const QImage face = filled(4, 2, QGuiApplication::palette().color(QPalette::Button));
    // A picture in the button colour vanishes when keyed by the system colour that stands for that
    // colour.
    EXPECT_EQ(BuildRegionFromPicture(face, KeyColorValue(0x8000000F)), QRegion());
}

TEST(WindowRegion, AFunctionIsAvailableOnlyWhereALibraryExportsIt)
{
    // strlen is looked up in the C library by name; an unknown name in the same library answers
    // false.
    EXPECT_TRUE(IsApiAvailable(QStringLiteral("strlen"), QStringLiteral("libc.so.6")));
    EXPECT_FALSE(IsApiAvailable(QStringLiteral("no_such_function_here"), QStringLiteral("libc.so.6")));
    EXPECT_FALSE(IsApiAvailable(QStringLiteral("SetLayeredWindowAttributes"),
                                QStringLiteral("user32")));
}

} // namespace
