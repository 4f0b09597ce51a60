/*
 * Tests frmP, a small frameless tool window whose picture box serves as a progress bar. It checks
 * the window's size in twips and its entry in the forms registry for as long as it exists. It also
 * checks the yellow fill before any bar is drawn and the two-pixel margin the picture keeps as the
 * window is resized.
 */
#include "shared/forms/frmP.h"

#include "platform/views/forms/picture_box_widget.h"
#include "platform/windows/forms_registry.h"
#include "platform/windows/twips.h"
#include "shared/progress_bar.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>
#include <memory>

TEST(frmP, IsASmallBorderlessToolWindowThatRegistersItself)
{
    auto window = std::make_unique<frmP>();
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(window->size(), QSize(Twips::pixelsX(3540), Twips::pixelsY(180)));
    EXPECT_EQ(Forms::byName(QStringLiteral("frmP")), QList<QObject *>{window.get()});

    // Destroying the window takes it out of the registry.
    window.reset();
    EXPECT_TRUE(Forms::byName(QStringLiteral("frmP")).isEmpty());
}

TEST(frmP, ThePictureIsYellowUntilTheFirstBar)
{
    frmP window;
    const QImage before = window.Picture1->picture().Image();
    ASSERT_FALSE(before.isNull());
    EXPECT_EQ(before.pixelColor(0, 0), QColor(255, 255, 0));

    // The colour number keeps red in its lowest byte, so 0xC00000 draws blue at 192. At 0.5 the
    // bar fills from the left, and the right edge stays white.
    ModShare::DrawProgressBar(window.Picture1->picture(), 0.5f, QStringLiteral("*"), 0xC00000, false);
    const QImage after = window.Picture1->picture().Image();
    EXPECT_EQ(after.pixelColor(0, 0), QColor(0, 0, 192));
    EXPECT_EQ(after.pixelColor(after.width() - 1, 0), QColor(Qt::white));
}

TEST(frmP, ThePictureKeepsATwoPixelMargin)
{
    frmP window;
    window.show();
    window.resize(300, 20);
    EXPECT_EQ(window.Picture1->geometry(), QRect(2, 2, 296, 16));
    EXPECT_EQ(window.Picture1->picture().innerPixels(), QSize(296, 16));

    // Too small for the margins: the picture stays where it was.
    window.resize(3, 3);
    // A 3 by 3 window leaves no positive room inside two-pixel margins, so the picture keeps the
    // geometry it had before.
    EXPECT_EQ(window.Picture1->geometry(), QRect(2, 2, 296, 16));
}
