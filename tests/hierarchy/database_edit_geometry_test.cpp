// The editor's layout, its stored rectangle, the picture fit and the placement of its panels,
// all in twips.
#include "hierarchy/database_edit_layout.h"
#include "hierarchy/database_edit_position.h"
#include "hierarchy/picture_fit.h"
#include "hierarchy/setting_panel_placement.h"
#include "platform/system/settings.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>

using namespace DatabaseEdit;

namespace {

void store(const char *key, const char *value)
{
    Settings::SaveSetting("Tavrel", "DatabaseEdit", key, value);
}

} // namespace

TEST(DatabaseEditLayout, ButtonsWidenForTheirCaptionsAndNeverShrink)
{
    // Captions that fit keep the design.
    const ButtonFit designed = fitButtons(CaptionWidths{});
    EXPECT_EQ(designed.deleteLeft, 950);
    EXPECT_EQ(designed.moveLeft, 2730);
    EXPECT_EQ(designed.frame2Width, 3975);
    EXPECT_EQ(designed.copyFromTemplate, QRectF(240, 960, 1755, 312));
    EXPECT_EQ(designed.setRoute, QRectF(2160, 420, 1695, 312));
    EXPECT_EQ(designed.minimumInnerWidth, 2730 + 195 + 75 + 945 + 180 + 3975);

    // "Copy from template" needs 2040 twips: the right column moves over, the frame widens.
    CaptionWidths captions;
    captions.copyFromTemplate = 2040;
    captions.copyToTemplate = 1800;
    captions.rename = 1000;
    const ButtonFit fit = fitButtons(captions);
    EXPECT_EQ(fit.copyFromTemplate, QRectF(240, 960, 2040, 312));
    EXPECT_EQ(fit.setAlarm, QRectF(240, 420, 1695, 312));
    EXPECT_EQ(fit.setRoute, QRectF(240 + 2040 + 165, 420, 1695, 312));
    EXPECT_EQ(fit.copyToTemplate, QRectF(240 + 2040 + 165, 960, 1800, 312));
    EXPECT_EQ(fit.frame2Width, 240 + 2040 + 165 + 1800 + 120);
    // The row below the tree: Rename widens and the arrows follow it.
    EXPECT_EQ(fit.renameLeft, 1860);
    EXPECT_EQ(fit.renameWidth, 1000);
    EXPECT_EQ(fit.moveLeft, 1860 + 1000 + 15);
    // The window stays wide enough for the Show button right of the arrows.
    EXPECT_EQ(fit.minimumInnerWidth, fit.moveLeft + 195 + 75 + 945 + 180 + fit.frame2Width);

    // A measurement list wider than the buttons widens the column; a narrower one does not.
    CaptionWidths wideList;
    wideList.valueList = 4700;
    EXPECT_EQ(fitButtons(wideList).frame2Width, 4700 + 120);
    CaptionWidths narrowList;
    narrowList.valueList = 3000;
    EXPECT_EQ(fitButtons(narrowList).frame2Width, 3975);

    // The wider frame gives the tree less room; its column still ends at the right edge.
    LayoutInput in;
    in.innerWidth = 10000;
    in.innerHeight = 7000;
    in.frame2Width = fit.frame2Width;
    const LayoutResult r = layOut(in);
    EXPECT_EQ(r.frame2->right(), 10000 - 60);
    EXPECT_EQ(r.tree->width(), 10000 - fit.frame2Width - 240);
    in.innerWidth = fit.minimumInnerWidth;
    in.renameLeft = fit.renameLeft;
    in.renameWidth = fit.renameWidth;
    in.moveLeft = fit.moveLeft;
    const LayoutResult narrowest = layOut(in);
    EXPECT_GE(narrowest.show->left(), narrowest.moveUp->right() + 75);
}

TEST(DatabaseEditLayout, TheTreeFillsTheLeftAndTheColumnFollowsTheRightEdge)
{
    LayoutInput in;
    in.innerWidth = 10000;
    in.innerHeight = 7000;
    const LayoutResult r = layOut(in);
    EXPECT_EQ(*r.tree, QRectF(60, 120, 10000 - 3975 - 240, 7000 - 1000 - 255));
    EXPECT_EQ(r.add->top(), 6000);
    EXPECT_EQ(r.show->right(), r.tree->right());
    EXPECT_EQ(r.exit->left(), 10000 - 945 - 60);
    EXPECT_EQ(r.moveDown->top(), 6000 + 336);
    EXPECT_EQ(*r.frame2, QRectF(10000 - 3975 - 60, 6000 - 1395 - 120, 3975, 1395));
    EXPECT_EQ(*r.frame3, QRectF(10000 - 3975 - 60, 120, 3975, 7000 - 1395 - 255 - 1110));
    EXPECT_EQ(*r.frame1, *r.frame3);
    EXPECT_EQ(r.label2->top(), r.frame3->top() + 0.5 * r.frame3->height() - 0.5 * 375);
    EXPECT_EQ(*r.machineName, QRectF(120, 180, 3975 - 180, 315));
    EXPECT_EQ(r.lblCopy->left(), r.show->right());
    EXPECT_EQ(r.lblCopy->right(), r.exit->left());
    EXPECT_EQ(r.progressBar->top(), r.show->top() + 400);
    EXPECT_EQ(*r.listView, QRectF(60, 200, 3975 - 120, r.frame3->height() - 260));
}

TEST(DatabaseEditLayout, ThePictureLineEndsBesideTheZoomButtonOnlyForAMachine)
{
    LayoutInput in;
    in.innerWidth = 10000;
    in.innerHeight = 7000;
    in.zoomLeftNow = 3300;
    EXPECT_EQ(layOut(in).text3->width(), 3975 - 120);
    EXPECT_FALSE(layOut(in).refitPicture);
    in.machineSelected = true;
    EXPECT_EQ(layOut(in).text3->width(), 3300 - 120);
    EXPECT_TRUE(layOut(in).refitPicture);
}

TEST(DatabaseEditLayout, StepsThatCannotBeAppliedAreSkipped)
{
    LayoutInput in;
    in.innerWidth = 2000;   // narrower than the right-hand column
    in.innerHeight = 900;
    const LayoutResult r = layOut(in);
    EXPECT_FALSE(r.tree);
    EXPECT_FALSE(r.frame3);
    EXPECT_TRUE(r.frame2) << "its size does not depend on the window";
}

TEST(DatabaseEditPosition, WithoutAStoredLeftTheWindowIsCentredAtItsDefaultSize)
{
    for (const char *left : {static_cast<const char *>(nullptr), "0", "abc"}) {
        if (left)
            store("Left", left);
        store("Top", "500");
        store("Width", "9000");
        store("Height", "7000");
        const Placement p = readPlacement(20000, 12000);
        EXPECT_EQ(p.kind, PlacementKind::CentredDefault) << (left ? left : "missing");
        EXPECT_EQ(p.outer, QRectF(10000 - 4100, 6000 - 3150, 8200, 6300));
    }
}

TEST(DatabaseEditPosition, AStoredRectangleComesBack)
{
    savePlacement(QRectF(1200.4, 300, 9000, 7000.6));
    EXPECT_EQ(Settings::GetSetting("Tavrel", "DatabaseEdit", "Left"), QStringLiteral("1200"));
    EXPECT_EQ(Settings::GetSetting("Tavrel", "DatabaseEdit", "Height"), QStringLiteral("7001"));
    const Placement p = readPlacement(20000, 12000);
    EXPECT_EQ(p.kind, PlacementKind::Stored);
    EXPECT_EQ(p.outer, QRectF(1200, 300, 9000, 7001));
}

// A place stored on a larger screen: the window moves left and up until it stands inside the
// main window's inner area, keeping its size; one larger than the area starts at its origin.
TEST(DatabaseEditPosition, AStoredRectanglePastTheInnerAreaMovesBackIntoIt)
{
    struct Case {
        QRectF storedRect, expected;
    };
    const Case cases[] = {
        {QRectF(15000, 9000, 9000, 7000), QRectF(11000, 5000, 9000, 7000)},   // past both edges
        {QRectF(15000, 300, 9000, 7000), QRectF(11000, 300, 9000, 7000)},     // past the right
        {QRectF(1200, 11000, 9000, 7000), QRectF(1200, 5000, 9000, 7000)},    // past the bottom
        {QRectF(-500, -200, 9000, 7000), QRectF(0, 0, 9000, 7000)},           // before the origin
        {QRectF(5000, 4000, 25000, 14000), QRectF(0, 0, 25000, 14000)},       // larger than it
        {QRectF(11000, 5000, 9000, 7000), QRectF(11000, 5000, 9000, 7000)},   // just inside
    };
    for (const Case &c : cases) {
        savePlacement(c.storedRect);
        const Placement p = readPlacement(20000, 12000);
        EXPECT_EQ(p.kind, PlacementKind::Stored);
        EXPECT_EQ(p.outer, c.expected) << c.storedRect.left() << ", " << c.storedRect.top();
    }
}

TEST(DatabaseEditPosition, AStoredValueThatIsNoNumberKeepsTheWindowsOwnPlace)
{
    store("Left", "1200");
    store("Width", "wide");
    EXPECT_EQ(readPlacement(20000, 12000).kind, PlacementKind::KeepDesigned);
}

TEST(PictureFit, TheShorterSideOfTheFrameIsFilled)
{
    // Wider than high: the height is filled; a wider picture is cut at both sides.
    EXPECT_EQ(fitPicture(3000, 1000, 400, 100), QRectF(-500, 0, 4000, 1000));
    // Higher than wide: the width is filled.
    EXPECT_EQ(fitPicture(1000, 3000, 100, 200), QRectF(0, 500, 1000, 2000));
    // A square frame takes the wider-than-high rule.
    EXPECT_EQ(fitPicture(1000, 1000, 100, 50), QRectF(-500, 0, 2000, 1000));
    EXPECT_TRUE(fitPicture(1000, 1000, 0, 0).isNull());
}

TEST(PictureFit, CentringRoundsHalvesToEvenThenDropsTheRemainder)
{
    // Room of 1 (odd): 1 \ 2 = 0.
    EXPECT_EQ(fitPicture(101, 100, 100, 100).left(), 0);
    // Room of 3: 3 \ 2 = 1; of -3 (too wide): -1, toward zero.
    EXPECT_EQ(fitPicture(103, 100, 100, 100).left(), 1);
    EXPECT_EQ(fitPicture(100, 100, 103, 100).left(), -1);
}

TEST(PanelPlacement, EachPanelHasItsOwnRule)
{
    PanelGeometry g;
    g.editorLeft = 500;
    g.editorTop = 400;
    g.editorWidth = 8200;
    g.titleHeight = 300;
    g.panelWidth = 4725;
    g.screenWidth = 28800;
    g.mainInnerWidth = 20000;

    const PanelPlacement alarm = placeBeside(PanelKind::AlarmLimits, g);
    EXPECT_EQ(alarm.editorLeft, 10000 - 4100 - 2362.5);
    EXPECT_EQ(alarm.panelTopLeft, QPointF(alarm.editorLeft + 8200, 400));

    const PanelPlacement route = placeBeside(PanelKind::RouteSettings, g);
    EXPECT_EQ(route.editorLeft, 14400 - (4725 + 8200) / 2.0);
    EXPECT_EQ(route.panelTopLeft, QPointF(route.editorLeft + 8200 + 300, 700));

    const PanelPlacement values = placeBeside(PanelKind::ManualEntrySettings, g);
    EXPECT_EQ(values.editorLeft, route.editorLeft);
    EXPECT_EQ(values.panelTopLeft, QPointF(values.editorLeft + 8200 + 600, 1000));
}
