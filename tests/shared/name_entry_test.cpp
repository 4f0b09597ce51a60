#include "shared/name_entry.h"

#include "support/qstring_printer.h"

#include <gtest/gtest.h>

using namespace NameEntry;

TEST(NameEntryOk, ANameLongerThanItsColumnIsRefusedNotDropped)
{
    const QString clef = QString::fromUcs4(U"\U0001D11E");   // one character, two UTF-16 units
    struct Case {
        QString typed;
        int limit;
        QString result;
        bool tooLong;
        qsizetype overflowAt;
    };
    const QString exact(255, QLatin1Char('a'));
    const QString over = exact + QStringLiteral("bcd");
    const Case cases[] = {
        {QStringLiteral("Pump 2"), 255, QStringLiteral("Pump 2"), false, 0},
        {exact, 255, exact, false, 0},
        {over, 255, Cancelled, true, 255},
        {over, 0, over, false, 0},                       // no limit
        {QString(300, QLatin1Char(' ')), 255, Cancelled, false, 0},   // blank: a cancel
        {QStringLiteral(" ab "), 3, Cancelled, true, 3}, // blanks count as typed
        {clef + clef + clef, 3, clef + clef + clef, false, 0},
        {clef + clef + clef + QStringLiteral("x"), 3, Cancelled, true, 6},
    };
    for (const Case &c : cases) {
        const OkDecision decision = decideOk(c.typed, c.limit);
        EXPECT_EQ(decision.result, c.result) << c.typed.size() << " / " << c.limit;
        EXPECT_EQ(decision.tooLong, c.tooLong) << c.typed.size() << " / " << c.limit;
        EXPECT_EQ(decision.overflowAt, c.overflowAt) << c.typed.size() << " / " << c.limit;
    }
    EXPECT_EQ(tooLongMessage(255),
              QStringLiteral("The name is too long.\r\nThe most characters a name can have: 255"));
}

TEST(NameEntryDialog, WidensForItsCaptionWithinTheScreen)
{
    struct Case {
        double designed, caption, allowance, maximum, width;
    };
    const Case cases[] = {
        {295, 150, 120, 1920, 295},    // fits the design
        {295, 400, 120, 1920, 520},    // wider for the caption and the title bar's buttons
        {295, 3000, 120, 1920, 1920},  // never wider than the screen
        {295, 3000, 120, 0, 3120},     // no screen known
        {295, 400, 120, 200, 295},     // a screen narrower than the design keeps the design
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(dialogWidth(c.designed, c.caption, c.allowance, c.maximum), c.width)
            << c.caption << " " << c.maximum;

    // The designed places at the designed width; the box spans and the buttons stay centred.
    const DialogPlaces designed = placesFor(4425);
    EXPECT_EQ(designed.text, QRectF(120, 60, 4152, 312));
    EXPECT_EQ(designed.ok, QRectF(1020, 600, 792, 432));
    EXPECT_EQ(designed.cancel, QRectF(2640, 600, 792, 432));
    const DialogPlaces wide = placesFor(6425);
    EXPECT_EQ(wide.text, QRectF(120, 60, 6152, 312));
    EXPECT_EQ(wide.ok, QRectF(2020, 600, 792, 432));
    EXPECT_EQ(wide.cancel, QRectF(3640, 600, 792, 432));
}
