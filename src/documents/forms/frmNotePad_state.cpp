// The document editor's face: its layout, the status band, the states of its tools, the
// placeholder popup of the design modes and the editing box's events.
#include "documents/forms/frmNotePad.h"

#include "documents/notepad_bar.h"
#include "documents/notepad_modes.h"
#include "documents/notepad_state.h"
#include "platform/windows/command_bar.h"
#include "platform/rtf/forms/rich_text_box.h"
#include "platform/vb/vbformat.h"
#include "shared/globals.h"
#include "shared/translation.h"

#include <QLabel>
#include <QTextDocument>

namespace {

using ModShare::TranslateMessage;

// A size as the font-size box shows it: a whole number without decimals.
QString sizeText(double points)
{
    // A whole size drops its decimals: 12.0 shows as "12", while 10.5 stays "10.5".
    return points == std::floor(points) ? QString::number(int(points)) : QString::number(points);
}

} // namespace

void frmNotePad::InitiateTranslate()
{
    // The show-all tool's tip is set after the bar's own translation, so it ends as message 229's
    // text.
    Notepad::TranslateBar(*bar);
    bar->tool(QStringLiteral("butShowAll"))
        ->setTipText(TranslateMessage(QStringLiteral("All history"), 229));
}

void frmNotePad::ShowFormObjects()
{
    // The layout depends on the mode, on whether a machine is set and on show-all, and the five
    // navigation tools are shown or hidden together.
    const Notepad::Layout layout = Notepad::LayoutFor(typeContents, nrMach != 0, ShowAllNotes);
    for (const char *name : {"lblNotesDate", "butEOF", "butNext", "butBOF", "butPrev"})
        bar->tool(QString::fromLatin1(name))->setVisible(layout.navigation);
    // These four bands are made visible in every mode.
    for (const char *name : {"mnuChildDoc", "barColor", "barFormat", "barStandard"})
        bar->band(QString::fromLatin1(name))->setVisible(true);
    // A text that could not be read is not shown as the machine's: the reason stands in its
    // place, and the box takes nothing.
    const bool unreadShown =
        !unread.isEmpty() && (nrMach != 0 || Notepad::IsDesignMode(typeContents));
    // The box is disabled whenever a text was not read, even where the reason is not shown. For
    // example, with no machine in DatedNotes, unreadShown is false, so the box keeps its layout's
    // visibility but stays disabled and lblUnread is hidden.
    rtfBoxNotes->setEnabled(unread.isEmpty());
    rtfBoxNotes->setVisible(layout.notesBox && !unreadShown);
    rtfBoxAll->setVisible(layout.allNotesBox && !unreadShown);   // laid over the editing box
    lblUnread->setVisible(unreadShown);
    setWindowTitle(caption);
}

void frmNotePad::RefreshStatus()
{
    // This comes before the RefreshEnabled check, so an options design always gets machine 1 and
    // always takes the machine branch below.
    if (typeContents == Notepad::OptionsDesign)
        nrMach = 1;   // a design of the options window has no machine behind it
    // While RefreshEnabled is off (PrintDocument clears it while filling a design), nothing on the
    // bar changes, not even the tools' enabled states.
    if (!RefreshEnabled)
        return;
    CommandTool *date = bar->tool(QStringLiteral("lblNotesDate"));
    if (nrMach != 0) {
        // Only the design modes show the paper name; the other modes clear the status caption.
        const PrinterPageRecord &page = globals().PrinterPage;
        bar->tool(QStringLiteral("miStatus"))
            ->setCaption(Notepad::IsDesignMode(typeContents)
                             ? TranslateMessage(QStringLiteral("Paper size"), 182)
                                   + QStringLiteral(" : ") + page.PaperName
                             : QString());
        if (unread.isEmpty()) {
            date->setCaption(VB::formatDate(noteDate, QStringLiteral("Short Date")));
            date->setTipText(VB::formatDate(noteDate, QStringLiteral("Long Date")));
        } else {
            // No day of a note that was not read: neither the one asked for nor the one of the
            // machine shown before.
            date->setCaption(unreadLocked
                                 ? TranslateMessage(QStringLiteral("Not read: the database is locked"),
                                                    10161)
                                 : QStringLiteral("Not read"));
            date->setTipText(unread);
        }
        CommandTool *showAll = bar->tool(QStringLiteral("butShowAll"));
        showAll->setVisible(Notepad::ShowsNavigation(typeContents));
        showAll->setChecked(ShowAllNotes);

        const RichText::SelectionFormat format = rtfBoxNotes->selectionFormat();
        // When the selection gives no single value for a style, that style's tool is shown
        // checked.
        bar->tool(QStringLiteral("miFoBold"))->setChecked(format.bold.value_or(true));
        bar->tool(QStringLiteral("miFoItalic"))->setChecked(format.italic.value_or(true));
        bar->tool(QStringLiteral("miFoUnderline"))->setChecked(format.underline.value_or(true));
        // Left is checked only when none of the centre, right or justify bits is set, so justified
        // text checks none of the three. Without an alignment value, the three keep their previous
        // states.
        if (format.alignment) {
            const Qt::Alignment align = *format.alignment;
            bar->tool(QStringLiteral("miFoLeft"))
                ->setChecked(!(align & (Qt::AlignHCenter | Qt::AlignRight | Qt::AlignJustify)));
            bar->tool(QStringLiteral("miFoCenter"))->setChecked(bool(align & Qt::AlignHCenter));
            bar->tool(QStringLiteral("miFoRight"))->setChecked(bool(align & Qt::AlignRight));
        }
        bar->tool(QStringLiteral("miFoBullets"))->setChecked(format.bulleted);
        bar->tool(QStringLiteral("miFoFontName"))->setCaption(format.fontName.value_or(QString()));
        // A selection with no single size leaves the size caption empty.
        bar->tool(QStringLiteral("miFoFontSize"))
            ->setCaption(format.fontSize ? sizeText(*format.fontSize) : QString());
    } else {
        // Without a machine only the date caption changes; the other captions and checks keep
        // their last values.
        date->setCaption(TranslateMessage(QStringLiteral("No data"), 161));
    }
    EnableButtonsActiveBar();
}

void frmNotePad::EnableButtonsActiveBar()
{
    // The tools' enabled states come from these facts alone. With no note dates, lastNoteIndex is
    // -1.
    Notepad::Facts facts;
    facts.mode = typeContents;
    // Nothing edits, stores or steps through a text that was not read.
    facts.hasMachine = nrMach != 0 && unread.isEmpty();
    facts.showAllNotes = ShowAllNotes;
    facts.noteIndex = NoteIndex;
    facts.lastNoteIndex = int(NoteDates.size()) - 1;
    facts.canUndo = rtfBoxNotes->document()->isUndoAvailable();
    facts.canRedo = rtfBoxNotes->document()->isRedoAvailable();
    facts.hasSelection = rtfBoxNotes->textCursor().hasSelection();
    facts.canPaste = rtfBoxNotes->canPasteClipboard();
    const QHash<QString, bool> enabled = Notepad::EnabledTools(facts);
    // Tools named in the hash but missing from the bar are skipped.
    for (auto it = enabled.constBegin(); it != enabled.constEnd(); ++it)
        if (CommandTool *tool = bar->tool(it.key()))
            tool->setEnabled(it.value());
}

void frmNotePad::DisableHeaderPopup()
{
    // A header with a placeholder set enables only the tools it offers. Without one, each tool
    // keeps its enabled state, and every placeholder tool is then made visible.
    if (const std::optional<QSet<QString>> offered = Notepad::PlaceholderToolsOf(nrHeader))
        for (const Notepad::PlaceholderTool &placeholder : Notepad::PlaceholderTools())
            bar->tool(QString::fromLatin1(placeholder.tool))
                ->setEnabled(offered->contains(QString::fromLatin1(placeholder.tool)));
    for (const Notepad::PlaceholderTool &placeholder : Notepad::PlaceholderTools())
        bar->tool(QString::fromLatin1(placeholder.tool))->setVisible(true);
}

// The flag is only set here, never cleared.
void frmNotePad::rtfBoxNotes_Change() { ContentChanged = true; }

// Every move of the selection rebuilds the whole status, tool states included.
void frmNotePad::rtfBoxNotes_SelChange() { RefreshStatus(); }

void frmNotePad::rtfBoxNotes_MouseDown(Qt::MouseButton button, const QPoint &globalPos)
{
    // Only the right button opens a popup, and modes outside these cases open none.
    if (button != Qt::RightButton)
        return;
    switch (typeContents) {
    case Notepad::DatedNotes:
    case Notepad::AllNotes:
    case Notepad::Description:
    case Notepad::TemplateDescription: bar->ShowPopup(QStringLiteral("mnuEdit"), globalPos); break;
    case Notepad::ReportDesign:
    case Notepad::OptionsDesign:
        // The placeholder tools are enabled for the current header before the popup appears.
        DisableHeaderPopup();
        bar->ShowPopup(QStringLiteral("popHeader"), globalPos);
        break;
    default: break;
    }
}
