// What a document editor window edits (its NotePadMode), the word under which it keeps its
// window place, and that place: read, kept on the screen, and stored.
#pragma once

#include <QRect>
#include <QSize>
#include <QString>

namespace Notepad {

// The modes, as the openers set TypeContents: 1, 5 and 6 have words but no opener.
enum Mode : int {
    DatedNotes = 0,
    AllNotes = 1,
    Description = 2,
    ReportDesign = 3,          // a design of a report window, filled with its machine's data
    TemplateDescription = 4,
    PreviewRtf = 5,
    PreviewTable = 6,
    OptionsDesign = 7,         // a design opened from the options window, without a machine
};

// "NotePad", "AllNote", "Description", "ReportHeader", "TemplateDescription",
// "PrintPreviewRTF", "PrintPreviewTABLE", "ReportHeader"; empty for other values.
QString ModeWord(int mode);
bool IsDesignMode(int mode);
// Dated notes step through their days.
bool ShowsNavigation(int mode);

// A window's place in twips, as it is stored.
struct WindowPlace {
    double left = 200;
    double top = 200;
    double width = 7900;
    double height = 5600;
};

// The place stored under a mode word (section "Position", keys word + "Left", "Top", "Width"
// and "Height"); a key missing gives its default, a value that is no number gives 0.
WindowPlace ReadPlace(const QString &modeWord);
void SavePlace(const QString &modeWord, const WindowPlace &place);

// The place in pixels on a screen whose free area is `screen`: at least `minimum` in size and
// no larger than the screen, moved onto the screen on every side.
QRect PlaceOnScreen(const WindowPlace &place, const QRect &screen, const QSize &minimum);

} // namespace Notepad
