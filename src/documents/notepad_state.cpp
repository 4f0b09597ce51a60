/*
 * Turns the editor's state into decisions that the window applies, with no side effects. It
 * decides which parts of the layout show, which tools are enabled, which placeholder tools a
 * design offers, where a step through the note days lands, and which caption fits. Each function
 * reads only its arguments. EnabledTools takes a Facts bundle, and the caption relies on a width
 * measure supplied by the caller.
 */
#include "documents/notepad_state.h"

#include "documents/notepad_modes.h"

namespace Notepad {

Layout LayoutFor(int mode, bool hasMachine, bool showAllNotes)
{
    Layout layout;
    // Navigation depends on the mode alone; both boxes depend only on whether a machine is set.
    layout.navigation = ShowsNavigation(mode);
    layout.notesBox = hasMachine;
    layout.allNotesBox = hasMachine && showAllNotes;
    return layout;
}

// Note index 1 is the newest note and lastNoteIndex the oldest. So the buttons toward the newest
// (butEOF, butNext) are off at index 1, and those toward the oldest (butBOF, butPrev) are off at
// the last index.
QHash<QString, bool> EnabledTools(const Facts &f)
{
    const bool m = f.hasMachine;
    // Editing tools need a machine and the single-note view; in the all-notes view they are all
    // disabled.
    const bool editing = m && !f.showAllNotes;
    QHash<QString, bool> enabled;
    // Each name is inserted into the hash, so a later call for the same name would replace an
    // earlier state.
    const auto set = [&enabled](std::initializer_list<const char *> names, bool state) {
        for (const char *name : names)
            enabled.insert(QString::fromLatin1(name), state);
    };
    set({"mnuFile", "mnuEdit", "mnuInsert", "mnuFormat", "miFExit"}, true);
    set({"miFOpen"}, editing);
    set({"miFSaveAs", "miFPrint"}, m);
    set({"miFPrintPreview"}, m && f.mode != OptionsDesign);
    set({"miEUndo"}, editing && f.canUndo);
    set({"miERedo"}, editing && f.canRedo);
    set({"miECut", "miECopy"}, editing && f.hasSelection);
    set({"miEPaste"}, editing && f.canPaste);
    set({"miEClear", "miESelectAll", "miIDate", "miITime", "miIPicture", "miFoFont",
         "miFoFontName", "miFoFontSize", "miFoBold", "miFoItalic", "miFoUnderline", "miFoColor",
         "miFoLeft", "miFoCenter", "miFoRight", "miFoBullets"},
        editing);
    set({"butEOF", "butNext"}, m && f.noteIndex != 1);
    set({"butBOF", "butPrev"}, m && f.noteIndex != f.lastNoteIndex);
    set({"butShowAll"}, m);
    set({"miClrAutomatic", "miClrBlack", "miClrGray50", "miClrDarkRed", "miClrDarkYellow",
         "miClrGreen", "miClrTeal", "miClrDarkBlue", "miClrViolet", "miClrWhite", "miClrGray25",
         "miClrRed", "miClrYellow", "miClrBrightGreen", "miClrTurquoise", "miClrBlue",
         "miClrPink"},
        editing);
    return enabled;
}

std::optional<QSet<QString>> PlaceholderToolsOf(int design)
{
    // Builds a set of names from Latin-1 literals for each case below.
    const auto tools = [](std::initializer_list<const char *> names) {
        QSet<QString> set;
        for (const char *name : names)
            set.insert(QString::fromLatin1(name));
        return set;
    };
    // Designs 7 and 9 return an empty set and so offer no placeholder tool, which differs from an
    // unknown number, whose nullopt leaves the tools unchanged.
    switch (design) {
    case 1:
    case 6:
    case 10: return tools({"butHDate", "butHTime", "butHDBas"});
    case 2:
        return tools({"butHMPic", "butHNote", "butHMPar", "butHMNam", "butHMDes", "butHNDat",
                      "butHDBas"});
    case 3:
    case 5:
        return tools({"butHDate", "butHTime", "butHMPic", "butHMPar", "butHMNam", "butHMDes",
                      "butHDBas"});
    case 4: return tools({"butHNote", "butHNDat"});
    case 7:
    case 9: return QSet<QString>();
    case 8: return tools({"butHDate", "butHTime", "butHMPic", "butHDBas"});
    default: return std::nullopt;
    }
}

std::optional<int> StepNoteIndex(Step step, int index, int lastIndex)
{
    // Indices run from 1 (newest) to lastIndex (oldest), so Previous adds one and Next subtracts
    // one. With index 3 and lastIndex 3, Previous gives 4, which is out of range, so the result is
    // nullopt.
    int next = index;
    switch (step) {
    case Step::First: next = lastIndex; break;   // the oldest note
    case Step::Previous: next = index + 1; break;
    case Step::Next: next = index - 1; break;
    case Step::Last: next = 1; break;             // the newest note
    }
    // With lastIndex 0 every step yields nullopt, even First (0) and Last (1).
    if (next < 1 || next > lastIndex)
        return std::nullopt;
    return next;
}

QString NotesCaption(const QString &title, const QString &plant, const QString &machine, int room,
                     const std::function<int(const QString &)> &width)
{
    const QString full = title + QStringLiteral(" - ") + plant + QLatin1Char('\\') + machine;
    // The test is strict: a text exactly as wide as the room does not fit.
    if (width(full) < room)
        return full;
    const QString shorter = plant + QLatin1Char('\\') + machine;
    if (width(shorter) < room)
        return shorter;
    // The last form is returned without measuring, so it can still be wider than the room.
    return QStringLiteral("...\\") + machine;
}

std::optional<int> DesignCaptionMessage(int design)
{
    // All header designs share message 183; only the body designs 2 and 4 use 184.
    switch (design) {
    case 1:
    case 3:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10: return 183;
    case 2:
    case 4: return 184;
    default: return std::nullopt;
    }
}

} // namespace Notepad
