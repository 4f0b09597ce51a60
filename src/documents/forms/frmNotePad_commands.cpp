// The document editor's commands: the dispatch of the command bar's clicks and the editing and
// formatting commands on the editing box.
#include "documents/forms/frmNotePad.h"

#include "documents/notepad_bar.h"
#include "platform/windows/command_bar.h"
#include "platform/rtf/forms/rich_text_box.h"
#include "platform/windows/prompter.h"
#include "platform/vb/vb_numbers.h"
#include "platform/vb/vbformat.h"

#include <QFontDatabase>
#include <QTextCursor>

// Dispatches a tool by name in this order: palette colours, exit, printing, alignment, placeholder
// tools (names starting with butH except butHelp), then the table of plain actions. A name
// matching none of these does nothing. Every path except the early returns ends in RefreshStatus,
// so the tools show the state the command left.
void frmNotePad::abDDWordPad_ToolClick(const QString &name)
{
    // A tool that shows disabled does nothing, however its click arrives.
    if (const CommandTool *tool = bar->tool(name); tool && !tool->usable())
        return;
    if (const std::optional<QColor> colour = Notepad::PaletteColourOf(name)) {
        ApplyToolColor(*colour);
        RefreshStatus();
        return;
    }
    using Action = void (frmNotePad::*)();
    // Built once, on the first click; member-function pointers need no instance, so one table
    // serves every window. The three font tools all open the same font dialog.
    static const QList<std::pair<QString, Action>> actions = {
        {QStringLiteral("butBOF"), &frmNotePad::GotoBOF},
        {QStringLiteral("butEOF"), &frmNotePad::GotoEOF},
        {QStringLiteral("butNext"), &frmNotePad::GotoNext},
        {QStringLiteral("butPrev"), &frmNotePad::GotoPrev},
        {QStringLiteral("butShowAll"), &frmNotePad::toggleAllNotes},
        {QStringLiteral("miFOpen"), &frmNotePad::OpenDocument},
        {QStringLiteral("miFSaveAs"), &frmNotePad::SaveDocumentAs},
        {QStringLiteral("miEUndo"), &frmNotePad::UndoEdit},
        {QStringLiteral("miERedo"), &frmNotePad::RedoEdit},
        {QStringLiteral("miECut"), &frmNotePad::CutSelection},
        {QStringLiteral("miECopy"), &frmNotePad::CopySelection},
        {QStringLiteral("miEPaste"), &frmNotePad::PasteClipboard},
        {QStringLiteral("miEClear"), &frmNotePad::ClearSelection},
        {QStringLiteral("miESelectAll"), &frmNotePad::SelectWholeText},
        {QStringLiteral("miIDate"), &frmNotePad::InsertDate},
        {QStringLiteral("miITime"), &frmNotePad::InsertTime},
        {QStringLiteral("miIPicture"), &frmNotePad::InsertPicture},
        {QStringLiteral("miFoFont"), &frmNotePad::ChooseSelectionFont},
        {QStringLiteral("miFoFontName"), &frmNotePad::ChooseSelectionFont},
        {QStringLiteral("miFoFontSize"), &frmNotePad::ChooseSelectionFont},
        {QStringLiteral("miFoBold"), &frmNotePad::ToggleBold},
        {QStringLiteral("miFoItalic"), &frmNotePad::ToggleItalic},
        {QStringLiteral("miFoUnderline"), &frmNotePad::ToggleUnderline},
        {QStringLiteral("miFoBullets"), &frmNotePad::ToggleBullets},
    };
    // Returns without RefreshStatus, because an accepted close unloads the window.
    if (name == QLatin1String("miFExit")) {
        close();   // closing stores the content of the mode
        return;
    }
    if (name == QLatin1String("miFPrint") || name == QLatin1String("miFPrintPreview")) {
        PrintDocument(name == QLatin1String("miFPrintPreview"));
    } else if (name == QLatin1String("miFoLeft") || name == QLatin1String("miFoCenter")
               || name == QLatin1String("miFoRight")) {
        // Alignment codes follow SetParagraphAlignment's switch: left 0, centre 1, right 2.
        SetParagraphAlignment(name == QLatin1String("miFoLeft") ? 0
                              : name == QLatin1String("miFoCenter") ? 1
                                                                     : 2);
    } else if (name.startsWith(QLatin1String("butH")) && name != QLatin1String("butHelp")) {
        insertPlaceholder(name);
    } else {
        // Linear search over the two dozen entries; the first match runs and ends the search.
        for (const auto &[tool, action] : actions)
            if (tool == name) {
                (this->*action)();
                break;
            }
    }
    RefreshStatus();
}

// Applies the combo's caption to the selection's character format. It is ignored while FormLoading
// is set, which covers the filling of the font lists in Form_Load.
void frmNotePad::abDDWordPad_ComboChange(const QString &toolName)
{
    if (FormLoading)
        return;
    const QString text = bar->tool(toolName)->caption();
    QTextCharFormat format;
    if (toolName == QLatin1String("miFoFontName")) {
        if (text.trimmed().isEmpty())
            return;
        format.setFontFamilies(QStringList{text.trimmed()});
    } else if (toolName == QLatin1String("miFoFontSize")) {
        // A size of 0.5 or 2000, or a caption that reads as 0, leaves the selection unchanged.
        const double points = VB::val(text);
        if (points < 1 || points > 1638)
            return;   // no usable size: the selection stays as it is
        format.setFontPointSize(points);
    } else {
        return;
    }
    // Only the property set on format is merged, so the selection's other formatting stays as it
    // was.
    rtfBoxNotes->mergeSelectionFormat(format);
    rtfBoxNotes->setFocus();
    RefreshStatus();
}

// Only leaving the editing view stores the note; the all-notes view is read-only, so returning
// from it has nothing to store.
void frmNotePad::toggleAllNotes()
{
    // An edited note that cannot be stored stays in the editing box, which stays shown.
    if (!ShowAllNotes && !storeNote()) {
        tellStoreRefusal();
        return;
    }
    ShowAllNotes = !ShowAllNotes;
    bar->tool(QStringLiteral("butShowAll"))->setChecked(ShowAllNotes);
    if (ShowAllNotes) {
        RefaceAllNotes(nrMach);
        ShowFormObjects();
        RefreshStatus();
    } else {
        // RefaceNotepad reloads the note for noteDate, which stepping in the all-notes view may
        // have moved.
        RefaceNotepad();
    }
}

void frmNotePad::UndoEdit()
{
    // Each editing command ends by giving the focus back to the editing box, which a click on a
    // tool may have taken.
    rtfBoxNotes->undo();
    rtfBoxNotes->setFocus();
}

void frmNotePad::RedoEdit()
{
    rtfBoxNotes->redo();
    rtfBoxNotes->setFocus();
}

void frmNotePad::CutSelection()
{
    rtfBoxNotes->cut();
    rtfBoxNotes->setFocus();
}

void frmNotePad::CopySelection()
{
    rtfBoxNotes->copy();
    rtfBoxNotes->setFocus();
}

void frmNotePad::PasteClipboard()
{
    rtfBoxNotes->paste();
    rtfBoxNotes->setFocus();
}

void frmNotePad::ClearSelection()
{
    // Replacing the selection with an empty string deletes it; with no selection nothing changes.
    rtfBoxNotes->setSelText(QString());
    rtfBoxNotes->setFocus();
}

void frmNotePad::SelectWholeText()
{
    rtfBoxNotes->setSelStart(0);
    // characterCount counts the final paragraph separator too, so the length reaches past the last
    // visible character and covers the whole text.
    rtfBoxNotes->setSelLength(rtfBoxNotes->document()->characterCount());
    rtfBoxNotes->setFocus();
}

void frmNotePad::InsertDate()
{
    // The spaces on both sides keep the date apart from the neighbouring words; the date replaces
    // any selection.
    rtfBoxNotes->setSelText(QLatin1Char(' ') + VB::formatDate(VB::now(), QStringLiteral("Long Date"))
                            + QLatin1Char(' '));
    rtfBoxNotes->setFocus();
}

void frmNotePad::InsertTime()
{
    rtfBoxNotes->setSelText(QLatin1Char(' ') + VB::formatDate(VB::now(), QStringLiteral("Long Time"))
                            + QLatin1Char(' '));
    rtfBoxNotes->setFocus();
}

void frmNotePad::ChooseSelectionFont()
{
    // A part of the format that has no value falls back to the box's default font, or to off for
    // the style flags.
    const RichText::SelectionFormat now = rtfBoxNotes->selectionFormat();
    QFont preset = rtfBoxNotes->document()->defaultFont();
    if (now.fontName)
        preset.setFamilies(QStringList{*now.fontName});
    if (now.fontSize)
        preset.setPointSizeF(*now.fontSize);
    preset.setBold(now.bold.value_or(false));
    preset.setItalic(now.italic.value_or(false));
    preset.setUnderline(now.underline.value_or(false));
    preset.setStrikeOut(now.strikeOut.value_or(false));
    // A cancelled dialog gives no font, and the selection keeps its format.
    const std::optional<QFont> chosen = prompter().chooseFont(preset);
    if (chosen) {
        QTextCharFormat format;
        format.setFontFamilies(QStringList{chosen->family()});
        format.setFontWeight(chosen->bold() ? QFont::Bold : QFont::Normal);
        format.setFontItalic(chosen->italic());
        format.setFontUnderline(chosen->underline());
        // A pixel-sized font reports a point size of -1, so in that case the selection keeps its
        // size.
        if (chosen->pointSizeF() > 0)
            format.setFontPointSize(chosen->pointSizeF());
        format.setFontStrikeOut(chosen->strikeOut());
        rtfBoxNotes->mergeSelectionFormat(format);
    }
    rtfBoxNotes->setFocus();
}

void frmNotePad::ToggleBold()
{
    QTextCharFormat format;
    // For a selection with mixed or unknown weight, bold == true is false, so the selection turns
    // bold; only a wholly bold selection turns normal. Italic and underline below follow the same
    // rule.
    format.setFontWeight(rtfBoxNotes->selectionFormat().bold == true ? QFont::Normal : QFont::Bold);
    rtfBoxNotes->mergeSelectionFormat(format);
    rtfBoxNotes->setFocus();
}

void frmNotePad::ToggleItalic()
{
    QTextCharFormat format;
    format.setFontItalic(rtfBoxNotes->selectionFormat().italic != true);
    rtfBoxNotes->mergeSelectionFormat(format);
    rtfBoxNotes->setFocus();
}

void frmNotePad::ToggleUnderline()
{
    QTextCharFormat format;
    format.setFontUnderline(rtfBoxNotes->selectionFormat().underline != true);
    rtfBoxNotes->mergeSelectionFormat(format);
    rtfBoxNotes->setFocus();
}

void frmNotePad::ToggleBullets()
{
    // Bullets are switched on unless the whole selection is already bulleted.
    rtfBoxNotes->setSelBullet(!rtfBoxNotes->selectionFormat().bulleted);
    rtfBoxNotes->setFocus();
}

void frmNotePad::ApplyToolColor(const QColor &colour)
{
    QTextCharFormat format;
    format.setForeground(colour);
    rtfBoxNotes->mergeSelectionFormat(format);
    rtfBoxNotes->setFocus();
}

void frmNotePad::SetParagraphAlignment(int code)
{
    // Codes outside 0 to 2 change no alignment, but the focus still returns to the box.
    switch (code) {
    case 0: rtfBoxNotes->setSelAlignment(Qt::AlignLeft); break;
    case 1: rtfBoxNotes->setSelAlignment(Qt::AlignHCenter); break;
    case 2: rtfBoxNotes->setSelAlignment(Qt::AlignRight); break;
    default: break;
    }
    rtfBoxNotes->setFocus();
}

void frmNotePad::FillFontLists()
{
    // Fills the name combo with every family the font database knows, and the size combo with
    // Notepad's list of sizes.
    bar->tool(QStringLiteral("miFoFontName"))->setItems(QFontDatabase::families());
    bar->tool(QStringLiteral("miFoFontSize"))->setItems(Notepad::FontSizes());
}

void frmNotePad::insertPlaceholder(const QString &toolName)
{
    // Each matching entry replaces the selection with its placeholder, trimmed of surrounding
    // spaces; a tool with no entry inserts nothing.
    for (const Notepad::PlaceholderTool &placeholder : Notepad::PlaceholderTools())
        if (toolName == QLatin1String(placeholder.tool))
            rtfBoxNotes->setSelText(QString::fromLatin1(placeholder.placeholder).trimmed());
    rtfBoxNotes->setFocus();
}
