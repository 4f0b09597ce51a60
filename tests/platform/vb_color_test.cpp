#include "platform/vb/vb_color.h"

#include <QGuiApplication>
#include <QPalette>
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

TEST(VbColor, SystemColoursComeFromTheDesktop)
{
    // A system colour is the desktop's colour of that index, not the index read as red.
    const QPalette palette = QGuiApplication::palette();
    struct Case { quint32 value; QColor expected; };
    const Case cases[] = {
        {0x80000005, palette.color(QPalette::Active, QPalette::Base)},
        {0x80000008, palette.color(QPalette::Active, QPalette::Text)},
        {0x80000002, palette.color(QPalette::Active, QPalette::Highlight)},
        {0x80000018, palette.color(QPalette::Active, QPalette::ToolTipBase)},
        {0x80000003, palette.color(QPalette::Active, QPalette::Mid)},
        // An index past the system colours is a plain value again.
        {0x80000040, QColor(0x40, 0, 0)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VB::colorFromValue(c.value), c.expected) << std::hex << c.value;
}
