#include "trends/trend_window_size.h"

#include <gtest/gtest.h>

TEST(TrendWindowSize, TheFrameTakesNearlyHalfTheWidthAndAThirdOfTheHeightOfTheArea)
{
    const QSize designed(692, 312), minimum(320, 200);
    struct Case {
        QSize area, frame, size;
    };
    const Case cases[] = {
        {QSize(1000, 600), QSize(0, 0), QSize(480, 200)},
        {QSize(1600, 900), QSize(0, 0), QSize(768, 300)},
        {QSize(1600, 900), QSize(8, 28), QSize(760, 272)},   // the frame's borders and title bar
        {QSize(500, 450), QSize(0, 0), QSize(320, 200)},     // grows to the minimum
        {QSize(500, 450), QSize(8, 28), QSize(320, 200)},
        {QSize(300, 150), QSize(0, 0), QSize(300, 150)},     // but never past the area
        {QSize(300, 150), QSize(8, 28), QSize(292, 122)},    // inside its frame
        {QSize(0, 0), QSize(8, 28), designed},               // an area not laid out yet
    };
    for (const Case &c : cases)
        EXPECT_EQ(Trends::NewWindowSize(c.area, c.frame, designed, minimum), c.size)
            << c.area.width() << "x" << c.area.height() << " frame " << c.frame.width() << "x" << c.frame.height();
}
