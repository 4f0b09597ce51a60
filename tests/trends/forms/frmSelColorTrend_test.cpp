/*
 * Tests the trend colour dialog against trend windows opened in the main window's child area,
 * driving it by clicking list rows, swatches, buttons and keys, then checking the trend windows'
 * colours, their drawn pixels and the stored settings. The fixture feeds every trend window from
 * one fake source, makes each new one the active child window, and opens the dialog over the main
 * window. Settings are read back with a "(none)" default, so a test can tell a key never written
 * from one that was. TearDown deletes any dialog a test left loaded before the base fixture tears
 * down.
 */
#include "trends/forms/frmSelColorTrend.h"

#include "colour_dialog_use.h"
#include "fake_trend_source.h"
#include "platform/system/settings.h"
#include "platform/vb/vb_color.h"
#include "platform/views/picture_box.h"
#include "platform/windows/command_bar.h"
#include "platform/windows/forms/qt_command_bar.h"
#include "platform/windows/forms_registry.h"
#include "shared/globals.h"
#include "shell/forms/frmMain.h"
#include "shell/forms/main_commands.h"
#include "support/scripted_prompter.h"
#include "support/window_clicks.h"
#include "trends_in_main_window.h"
#include "trends/forms/frmTrend.h"

#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using namespace ColourDialogUse;

const QString App = QStringLiteral("Tavrel");
const QString Section = QStringLiteral("Trend");

QString stored(const char *key)
{
    // The "(none)" default comes back only when the key is absent, which is how tests assert that
    // nothing was stored.
    return Settings::GetSetting(App, Section, QString::fromLatin1(key), QStringLiteral("(none)"));
}

// A turn of the event loop that also deletes the windows that closed.
void settleAndDelete()
{
    UserEvents::settle();
    // Windows closed with deferred deletion are only freed once their DeferredDelete events run,
    // so these are sent explicitly; only then do QPointer checks read null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The colour dialog over trend windows in the main window's child area.
class TrendColourDialog : public TrendsInMainWindow<> {
protected:
    // Shared, so every trend window opened in one test reads the same source.
    std::shared_ptr<FakeTrendSource> source = std::make_shared<FakeTrendSource>();

    void SetUp() override
    {
        TrendsInMainWindow::SetUp();
        // The source gets its overall values before any trend window opens.
        source->addOverall({1, 2, 3});
    }

    void TearDown() override
    {
        // A dialog still open is deleted here, before the base fixture tears down the main window
        // that parents it.
        if (auto *dialog = Forms::firstLoaded<frmSelColorTrend>(QStringLiteral("frmSelColorTrend")))
            delete dialog;
        TrendsInMainWindow::TearDown();
        UserEvents::settle();
    }

    // A trend window that becomes the active child window, as the colour command wants.
    frmTrend *openTrend()
    {
        frmTrend *trend = TrendsInMainWindow::openTrend(source);
        // The trend's parent widget is its QMdiSubWindow; the colour command acts only when a
        // trend window is the active child, as the last test shows.
        window->MDIClient()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(trend->parentWidget()));
        return trend;
    }

    frmSelColorTrend *openDialog()
    {
        frmSelColorTrend *dialog = frmSelColorTrend::Open(window.get());
        // EXPECT rather than ASSERT because the helper must return a value; waiting for exposure
        // lets later clicks reach the dialog.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        return dialog;
    }

    // Dereferenced unchecked, so the named tool must exist on the bar.
    CommandTool &tool(const char *name) { return *window->ABar2().tool(QString::fromLatin1(name)); }
};

TEST_F(TrendColourDialog, FrameShowsTheColourOfTheSelectedElement)
{
    openTrend();
    frmSelColorTrend *dialog = openDialog();
    EXPECT_EQ(dialog->list()->count(), TrendColours::ElementCount);
    EXPECT_EQ(dialog->list()->item(4)->text(), QStringLiteral("Trend overall line"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Color settings"));
    // Save stays disabled until a colour changes.
    EXPECT_FALSE(dialog->saveButton()->isEnabled());
    // Loading shows the main cursor, blue with the factory colours.
    EXPECT_EQ(framedSwatch(dialog), 22);
    struct Case { int row; int swatch; };
    // Each row click moves the frame to the swatch matching that element's current colour.
    for (const Case c : {Case{4, 17}, Case{3, 24}, Case{2, 40}, Case{0, 22}}) {
        clickRow(dialog, c.row);
        EXPECT_EQ(framedSwatch(dialog), c.swatch) << "element " << c.row;
    }
}

TEST_F(TrendColourDialog, WithoutTrendWindowsOnlyTheDialogChanges)
{
    // No trend window is open in this test.
    frmSelColorTrend *dialog = openDialog();
    // The colour reads as black.
    EXPECT_EQ(framedSwatch(dialog), 40);
    clickSwatch(dialog, 20);
    EXPECT_EQ(framedSwatch(dialog), 20);
    EXPECT_TRUE(dialog->saveButton()->isEnabled());
    WindowClicks::click(dialog->saveButton());
    EXPECT_FALSE(dialog->saveButton()->isEnabled());
    // With no trend window there are no colours to take, so Save writes no key.
    EXPECT_EQ(stored("ColorCursor"), QStringLiteral("(none)"));
}

TEST_F(TrendColourDialog, ASwatchRecoloursEveryOpenTrendWindow)
{
    frmTrend *first = openTrend();
    frmTrend *second = openTrend();
    frmSelColorTrend *dialog = openDialog();
    const quint32 green = 0x00FF00;
    // Asserting green is absent first makes the later pixel count prove that the windows were
    // redrawn.
    ASSERT_EQ(pixelsOfColour(first->screenPicture().Image(), green), 0);
    clickRow(dialog, 6);   // trend background
    clickSwatch(dialog, 20);
    EXPECT_EQ(framedSwatch(dialog), 20);
    for (frmTrend *trend : {first, second}) {
        EXPECT_EQ(trend->ColorTrendBack(), green);
        // Drawn again in the new colour.
        EXPECT_GT(pixelsOfColour(trend->screenPicture().Image(), green), 0);
        // The other colours stay.
        EXPECT_EQ(trend->ColorAxisBack(), 0xFFFFFFu);
    }
    EXPECT_TRUE(dialog->saveButton()->isEnabled());
}

TEST_F(TrendColourDialog, TheSwatchClickedLastAppliesAgain)
{
    // A member-function pointer lets each case pick which of the trend's colours to check.
    struct Case { const char *what; int firstRow; int firstSwatch; int row; int swatch; quint32 (frmTrend::*colour)() const; quint32 expected; };
    const Case cases[] = {
        // Swatch 0 as the first choice: white axis texts.
        {"first click on swatch 0", -1, -1, 2, 0, &frmTrend::ColorAxisFont, 0xFFFFFF},
        // The swatch clicked for one element, clicked again for another.
        {"same swatch, next element", 4, 17, 5, 17, &frmTrend::ColorTrendBC, 0x0000FF},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        frmTrend *trend = openTrend();
        frmSelColorTrend *dialog = openDialog();
        // A firstRow of -1 skips the earlier click, so the case's swatch is the first one clicked.
        if (c.firstRow >= 0) {
            clickRow(dialog, c.firstRow);
            clickSwatch(dialog, c.firstSwatch);
        }
        clickRow(dialog, c.row);
        clickSwatch(dialog, c.swatch);
        EXPECT_EQ((trend->*c.colour)(), c.expected);
        // The dialog and all child windows go before the next case, so each case starts with one
        // fresh trend window and no open dialog.
        delete dialog;
        window->MDIClient()->closeAllSubWindows();
        UserEvents::settle();
    }
}

TEST_F(TrendColourDialog, SaveStoresTheColoursNewWindowsStartWith)
{
    frmTrend *first = openTrend();
    // This value has the top bit set; read as signed 32-bit it is 2^31 + 2 - 2^32 = -2147483646,
    // the stored string checked below.
    const quint32 activeTitle = 0x80000002;
    ASSERT_EQ(pixelsOfColour(first->screenPicture().Image(), activeTitle), 0);
    frmSelColorTrend *dialog = openDialog();
    clickRow(dialog, 1);   // axis background
    clickSwatch(dialog, 52);   // the active title bar's system colour
    EXPECT_EQ(first->ColorAxisBack(), activeTitle);
    WindowClicks::click(dialog->saveButton());
    EXPECT_FALSE(dialog->saveButton()->isEnabled());
    // A system colour is stored as the negative signed value.
    EXPECT_EQ(stored("ColorAxisBack"), QStringLiteral("-2147483646"));
    // The other elements keep the first window's colours, stored as decimal, e.g. ColorCursor
    // 0xFF0000 = 16711680.
    EXPECT_EQ(stored("ColorAxisFont"), QStringLiteral("0"));
    EXPECT_EQ(stored("ColorCursor"), QStringLiteral("16711680"));
    EXPECT_EQ(stored("ColorGrid"), QStringLiteral("8421504"));
    EXPECT_EQ(stored("ColorTrendBack"), QStringLiteral("16777215"));
    EXPECT_EQ(stored("ColorTrendBC"), QStringLiteral("32768"));
    EXPECT_EQ(stored("ColorTrendRMS"), QStringLiteral("255"));
    // A window opened after Save starts from the stored colours.
    frmTrend *later = openTrend();
    EXPECT_EQ(later->ColorAxisBack(), activeTitle);
    // Drawn in the desktop's colour of that use.
    EXPECT_GT(pixelsOfColour(later->screenPicture().Image(), activeTitle), 0);
}

TEST_F(TrendColourDialog, AWindowClosedDuringTheClickIsLeftAlone)
{
    frmTrend *first = openTrend();
    QPointer<frmTrend> second = openTrend();
    frmSelColorTrend *dialog = openDialog();
    clickRow(dialog, 6);
    // The second window closes while the click yields before the first window.
    QTimer::singleShot(0, second, [second] { second->parentWidget()->close(); });
    clickSwatch(dialog, 20);
    EXPECT_EQ(first->ColorTrendBack(), 0x00FF00u);
    // The second window may already be deleted, leaving the QPointer null.
    if (second) {
        EXPECT_EQ(second->ColorTrendBack(), 0xFFFFFFu);
    }
    EXPECT_TRUE(dialog->saveButton()->isEnabled());
}

TEST_F(TrendColourDialog, SaveStoresTheFirstWindowsColours)
{
    frmTrend *first = openTrend();
    frmSelColorTrend *dialog = openDialog();
    clickRow(dialog, 4);
    clickSwatch(dialog, 36);
    // Opened after the unsaved change: it starts with the stored (factory) colours.
    frmTrend *second = openTrend();
    // A window opened after the click keeps the stored factory colour; only windows open at the
    // time of the click are recoloured.
    EXPECT_EQ(second->ColorTrendRMS(), 0x0000FFu);
    WindowClicks::click(dialog->saveButton());
    // Save takes its colours from the first window; 0x008000 is 32768 in decimal.
    EXPECT_EQ(first->ColorTrendRMS(), 0x008000u);
    EXPECT_EQ(stored("ColorTrendRMS"), QStringLiteral("32768"));
}

TEST_F(TrendColourDialog, SetDefaultAppliesFactoryColoursWithoutStoringThem)
{
    // Stored values that differ from the factory ones, so the test can show that Set default does
    // not overwrite them.
    Settings::SaveSetting(App, Section, QStringLiteral("ColorGrid"), QStringLiteral("255"));
    Settings::SaveSetting(App, Section, QStringLiteral("ColorCursor"), QStringLiteral("65280"));
    frmTrend *trend = openTrend();
    ASSERT_EQ(trend->ColorGrid(), 0x0000FFu);
    frmSelColorTrend *dialog = openDialog();
    EXPECT_EQ(framedSwatch(dialog), 20);   // the stored green cursor
    WindowClicks::click(dialog->setDefaultButton());
    EXPECT_EQ(trend->ColorGrid(), 0x808080u);
    EXPECT_EQ(trend->ColorCursor(), 0xFF0000u);
    EXPECT_EQ(framedSwatch(dialog), 22);
    EXPECT_TRUE(dialog->saveButton()->isEnabled());
    QPointer<frmSelColorTrend> open(dialog);
    WindowClicks::click(dialog->exitButton());
    settleAndDelete();
    EXPECT_FALSE(open);
    // After Exit the store is unchanged: ColorGrid is still 255 and ColorTrendRMS was never
    // written.
    EXPECT_EQ(stored("ColorGrid"), QStringLiteral("255"));
    EXPECT_EQ(stored("ColorTrendRMS"), QStringLiteral("(none)"));
    // 255 is 0x0000FF, so a new window still reads the stored grid colour, not the factory one
    // shown after Set default.
    EXPECT_EQ(openTrend()->ColorGrid(), 0x0000FFu);
}

TEST_F(TrendColourDialog, AColourOfNoSwatchFramesTheFirstSwatch)
{
    // 12345 matches none of the swatches.
    Settings::SaveSetting(App, Section, QStringLiteral("ColorCursor"), QStringLiteral("12345"));
    frmTrend *trend = openTrend();
    frmSelColorTrend *dialog = openDialog();
    EXPECT_EQ(framedSwatch(dialog), 0);
    // Moving to another row and back only reframes; the cursor keeps 12345, so selecting a row
    // applies no swatch colour.
    clickRow(dialog, 3);
    clickRow(dialog, 0);
    EXPECT_EQ(trend->ColorCursor(), 12345u);
}

TEST_F(TrendColourDialog, EnterEscapeAndExitCloseIt)
{
    openTrend();
    struct Case { const char *how; std::function<void(frmSelColorTrend *)> close; };
    const Case cases[] = {
        {"Exit", [](frmSelColorTrend *d) { WindowClicks::click(d->exitButton()); }},
        {"Escape", [](frmSelColorTrend *d) { QTest::keyClick(d->list(), Qt::Key_Escape); }},
        {"Enter", [](frmSelColorTrend *d) { QTest::keyClick(d->list(), Qt::Key_Return); }},
    };
    for (const Case &c : cases) {
        QPointer<frmSelColorTrend> dialog(openDialog());
        // Focus on the list so the key clicks below reach the dialog.
        dialog->list()->setFocus();
        c.close(dialog);
        settleAndDelete();
        EXPECT_FALSE(dialog) << c.how;
        // Closing also removes the dialog from the forms registry.
        EXPECT_FALSE(Forms::firstLoaded<frmSelColorTrend>(QStringLiteral("frmSelColorTrend"))) << c.how;
    }
}

TEST_F(TrendColourDialog, TheLastTrendWindowClosingClosesIt)
{
    frmTrend *first = openTrend();
    frmTrend *second = openTrend();
    QPointer<frmSelColorTrend> dialog(openDialog());
    // With one trend window still open, the dialog stays visible.
    second->parentWidget()->close();
    UserEvents::settle();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    first->parentWidget()->close();
    // Closing the last trend window closes the dialog, which is then freed by the deferred delete.
    settleAndDelete();
    EXPECT_FALSE(dialog);
}

TEST_F(TrendColourDialog, TheColourToolOpensOneDialog)
{
    // The server is marked connected and the bar refreshed before the tool is expected to be
    // usable.
    globals().ServerConnected = true;
    window->refreshCommandBar();
    EXPECT_TRUE(tool("butTColor").usable());
    frmTrend *trend = openTrend();
    UserEvents::settle();
    QAction *colour = window->ABar2View().action(QStringLiteral("butTColor"));
    for (int time = 0; time < 2; ++time) {
        ASSERT_FALSE(trend->markerControls().isEmpty());
        // A right click on the trend's first marker control opens the popup that holds the colour
        // action.
        QTest::mouseClick(trend->markerControls().constFirst(), Qt::RightButton);
        ASSERT_TRUE(WindowClicks::clickPopupEntry(WindowClicks::openedPopup(), colour));
        UserEvents::settle();
        // The second click brings the open dialog forward.
        EXPECT_EQ(Forms::byName(QStringLiteral("frmSelColorTrend")).size(), 1);
    }
    auto *dialog = Forms::firstLoaded<frmSelColorTrend>(QStringLiteral("frmSelColorTrend"));
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    // The dialog is parented to the main window, not to the trend window.
    EXPECT_EQ(dialog->parentWidget(), window.get());
}

TEST_F(TrendColourDialog, TheColourToolDoesNothingForOtherWindows)
{
    // The active child window is no trend window.
    auto *other = new QWidget;
    // Registered under another form name, so the active child is a known form that is not a trend
    // window.
    Forms::add(other, QStringLiteral("frmDatabaseEdit"));
    QMdiSubWindow *sub = window->MDIClient()->addSubWindow(other);
    sub->show();
    window->MDIClient()->setActiveSubWindow(sub);
    // The tool's action, as its entry of the trend menu triggers it.
    window->ABar2View().action(QStringLiteral("butTColor"))->trigger();
    UserEvents::settle();
    // The action returns without opening a dialog.
    EXPECT_FALSE(Forms::firstLoaded<frmSelColorTrend>(QStringLiteral("frmSelColorTrend")));
}

} // namespace
