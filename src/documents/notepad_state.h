// The decisions of the document editor's face, as pure functions that the window applies: its
// layout, the enabled state of each tool, the placeholders a design offers, the steps through
// the note days and the caption that fits.
#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

namespace Notepad {

struct Layout {
    bool navigation = false;   // the note date and the four steps in the status band
    bool notesBox = false;     // the editing box
    bool allNotesBox = false;  // the all-notes document, in front of the editing box
};
Layout LayoutFor(int mode, bool hasMachine, bool showAllNotes);

// What the enabled states depend on.
struct Facts {
    int mode = 0;
    bool hasMachine = false;   // NrMach is not 0
    bool showAllNotes = false;
    int noteIndex = 0;
    int lastNoteIndex = 0;     // the upper bound of the note days
    bool canUndo = false;
    bool canRedo = false;
    bool hasSelection = false;
    bool canPaste = false;
};

// The enabled state of every tool of the editor's bar by name. A tool that stands in a menu
// and a toolbar has one state here: the menu's, which asks the box about undo, redo, paste and
// the selection.
QHash<QString, bool> EnabledTools(const Facts &facts);

// The placeholder tools a design offers, by its number; nullopt for a number that leaves them
// as they are.
std::optional<QSet<QString>> PlaceholderToolsOf(int design);

// The index of the note day shown after a step, or nullopt when the step would leave the days
// 1 to lastIndex (then nothing moves).
enum class Step { First, Previous, Next, Last };
std::optional<int> StepNoteIndex(Step step, int index, int lastIndex);

// The caption of the notes window for a plant and machine: the title, " - ", plant "\" machine
// when it fits the room; else plant "\" machine; else "...\" machine. `width` measures a text
// in the window's font, in the room's units.
QString NotesCaption(const QString &title, const QString &plant, const QString &machine, int room,
                     const std::function<int(const QString &)> &width);

// The caption of a design's window: 183 "Header editor" for headers, 184 "Design body" for the
// two body designs; nullopt for a number that is neither.
std::optional<int> DesignCaptionMessage(int design);

} // namespace Notepad
