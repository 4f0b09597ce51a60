/*
 * Describes the command bar of the notes window as static tables, and builds and translates the
 * bar from them. BuildBar walks the bands in their stored order, creating a tool the first time
 * its name appears and reusing it by name in later bands. It then fills the colour popup from the
 * palette, gives the placeholder tools their bracketed captions, and sets up the status label and
 * the font-size box. TranslateBar works on the tools BuildBar made: it finds them by name, passes
 * over any not there, and replaces captions and tips with texts from TranslateMessage. Each table
 * is a function-local static made on first use.
 */
#include "documents/notepad_bar.h"

#include "platform/windows/command_bar.h"
#include "shared/translation.h"

namespace Notepad {

namespace {

using ModShare::TranslateMessage;

// One tool of a band: a separator has no name.
struct Tool {
    // A null name makes the entry a separator; its other fields are then not read.
    const char *name;
    // Entries that only name a tool leave the kind and texts at these defaults, which matter only
    // when the name has not appeared before.
    ToolKind kind = ToolKind::Command;
    const char *caption = "";
    const char *icon = "";
    // For a SubMenu tool, the name of the band it opens, as "mnuFile" or "barColor".
    const char *popup = "";
};

// Short names for the kinds used in the table rows.
constexpr ToolKind Cmd = ToolKind::Command;
constexpr ToolKind Sub = ToolKind::SubMenu;
constexpr ToolKind Sep = ToolKind::Separator;
constexpr ToolKind Label = ToolKind::Label;
constexpr ToolKind Combo = ToolKind::ComboBox;

// A band and its tools in display order; tools are listed by name so one tool can appear in
// several bands.
struct Band {
    const char *name;
    BandKind kind;
    const char *caption;
    QList<Tool> tools;
};

// The bands in their stored order; a tool's first place names its kind, caption and picture.
const QList<Band> &bands()
{
    // Order matters: a tool's first entry decides its kind, caption and icon, and the menus come
    // before the toolbars, so the toolbars can name their tools alone. The context and colour
    // popups start empty; BuildBar fills the colour one from Palette(). The placeholder tools of
    // popHeader appear nowhere else, so they are made with an empty caption and icon and get their
    // captions later.
    static const QList<Band> layout = {
        {"mnuChildDoc", BandKind::MenuBar, "Main Menu",
         {{"mnuFile", Sub, "File", "", "mnuFile"},
          {"mnuEdit", Sub, "Edit", "", "mnuEdit"},
          {"mnuInsert", Sub, "Insert", "", "mnuInsert"},
          {"mnuFormat", Sub, "Format", "", "mnuFormat"}}},
        {"mnuFile", BandKind::Popup, "File",
         {{"miFOpen", Cmd, "Open...", "document-open"},
          {"miFSaveAs", Cmd, "Save as...", "document-save-as"},
          {nullptr, Sep},
          {"miFPrint", Cmd, "Print...", "document-print"},
          {"miFPrintPreview", Cmd, "Preview", "document-print-preview"},
          {nullptr, Sep},
          {"miFExit", Cmd, "Close and save", "window-close"}}},
        {"mnuEdit", BandKind::Popup, "Edit",
         {{"miEUndo", Cmd, "Undo", "edit-undo"},
          {"miERedo", Cmd, "Redo", "edit-redo"},
          {nullptr, Sep},
          {"miECut", Cmd, "Cut", "edit-cut"},
          {"miECopy", Cmd, "Copy", "edit-copy"},
          {"miEPaste", Cmd, "Paste", "edit-paste"},
          {nullptr, Sep},
          {"miEClear", Cmd, "Clear", "edit-clear"},
          {"miESelectAll", Cmd, "Select all", "edit-select-all"}}},
        {"mnuInsert", BandKind::Popup, "Insert",
         {{"miIDate", Cmd, "Date", "x-office-calendar"},
          {"miITime", Cmd, "Time", "chronometer"},
          {nullptr, Sep},
          {"miIPicture", Cmd, "Picture", "insert-image"}}},
        {"mnuFormat", BandKind::Popup, "Format",
         {{"miFoFont", Cmd, "Font...", "preferences-desktop-font"},
          {nullptr, Sep},
          {"miFoBold", Cmd, "Bold", "format-text-bold"},
          {"miFoItalic", Cmd, "Italic", "format-text-italic"},
          {"miFoUnderline", Cmd, "Underline", "format-text-underline"},
          {nullptr, Sep},
          {"miFoColor", Sub, "Color", "format-text-color", "barColor"},
          {nullptr, Sep},
          {"miFoLeft", Cmd, "Left", "format-justify-left"},
          {"miFoCenter", Cmd, "Center", "format-justify-center"},
          {"miFoRight", Cmd, "Right", "format-justify-right"},
          {nullptr, Sep},
          {"miFoBullets", Cmd, "Bullets", "format-list-unordered"}}},
        {"barStandard", BandKind::ToolBar, "Standard",
         {{"miFOpen"}, {"miFSaveAs"}, {nullptr, Sep}, {"miFPrint"}, {"miFPrintPreview"},
          {nullptr, Sep}, {"miEUndo"}, {"miERedo"}, {nullptr, Sep}, {"miECut"}, {"miECopy"},
          {"miEPaste"}, {nullptr, Sep}, {"miIDate"}, {"miITime"}, {"miIPicture"}}},
        {"barFormat", BandKind::ToolBar, "Format",
         {{"miFoFontName", Combo}, {"miFoFontSize", Combo}, {nullptr, Sep}, {"miFoBold"},
          {"miFoItalic"}, {"miFoUnderline"}, {nullptr, Sep}, {"miFoColor"}, {nullptr, Sep},
          {"miFoLeft"}, {"miFoCenter"}, {"miFoRight"}, {nullptr, Sep}, {"miFoBullets"}}},
        {"sb", BandKind::StatusBar, "Status Bar",
         {{"butBOF", Cmd, "", "go-first"},
          {"butPrev", Cmd, "", "go-previous"},
          {"lblNotesDate", Label},
          {"butNext", Cmd, "", "go-next"},
          {"butEOF", Cmd, "", "go-last"},
          {"butShowAll", Cmd, "", "view-list-text"},
          {"miStatus", Label}}},
        {"mnuContext", BandKind::Popup, "Context Menu", {}},
        {"barColor", BandKind::Popup, "Color", {}},
        {"popHeader", BandKind::Popup, "Header",
         {{"butHDate"}, {"butHTime"}, {nullptr, Sep}, {"butHMNam"}, {"butHMPic"}, {"butHMDes"},
          {"butHMPar"}, {nullptr, Sep}, {"butHNote"}, {"butHNDat"}, {nullptr, Sep}, {"butHDBas"}}},
    };
    return layout;
}

} // namespace

const QList<PaletteColour> &Palette()
{
    // Automatic and Black share the same black; each tool name is matched by PaletteColourOf and
    // becomes a command with that swatch in barColor.
    static const QList<PaletteColour> colours = {
        {"miClrAutomatic", "Automatic", QColor(0, 0, 0)},
        {"miClrBlack", "Black", QColor(0, 0, 0)},
        {"miClrGray50", "Gray 50%", QColor(128, 128, 128)},
        {"miClrDarkRed", "Dark Red", QColor(128, 0, 0)},
        {"miClrDarkYellow", "Dark Yellow", QColor(128, 128, 0)},
        {"miClrGreen", "Green", QColor(0, 128, 0)},
        {"miClrTeal", "Teal", QColor(0, 128, 128)},
        {"miClrDarkBlue", "Dark Blue", QColor(0, 0, 128)},
        {"miClrViolet", "Violet", QColor(128, 0, 128)},
        {"miClrWhite", "White", QColor(255, 255, 255)},
        {"miClrGray25", "Gray 25%", QColor(224, 224, 224)},
        {"miClrRed", "Red", QColor(255, 0, 0)},
        {"miClrYellow", "Yellow", QColor(255, 255, 128)},
        {"miClrBrightGreen", "Bright Green", QColor(0, 255, 0)},
        {"miClrTurquoise", "Turquoise", QColor(0, 255, 255)},
        {"miClrBlue", "Blue", QColor(0, 0, 255)},
        {"miClrPink", "Pink", QColor(255, 0, 255)},
    };
    return colours;
}

std::optional<QColor> PaletteColourOf(const QString &toolName)
{
    // Linear search by tool name: "miClrTeal" gives (0, 128, 128), while a tool outside the
    // palette, such as "miFoBold", gives nullopt.
    for (const PaletteColour &c : Palette())
        if (toolName == QLatin1String(c.tool))
            return c.colour;
    return std::nullopt;
}

const QList<PlaceholderTool> &PlaceholderTools()
{
    // Each entry holds the tool, its bracketed caption, the message number and the English name
    // that TranslateBar adds after the brackets.
    static const QList<PlaceholderTool> tools = {
        {"butHDate", "[Date]", 197, "Date"},
        {"butHTime", "[Time]", 198, "Time"},
        {"butHMNam", "[MNam]", 217, "Machine name"},
        {"butHMPic", "[MPic]", 218, "Machine picture"},
        {"butHMDes", "[MDes]", 60, "Machine description"},
        {"butHMPar", "[MPar]", 219, "Machine plant"},
        {"butHNote", "[Note]", 220, "Note content"},
        {"butHNDat", "[NDat]", 213, "Notepad date"},
        {"butHDBas", "[DBas]", 221, "Database name"},
    };
    return tools;
}

const QStringList &FontSizes()
{
    // Single-digit sizes carry a leading blank, so every entry is two characters long; BuildBar
    // puts the list into the font-size box.
    static const QStringList sizes = {
        QStringLiteral(" 8"), QStringLiteral(" 9"), QStringLiteral("10"), QStringLiteral("11"),
        QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("16"), QStringLiteral("18"),
        QStringLiteral("20"), QStringLiteral("22"), QStringLiteral("24"), QStringLiteral("26"),
        QStringLiteral("28"), QStringLiteral("36"), QStringLiteral("48"), QStringLiteral("72")};
    return sizes;
}

const QList<ToolKeys> &Shortcuts()
{
    using K = QKeySequence;
    // Platform standard bindings from QKeySequence::keyBindings where one exists, fixed keys
    // otherwise; Save as takes both Ctrl+S and Ctrl+Shift+S.
    static const QList<ToolKeys> keys = {
        {"miFOpen", K::keyBindings(K::Open)},
        {"miFSaveAs", {K(Qt::CTRL | Qt::Key_S), K(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}},
        {"miFPrint", K::keyBindings(K::Print)},
        {"miFExit", K::keyBindings(K::Close)},
        {"miEUndo", K::keyBindings(K::Undo)},
        {"miERedo", K::keyBindings(K::Redo)},
        {"miECut", K::keyBindings(K::Cut)},
        {"miECopy", K::keyBindings(K::Copy)},
        {"miEPaste", K::keyBindings(K::Paste)},
        {"miEClear", {K(Qt::Key_Delete)}},
        {"miESelectAll", K::keyBindings(K::SelectAll)},
        {"miFoBold", {K(Qt::CTRL | Qt::Key_B)}},
        {"miFoItalic", {K(Qt::CTRL | Qt::Key_I)}},
        {"miFoUnderline", {K(Qt::CTRL | Qt::Key_U)}},
        {"miFoLeft", {K(Qt::CTRL | Qt::Key_L)}},
        {"miFoCenter", {K(Qt::CTRL | Qt::Key_E)}},
        {"miFoRight", {K(Qt::CTRL | Qt::Key_R)}},
    };
    return keys;
}

void BuildBar(CommandBar &bar)
{
    for (const Band &band : bands()) {
        CommandBand *created = bar.addBand(QString::fromLatin1(band.name), band.kind,
                                           QString::fromLatin1(band.caption));
        for (const Tool &tool : band.tools) {
            if (!tool.name) {
                bar.addSeparator(created);
                continue;
            }
            const QString name = QString::fromLatin1(tool.name);
            // A name already made is added again as the same tool; the kind, caption and icon of
            // this entry are then not used.
            if (CommandTool *existing = bar.tool(name)) {
                bar.addTool(created, existing);
                continue;
            }
            // The icon is set after creation from the entry's icon name, which may be empty.
            CommandTool *made = bar.addTool(created, name, tool.kind, QString::fromLatin1(tool.caption),
                                            QString::fromLatin1(tool.popup));
            made->setIconName(QString::fromLatin1(tool.icon));
        }
    }
    // The colour popup, empty in the layout, gets one command per palette colour in palette order,
    // each showing its colour as a swatch.
    CommandBand *palette = bar.band(QStringLiteral("barColor"));
    for (const PaletteColour &colour : Palette()) {
        CommandTool *tool = bar.addTool(palette, QString::fromLatin1(colour.tool), ToolKind::Command,
                                        QString::fromLatin1(colour.caption));
        tool->setSwatch(colour.colour);
    }
    for (const PlaceholderTool &placeholder : PlaceholderTools())
        bar.tool(QString::fromLatin1(placeholder.tool))
            ->setCaption(QString::fromLatin1(placeholder.placeholder));
    // Both look-ups are used without a check, so miStatus and miFoFontSize must stay in the
    // layout.
    bar.tool(QStringLiteral("miStatus"))->setStretches(true);
    bar.tool(QStringLiteral("miFoFontSize"))->setItems(FontSizes());
}

namespace {

// A tool's text in the user's language: the stored English text, its message number, and
// whether it ends in dots (it opens a dialog).
struct ToolText {
    const char *tool;
    const char *english;
    // The number passed to TranslateMessage together with the English text.
    int message;
    // The dots are appended after translation, so "Open" ends as the translated word followed by
    // "...".
    bool dots = false;
};

const QList<ToolText> &Captions()
{
    // The captions to translate. Only these tools have their BuildBar captions replaced; the combo
    // boxes, the status buttons and the palette colours other than Automatic keep theirs.
    static const QList<ToolText> captions = {
        {"mnuFile", "File", 185},
        {"mnuEdit", "Edit", 26},
        {"mnuInsert", "Insert", 186},
        {"mnuFormat", "Format", 187},
        {"miFOpen", "Open", 188, true},
        {"miFSaveAs", "Save as", 179, true},
        {"miFPrint", "Print", 189, true},
        {"miFPrintPreview", "Preview", 190},
        {"miFExit", "Close and save", 191},
        {"miEUndo", "Undo", 192},
        {"miERedo", "Redo", 193},
        {"miECut", "Cut", 194},
        {"miECopy", "Copy", 41},
        {"miEPaste", "Paste", 97},
        {"miEClear", "Clear", 195},
        {"miESelectAll", "Select all", 196},
        {"miIDate", "Date", 197},
        {"miITime", "Time", 198},
        {"miIPicture", "Picture", 101},
        {"miFoFont", "Font", 199, true},
        {"miFoBold", "Bold", 200},
        {"miFoItalic", "Italic", 201},
        {"miFoUnderline", "Underline", 202},
        {"miFoColor", "Color", 48},
        {"miFoLeft", "Left", 203},
        {"miFoCenter", "Center", 204},
        {"miFoRight", "Right", 205},
        {"miFoBullets", "Bullets", 206},
        {"miClrAutomatic", "Automatic", 216},
    };
    return captions;
}

const QList<ToolText> &Tips()
{
    // The tips, set for toolbar and status-bar tools; a tip may differ from the caption, e.g.
    // miIDate shows "Date" but tips "Insert date".
    static const QList<ToolText> tips = {
        {"miFOpen", "File", 185},
        {"miFSaveAs", "Save as", 179, true},
        {"miFPrint", "Print", 189},
        {"miFPrintPreview", "Print preview", 207},
        {"miEUndo", "Undo", 192},
        {"miERedo", "Redo", 193},
        {"miECut", "Cut", 194},
        {"miECopy", "Copy", 41},
        {"miEPaste", "Paste", 97},
        {"miIDate", "Insert date", 208},
        {"miITime", "Insert time", 209},
        {"miIPicture", "Insert picture", 181},
        {"miFoFontName", "Font", 199},
        {"miFoFontSize", "Font size", 210},
        {"miFoBold", "Bold", 200},
        {"miFoItalic", "Italic", 201},
        {"miFoUnderline", "Underline", 202},
        {"miFoColor", "Color", 48},
        {"miFoLeft", "Left", 203},
        {"miFoCenter", "Center", 204},
        {"miFoRight", "Right", 205},
        {"miFoBullets", "Bullets", 206},
        {"butBOF", "Go to first", 211},
        {"butPrev", "Go to previous", 212},
        {"lblNotesDate", "Notepad date", 213},
        {"butNext", "Go to next", 214},
        {"butEOF", "Go to last", 215},
    };
    return tips;
}

QString translated(const ToolText &text)
{
    // The English text and its number go to TranslateMessage; three dots follow when dots is set.
    return TranslateMessage(QString::fromLatin1(text.english), text.message)
           + (text.dots ? QStringLiteral("...") : QString());
}

} // namespace

void TranslateBar(CommandBar &bar)
{
    // Tools missing from the bar are passed over, so TranslateBar does nothing for a name BuildBar
    // did not create.
    for (const ToolText &text : Captions())
        if (CommandTool *t = bar.tool(QString::fromLatin1(text.tool)))
            t->setCaption(translated(text));
    for (const ToolText &text : Tips())
        if (CommandTool *t = bar.tool(QString::fromLatin1(text.tool)))
            t->setTipText(translated(text));

    // Placeholder captions are rebuilt from the brackets, not added to. For example, butHMNam gets
    // "[MNam] - " followed by the translated form of "Machine name", so running TranslateBar again
    // gives the same caption.
    for (const PlaceholderTool &placeholder : PlaceholderTools())
        if (CommandTool *t = bar.tool(QString::fromLatin1(placeholder.tool)))
            t->setCaption(QString::fromLatin1(placeholder.placeholder) + QStringLiteral(" - ")
                          + TranslateMessage(QString::fromLatin1(placeholder.name),
                                             placeholder.message));
}

} // namespace Notepad
