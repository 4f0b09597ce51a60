// The colour dialog of the manual-entry trend windows, opened from a window's trend menu and
// used with the mouse: a swatch recolours every open window, Save stores the first window's
// colours for new windows, Set default puts the built-in colours back without storing them.
#include "manualentry/forms/frmSelColorMETrend.h"
#include "me_trend_windows.h"
#include "platform/system/settings.h"
#include "platform/vb/vb_color.h"
#include "platform/views/picture_box.h"
#include "trends/forms/colour_dialog_use.h"
#include "trends/forms/frmSelColorTrend.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

using namespace ColourDialogUse;

// Reads a stored colour from the METrend section of the settings; "(none)" comes back when the key
// has never been saved, which lets a test tell "nothing stored" apart from any colour.
QString storedColour(const char *key)
{
    return Settings::GetSetting(QStringLiteral("Tavrel"), QStringLiteral("METrend"), QString::fromLatin1(key),
                                QStringLiteral("(none)"));
}

// The dialog is looked up in the forms registry rather than kept, so it yields null once the
// dialog has been destroyed or was never opened.
frmSelColorMETrend *loadedDialog()
{
    return Forms::firstLoaded<frmSelColorMETrend>(QStringLiteral("frmSelColorMETrend"));
}

class METrendColourDialogTest : public METrendInMainWindow {
protected:
    // The dialog is deleted before the base class closes the trend windows and the database;
    // deleting a null pointer does nothing when no test opened it.
    void TearDown() override
    {
        delete loadedDialog();
        METrendInMainWindow::TearDown();
    }

    // The trend menu opened by a right click on the window's plot, and its colour entry.
    frmSelColorMETrend *openFromMenu(frmMETrend *window)
    {
        // The right click on the plot is what opens the trend menu, which openedPopup then finds.
        QTest::mouseClick(window->pictureWidget(), Qt::RightButton);
        QAction *colour = main->ABar2View().action(QStringLiteral("butTColor"));
        EXPECT_TRUE(WindowClicks::clickPopupEntry(WindowClicks::openedPopup(), colour));
        UserEvents::settle();
        frmSelColorMETrend *dialog = loadedDialog();
        // A menu that failed to open leaves no dialog, so null is returned for the caller's ASSERT
        // instead of waiting on it here.
        if (dialog) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        }
        return dialog;
    }
};

TEST_F(METrendColourDialogTest, TheTrendMenuOpensOneDialogOnTheCursorColour)
{
    frmMETrend *window = openTrend(gauge);
    // Choosing the entry twice checks that a second choice reuses the open dialog rather than
    // adding another.
    for (int time = 0; time < 2; ++time)
        openFromMenu(window);
    EXPECT_EQ(Forms::byName(QStringLiteral("frmSelColorMETrend")).size(), 1);
    // The trend windows of measurements have a dialog of their own, which stays closed.
    EXPECT_FALSE(Forms::firstLoaded<frmSelColorTrend>(QStringLiteral("frmSelColorTrend")));
    frmSelColorMETrend *dialog = loadedDialog();
    ASSERT_TRUE(dialog);
    // The dialog belongs to the main window, not to the trend window it was opened from.
    EXPECT_EQ(dialog->parentWidget(), main.get());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Color settings"));
    QStringList elements;
    for (int row = 0; row < dialog->list()->count(); ++row)
        elements << dialog->list()->item(row)->text();
    EXPECT_EQ(elements, QStringList({"Main cursor", "Axis background", "Axis foreground", "Trend grid",
                                     "Trend overall line", "Trend background"}));
    EXPECT_FALSE(dialog->saveButton()->isEnabled());
    // Each element frames the window's colour: dark green, white, black, light grey, blue.
    struct Case {
        int row, swatch;
    };
    // Clicking each element's row must frame the swatch of that element's current colour, for
    // example row 3, the grid, frames swatch 16.
    for (const Case c : {Case{0, 36}, Case{1, 0}, Case{2, 40}, Case{3, 16}, Case{4, 22}, Case{5, 0}}) {
        clickRow(dialog, c.row);
        EXPECT_EQ(framedSwatch(dialog), c.swatch) << "element " << c.row;
    }
}

TEST_F(METrendColourDialogTest, ASwatchRecoloursEveryWindowAndSaveStoresTheFirstOnes)
{
    frmMETrend *first = openTrend(gauge);
    frmMETrend *second = openTrend(gauge);
    frmSelColorMETrend *dialog = openFromMenu(second);
    ASSERT_TRUE(dialog);
    // Green has the same number in either byte order, since it sits in the middle byte.
    const quint32 green = 0x00FF00;
    clickRow(dialog, 4);   // the value line
    clickSwatch(dialog, 20);
    EXPECT_EQ(framedSwatch(dialog), 20);
    for (frmMETrend *window : {first, second}) {
        EXPECT_EQ(window->ColorTrendRMS(), green);
        EXPECT_GT(pixelsOfColour(window->screenPicture().Image(), green), 0);   // drawn again
        EXPECT_EQ(window->ColorTrendBack(), 0xFFFFFFu);
    }
    EXPECT_TRUE(dialog->saveButton()->isEnabled());
    // Clicking a swatch applies the colour to the windows but does not write it to the settings.
    EXPECT_EQ(storedColour("ColorTrendRMS"), QStringLiteral("(none)"));   // nothing stored yet

    // The cursor line takes its colour at once.
    clickRow(dialog, 0);
    clickSwatch(dialog, 17);   // red
    // Red is expected as 0x0000FF while the cursor's style sheet shows #ff0000, so the stored
    // number keeps red in its low byte.
    EXPECT_EQ(second->ColorCursor(), 0x0000FFu);
    EXPECT_TRUE(second->cursorLine()->styleSheet().contains(QStringLiteral("#ff0000")));

    ASSERT_TRUE(WindowClicks::click(dialog->saveButton()));
    EXPECT_FALSE(dialog->saveButton()->isEnabled());
    // Each colour is saved as decimal text, for example 0xFFFFFF as 16777215, 0xC0C0C0 as
    // 12632256, 0x00FF00 as 65280 and 0x0000FF as 255.
    const std::pair<const char *, const char *> stored[] = {
        {"ColorAxisBack", "16777215"}, {"ColorAxisFont", "0"},       {"ColorCursor", "255"},
        {"ColorGrid", "12632256"},     {"ColorTrendBack", "16777215"}, {"ColorTrendRMS", "65280"}};
    for (const auto &[key, text] : stored)
        EXPECT_EQ(storedColour(key), QString::fromLatin1(text)) << key;

    // A window opened later starts with them.
    frmMETrend *later = openTrend(gauge);
    EXPECT_EQ(later->ColorTrendRMS(), green);
    EXPECT_EQ(later->ColorCursor(), 0x0000FFu);
    EXPECT_GT(pixelsOfColour(later->screenPicture().Image(), green), 0);
}

TEST_F(METrendColourDialogTest, ASystemColourIsStoredAsTheNegativeNumber)
{
    frmMETrend *window = openTrend(gauge);
    frmSelColorMETrend *dialog = openFromMenu(window);
    ASSERT_TRUE(dialog);
    clickRow(dialog, 1);   // axis background
    clickSwatch(dialog, 53);   // the window background of the desktop
    // A swatch for a system colour gives a value with the high bit set rather than an RGB value.
    EXPECT_EQ(window->ColorAxisBack(), 0x80000005u);
    ASSERT_TRUE(WindowClicks::click(dialog->saveButton()));
    // The high bit makes the saved text negative: 0x80000005 read as a signed 32-bit number is
    // 2147483653 − 4294967296 = −2147483643.
    EXPECT_EQ(storedColour("ColorAxisBack"), QStringLiteral("-2147483643"));
    // A window opened afterwards turns the negative text back into the same unsigned value.
    EXPECT_EQ(openTrend(gauge)->ColorAxisBack(), 0x80000005u);
}

TEST_F(METrendColourDialogTest, SetDefaultRecoloursWithoutStoring)
{
    // The settings are written before the window opens, so the window starts from them.
    Settings::SaveSetting("Tavrel", "METrend", "ColorGrid", "255");
    Settings::SaveSetting("Tavrel", "METrend", "ColorCursor", "12345");   // in no swatch
    frmMETrend *window = openTrend(gauge);
    ASSERT_EQ(window->ColorGrid(), 255u);
    frmSelColorMETrend *dialog = openFromMenu(window);
    ASSERT_TRUE(dialog);
    // 12345 matches no swatch, so the first swatch is framed.
    EXPECT_EQ(framedSwatch(dialog), 0);   // a colour of no swatch frames the first
    ASSERT_TRUE(WindowClicks::click(dialog->setDefaultButton()));
    EXPECT_EQ(window->ColorGrid(), 0xC0C0C0u);
    EXPECT_EQ(window->ColorCursor(), 0x8000u);
    EXPECT_EQ(framedSwatch(dialog), 36);
    // The built-in colours differ from the stored ones, so Save becomes available.
    EXPECT_TRUE(dialog->saveButton()->isEnabled());
    QPointer<frmSelColorMETrend> open(dialog);
    ASSERT_TRUE(WindowClicks::click(dialog->exitButton()));
    UserEvents::settle();
    // The dialog is destroyed by a deferred delete, so pending deletions are run before the
    // QPointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(open);
    EXPECT_EQ(window->ColorGrid(), 0xC0C0C0u);   // applied colours stay
    // Set default leaves the stored settings untouched, so a new window still gets 255.
    EXPECT_EQ(storedColour("ColorGrid"), QStringLiteral("255"));
    EXPECT_EQ(openTrend(gauge)->ColorGrid(), 255u);
}

TEST_F(METrendColourDialogTest, WithoutWindowsOnlyTheDialogChanges)
{
    // The dialog is opened directly, with no trend window to read colours from or to recolour.
    frmSelColorMETrend *dialog = frmSelColorMETrend::Open(main.get());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    EXPECT_EQ(framedSwatch(dialog), 40);   // the colour reads as black
    clickSwatch(dialog, 20);
    EXPECT_EQ(framedSwatch(dialog), 20);
    EXPECT_TRUE(dialog->saveButton()->isEnabled());
    ASSERT_TRUE(WindowClicks::click(dialog->saveButton()));
    EXPECT_FALSE(dialog->saveButton()->isEnabled());
    // Saving with no window open writes nothing, even for the cursor colour that was just picked.
    EXPECT_EQ(storedColour("ColorCursor"), QStringLiteral("(none)"));
    ASSERT_TRUE(WindowClicks::click(dialog->setDefaultButton()));
    EXPECT_TRUE(dialog->saveButton()->isEnabled());
}

TEST_F(METrendColourDialogTest, TheLastManualEntryTrendClosingClosesIt)
{
    frmMETrend *first = openTrend(gauge);
    frmMETrend *second = openTrend(gauge);
    QPointer<frmSelColorMETrend> dialog(openFromMenu(second));
    ASSERT_TRUE(dialog);
    // The trend window's parent is its child window in the main window, so closing that parent
    // closes the trend.
    second->parentWidget()->close();
    UserEvents::settle();
    // The dialog stays open as long as any manual-entry trend window remains.
    ASSERT_TRUE(dialog);
    first->parentWidget()->close();
    UserEvents::settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(dialog);
}

} // namespace
