// The decisions of the document editor's face: modes, window place, layout, tool states,
// placeholders of each design, the steps through the note days and the caption that fits.
#include "documents/notepad_bar.h"
#include "documents/notepad_modes.h"
#include "documents/notepad_state.h"
#include "platform/system/settings.h"
#include "platform/windows/twips.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>

using namespace Notepad;

// ModeWord maps modes to words, with 3 and 7 sharing one and 8 getting an empty one. ReadPlace
// falls back to 200, 7900 and 5600 when nothing is saved, and SavePlace writes each field under
// Tavrel/Position with the word as its prefix.
TEST(NotepadModes, WordsAndTheirWindowPlaces)
{
    EXPECT_EQ(ModeWord(0), "NotePad");
    EXPECT_EQ(ModeWord(2), "Description");
    EXPECT_EQ(ModeWord(3), ModeWord(7));
    EXPECT_EQ(ModeWord(4), "TemplateDescription");
    EXPECT_EQ(ModeWord(8), "");

    const WindowPlace first = ReadPlace("ReportHeader");
    EXPECT_EQ(first.left, 200);
    EXPECT_EQ(first.width, 7900);
    EXPECT_EQ(first.height, 5600);
    SavePlace("ReportHeader", WindowPlace{300, 400, 9000, 6000});
    EXPECT_EQ(Settings::GetSetting("Tavrel", "Position", "ReportHeaderWidth"), "9000");
    EXPECT_EQ(ReadPlace("ReportHeader").top, 400);
    Settings::SaveSetting("Tavrel", "Position", "ReportHeaderLeft", "left");
    EXPECT_EQ(ReadPlace("ReportHeader").left, 0);   // no number reads as 0
}

// PlaceOnScreen turns a place in twips into pixels and moves a window that crosses an edge back
// inside: left 3000 px with width 600 on a 1280-wide screen becomes 1280 − 600 = 680. A window
// larger than the screen is cut to it, and one below the minimum grows to 420 x 280 where it
// stands.
TEST(NotepadModes, TheWindowPlaceIsKeptOnTheScreenOnEverySide)
{
    const QRect screen(0, 0, 1280, 1024);
    const QSize minimum(420, 280);
    const double tw = Twips::perPixelX(), th = Twips::perPixelY();
    struct Case {
        WindowPlace place;
        QRect shown;
    };
    const Case cases[] = {
        {{200 * tw, 100 * th, 600 * tw, 400 * th}, {200, 100, 600, 400}},
        {{3000 * tw, 100 * th, 600 * tw, 400 * th}, {680, 100, 600, 400}},   // past the right
        {{-500 * tw, -40 * th, 600 * tw, 400 * th}, {0, 0, 600, 400}},       // past left and top
        {{100 * tw, 900 * th, 600 * tw, 400 * th}, {100, 624, 600, 400}},    // past the bottom
        {{0, 0, 5000 * tw, 3000 * th}, {0, 0, 1280, 1024}},                  // larger than it
        {{10 * tw, 10 * th, 50 * tw, 20 * th}, {10, 10, 420, 280}},          // too small to use
    };
    for (const Case &c : cases)
        EXPECT_EQ(PlaceOnScreen(c.place, screen, minimum), c.shown) << c.place.left;
}

TEST(NotepadState, LayoutByModeMachineAndAllNotes)
{
    // Navigation shows in mode 0 but not in modes 2 or 7; without a machine neither box shows, and
    // with a machine and all notes both do.
    EXPECT_TRUE(LayoutFor(0, true, false).navigation);
    EXPECT_FALSE(LayoutFor(2, true, false).navigation);
    EXPECT_FALSE(LayoutFor(7, true, false).navigation);
    EXPECT_FALSE(LayoutFor(0, false, true).notesBox);
    EXPECT_FALSE(LayoutFor(0, false, true).allNotesBox);
    EXPECT_TRUE(LayoutFor(0, true, true).allNotesBox);
    EXPECT_TRUE(LayoutFor(0, true, true).notesBox);
}

TEST(NotepadState, ToolStatesFollowMachineViewNotesAndTheBox)
{
    Facts none;
    none.lastNoteIndex = 0;
    // value(off, true) counts a tool missing from the map as enabled, so each of these must be
    // listed as false to pass. With default Facts, having no machine, only the menus and exit are
    // on.
    QHash<QString, bool> enabled = EnabledTools(none);
    for (const char *on : {"mnuFile", "mnuEdit", "mnuInsert", "mnuFormat", "miFExit"})
        EXPECT_TRUE(enabled.value(on)) << on;
    for (const char *off : {"miFOpen", "miFSaveAs", "miFPrint", "miEPaste", "miFoBold",
                            "miClrRed", "butShowAll", "butBOF", "butEOF"})
        EXPECT_FALSE(enabled.value(off, true)) << off;

    // Note indexes run from 1, the newest, to lastNoteIndex, the oldest: on index 1 the forward
    // steps are off and the steps back are on, and on index 3 Previous is off and Next is on.
    Facts notes;
    notes.hasMachine = true;
    notes.noteIndex = 1;
    notes.lastNoteIndex = 3;
    notes.canUndo = true;
    enabled = EnabledTools(notes);
    EXPECT_TRUE(enabled.value("miEUndo"));
    EXPECT_FALSE(enabled.value("miERedo"));
    EXPECT_FALSE(enabled.value("miECopy"));   // nothing selected
    EXPECT_FALSE(enabled.value("butEOF"));    // on the newest note
    EXPECT_FALSE(enabled.value("butNext"));
    EXPECT_TRUE(enabled.value("butBOF"));
    notes.noteIndex = 3;
    EXPECT_FALSE(EnabledTools(notes).value("butPrev"));
    EXPECT_TRUE(EnabledTools(notes).value("butNext"));

    // Showing all notes turns off the editing, inserting and colour tools, while save as, printing
    // and the show-all toggle stay on.
    notes.showAllNotes = true;
    enabled = EnabledTools(notes);
    for (const char *off : {"miFOpen", "miEUndo", "miIPicture", "miFoColor", "miClrBlue"})
        EXPECT_FALSE(enabled.value(off, true)) << off;
    for (const char *on : {"miFSaveAs", "miFPrint", "miFPrintPreview", "butShowAll"})
        EXPECT_TRUE(enabled.value(on)) << on;

    Facts options;
    // In OptionsDesign mode printing is on but print preview is off.
    options.mode = OptionsDesign;
    options.hasMachine = true;
    EXPECT_FALSE(EnabledTools(options).value("miFPrintPreview"));
    EXPECT_TRUE(EnabledTools(options).value("miFPrint"));

    // A machine without notes: the steps back stay enabled and move nothing.
    Facts empty;
    empty.hasMachine = true;
    empty.noteIndex = 1;
    EXPECT_TRUE(EnabledTools(empty).value("butBOF"));
    EXPECT_FALSE(EnabledTools(empty).value("butEOF"));
}

TEST(NotepadState, EachDesignOffersItsPlaceholders)
{
    // Modes 1, 4, 8 and 9 give placeholder sets, and 9 an empty one; 0 and 12 give no value, which
    // tells a design without placeholders apart from a mode that is no design.
    EXPECT_EQ(PlaceholderToolsOf(4), (QSet<QString>{"butHNote", "butHNDat"}));
    EXPECT_EQ(PlaceholderToolsOf(1), (QSet<QString>{"butHDate", "butHTime", "butHDBas"}));
    EXPECT_EQ(PlaceholderToolsOf(8)->size(), 4);
    EXPECT_TRUE(PlaceholderToolsOf(9)->isEmpty());
    EXPECT_FALSE(PlaceholderToolsOf(0).has_value());
    EXPECT_FALSE(PlaceholderToolsOf(12).has_value());
    EXPECT_EQ(DesignCaptionMessage(4), 184);
    EXPECT_EQ(DesignCaptionMessage(6), 183);
    EXPECT_FALSE(DesignCaptionMessage(11).has_value());
}

TEST(NotepadState, StepsThroughTheNoteDaysStayWithinThem)
{
    // Counting from 1, the newest, to the count, the oldest: First goes to the count, Last to 1,
    // Previous up by one and Next down by one. A step past either end, or any step with no notes,
    // gives no value.
    EXPECT_EQ(StepNoteIndex(Step::First, 1, 3), 3);
    EXPECT_EQ(StepNoteIndex(Step::Previous, 1, 3), 2);
    EXPECT_EQ(StepNoteIndex(Step::Next, 2, 3), 1);
    EXPECT_EQ(StepNoteIndex(Step::Last, 3, 3), 1);
    EXPECT_FALSE(StepNoteIndex(Step::Next, 1, 3).has_value());
    EXPECT_FALSE(StepNoteIndex(Step::Previous, 3, 3).has_value());
    EXPECT_FALSE(StepNoteIndex(Step::First, 1, 0).has_value());   // no notes, no step
}

TEST(NotepadState, TheCaptionFallsBackToShorterFormsInANarrowWindow)
{
    // Width is counted in characters. The full form, 37 characters, fits in 100, and the
    // plant\machine form of 20 fits in 30. In 10 the plant becomes ..., giving 13 characters even
    // though that still does not fit. Empty names keep their separators.
    const auto width = [](const QString &text) { return int(text.size()); };
    const QString full = "Notepad editor - Main plant\\Feed pump";
    EXPECT_EQ(NotesCaption("Notepad editor", "Main plant", "Feed pump", 100, width), full);
    EXPECT_EQ(NotesCaption("Notepad editor", "Main plant", "Feed pump", 30, width),
              "Main plant\\Feed pump");
    EXPECT_EQ(NotesCaption("Notepad editor", "Main plant", "Feed pump", 10, width),
              "...\\Feed pump");
    EXPECT_EQ(NotesCaption("Notepad editor", "", "", 100, width), "Notepad editor - \\");
}

TEST(NotepadBar, ThePaletteHoldsItsColoursWithGreyAsGrey)
{
    // The palette has 17 entries, and grey 50, grey 25, automatic and yellow give the colours
    // shown; a tool that is no colour gives no value. FontSizes holds 16 strings, the first padded
    // to " 8".
    EXPECT_EQ(Palette().size(), 17);
    EXPECT_EQ(PaletteColourOf("miClrGray50"), QColor(128, 128, 128));
    EXPECT_EQ(PaletteColourOf("miClrGray25"), QColor(224, 224, 224));
    EXPECT_EQ(PaletteColourOf("miClrAutomatic"), QColor(0, 0, 0));
    EXPECT_EQ(PaletteColourOf("miClrYellow"), QColor(255, 255, 128));
    EXPECT_FALSE(PaletteColourOf("miFoBold").has_value());
    EXPECT_EQ(FontSizes().first(), " 8");
    EXPECT_EQ(FontSizes().size(), 16);
}
