/*
 * Checks the conversion between twips and pixels at 1440 twips to the inch, using the primary
 * screen's logical DPI on each axis. At 96 DPI a pixel is 15 twips, and 1440 twips are 96 pixels.
 * Twips go to the nearest whole pixel, lengths beyond int are clamped to its limits, and NaN gives
 * 0.
 */
#include "platform/windows/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>
#include <limits>

TEST(Twips, FollowsThePrimaryScreensLogicalDpi)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_DOUBLE_EQ(Twips::perPixelX(), 1440.0 / screen->logicalDotsPerInchX());
    EXPECT_DOUBLE_EQ(Twips::perPixelY(), 1440.0 / screen->logicalDotsPerInchY());
}

TEST(Twips, ConvertsBothWaysOnEachAxis)
{
    const double p = Twips::perPixelX();
    const double q = Twips::perPixelY();
    EXPECT_EQ(Twips::pixelsX(1440), qRound(Twips::dpiX()));
    EXPECT_EQ(Twips::pixelsY(1440), qRound(Twips::dpiY()));
    EXPECT_DOUBLE_EQ(Twips::fromPixelsX(10), 10 * p);
    EXPECT_DOUBLE_EQ(Twips::fromPixelsY(10), 10 * q);
    // Nearest whole pixel: just under and just over half a pixel.
    EXPECT_EQ(Twips::pixelsX(7 * p + 0.49 * p), 7);
    EXPECT_EQ(Twips::pixelsX(7 * p + 0.51 * p), 8);
    EXPECT_EQ(Twips::toPixels(2 * p, 3 * q, 40 * p, 5 * q), QRect(2, 3, 40, 5));
}

TEST(Twips, LengthsBeyondTheRangeOfIntAreHeldInsideIt)
{
    EXPECT_EQ(Twips::pixelsY(1e15), std::numeric_limits<int>::max());
    EXPECT_EQ(Twips::pixelsX(-1e15), std::numeric_limits<int>::min());
    EXPECT_EQ(Twips::pixelsX(std::numeric_limits<double>::quiet_NaN()), 0);
    // Only the width overflows; the height converts as pixelsY alone would.
    EXPECT_EQ(Twips::toPixels(0, 0, 1e300, 30).size(),
              QSize(std::numeric_limits<int>::max(), Twips::pixelsY(30)));
}
