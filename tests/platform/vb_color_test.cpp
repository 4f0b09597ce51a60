#include "platform/vb/vb_color.h"

#include <gtest/gtest.h>

TEST(VbColor, RedSitsInTheLowByte)
{
    EXPECT_EQ(VB::rgb(255, 128, 0), 0x0080FFu);
    EXPECT_EQ(VB::rgb(0, 0, 255), 0xFF0000u);
    EXPECT_EQ(VB::colorFromValue(0x0080FF), QColor(255, 128, 0));
    EXPECT_EQ(VB::colorFromValue(0xC00000), QColor(0, 0, 192));
    // The high byte is no part of the colour.
    EXPECT_EQ(VB::colorFromValue(0xFF008000), QColor(0, 128, 0));
    EXPECT_EQ(VB::colorValue(QColor(12, 34, 56, 100)), VB::rgb(12, 34, 56));
}
