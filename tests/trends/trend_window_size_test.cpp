#include "trends/trend_window_size.h"

#include <gtest/gtest.h>

TEST(TrendWindowSize, NearlyHalfTheWidthAndAThirdOfTheHeightOfTheArea)
{
    const QSize designed(692, 312), minimum(320, 200);
    struct Case {
        QSize area, size;
    };
    const Case cases[] = {
        {QSize(1000, 600), QSize(480, 200)},
        {QSize(1600, 900), QSize(768, 300)},
        {QSize(500, 450), QSize(320, 200)},    // grows to the minimum
        {QSize(300, 150), QSize(300, 150)},    // but never past the area
        {QSize(0, 0), designed},               // an area not laid out yet
    };
    for (const Case &c : cases)
        EXPECT_EQ(Trends::NewWindowSize(c.area, designed, minimum), c.size)
            << c.area.width() << "x" << c.area.height();
}
