#include "documents/notepad_bar.h"

#include "platform/command_bar.h"
#include "shared/translation.h"

namespace Notepad {

namespace {

using ModShare::TranslateMessage;

// One tool of a band: a separator has no name.
struct Tool {
    const char *name;
    ToolKind kind = ToolKind::Command;
    const char *caption = "";
    const char *icon = "";
    const char *popup = "";
};

constexpr ToolKind Cmd = ToolKind::Command;
constexpr ToolKind Sub = ToolKind::SubMenu;
constexpr ToolKind Sep = ToolKind::Separator;
constexpr ToolKind Label = ToolKind::Label;
constexpr ToolKind Combo = ToolKind::ComboBox;

struct Band {
    const char *name;
    BandKind kind;
    const char *caption;
    QList<Tool> tools;
};

// The bands in their stored order; a tool's first place names its kind, caption and picture.
const QList<Band> &bands()
{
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
    for (const PaletteColour &c : Palette())
        if (toolName == QLatin1String(c.tool))
            return c.colour;
    return std::nullopt;
}

const QList<PlaceholderTool> &PlaceholderTools()
{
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
    static const QStringList sizes = {
        QStringLiteral(" 8"), QStringLiteral(" 9"), QStringLiteral("10"), QStringLiteral("11"),
        QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("16"), QStringLiteral("18"),
        QStringLiteral("20"), QStringLiteral("22"), QStringLiteral("24"), QStringLiteral("26"),
        QStringLiteral("28"), QStringLiteral("36"), QStringLiteral("48"), QStringLiteral("72")};
    return sizes;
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
            if (CommandTool *existing = bar.tool(name)) {
                bar.addTool(created, existing);
                continue;
            }
            CommandTool *made = bar.addTool(created, name, tool.kind, QString::fromLatin1(tool.caption),
                                            QString::fromLatin1(tool.popup));
            made->setIconName(QString::fromLatin1(tool.icon));
        }
    }
    CommandBand *palette = bar.band(QStringLiteral("barColor"));
    for (const PaletteColour &colour : Palette()) {
        CommandTool *tool = bar.addTool(palette, QString::fromLatin1(colour.tool), ToolKind::Command,
                                        QString::fromLatin1(colour.caption));
        tool->setSwatch(colour.colour);
    }
    for (const PlaceholderTool &placeholder : PlaceholderTools())
        bar.tool(QString::fromLatin1(placeholder.tool))
            ->setCaption(QString::fromLatin1(placeholder.placeholder));
    bar.tool(QStringLiteral("miStatus"))->setStretches(true);
    bar.tool(QStringLiteral("miFoFontSize"))->setItems(FontSizes());
}

void TranslateBar(CommandBar &bar)
{
    const auto caption = [&bar](const char *tool, const char *english, int number,
                                bool dots = false) {
        if (CommandTool *t = bar.tool(QString::fromLatin1(tool)))
            t->setCaption(TranslateMessage(QString::fromLatin1(english), number)
                          + (dots ? QStringLiteral("...") : QString()));
    };
    const auto tip = [&bar](const char *tool, const char *english, int number, bool dots = false) {
        if (CommandTool *t = bar.tool(QString::fromLatin1(tool)))
            t->setTipText(TranslateMessage(QString::fromLatin1(english), number)
                          + (dots ? QStringLiteral("...") : QString()));
    };
    caption("mnuFile", "File", 185);
    caption("mnuEdit", "Edit", 26);
    caption("mnuInsert", "Insert", 186);
    caption("mnuFormat", "Format", 187);
    caption("miFOpen", "Open", 188, true);
    caption("miFSaveAs", "Save as", 179, true);
    caption("miFPrint", "Print", 189, true);
    caption("miFPrintPreview", "Preview", 190);
    caption("miFExit", "Close and save", 191);
    caption("miEUndo", "Undo", 192);
    caption("miERedo", "Redo", 193);
    caption("miECut", "Cut", 194);
    caption("miECopy", "Copy", 41);
    caption("miEPaste", "Paste", 97);
    caption("miEClear", "Clear", 195);
    caption("miESelectAll", "Select all", 196);
    caption("miIDate", "Date", 197);
    caption("miITime", "Time", 198);
    caption("miIPicture", "Picture", 101);
    caption("miFoFont", "Font", 199, true);
    caption("miFoBold", "Bold", 200);
    caption("miFoItalic", "Italic", 201);
    caption("miFoUnderline", "Underline", 202);
    caption("miFoColor", "Color", 48);
    caption("miFoLeft", "Left", 203);
    caption("miFoCenter", "Center", 204);
    caption("miFoRight", "Right", 205);
    caption("miFoBullets", "Bullets", 206);

    tip("miFOpen", "File", 185);
    tip("miFSaveAs", "Save as", 179, true);
    tip("miFPrint", "Print", 189);
    tip("miFPrintPreview", "Print preview", 207);
    tip("miEUndo", "Undo", 192);
    tip("miERedo", "Redo", 193);
    tip("miECut", "Cut", 194);
    tip("miECopy", "Copy", 41);
    tip("miEPaste", "Paste", 97);
    tip("miIDate", "Insert date", 208);
    tip("miITime", "Insert time", 209);
    tip("miIPicture", "Insert picture", 181);
    tip("miFoFontName", "Font", 199);
    tip("miFoFontSize", "Font size", 210);
    tip("miFoBold", "Bold", 200);
    tip("miFoItalic", "Italic", 201);
    tip("miFoUnderline", "Underline", 202);
    tip("miFoColor", "Color", 48);
    tip("miFoLeft", "Left", 203);
    tip("miFoCenter", "Center", 204);
    tip("miFoRight", "Right", 205);
    tip("miFoBullets", "Bullets", 206);
    tip("butBOF", "Go to first", 211);
    tip("butPrev", "Go to previous", 212);
    tip("lblNotesDate", "Notepad date", 213);
    tip("butNext", "Go to next", 214);
    tip("butEOF", "Go to last", 215);
    caption("miClrAutomatic", "Automatic", 216);

    for (const PlaceholderTool &placeholder : PlaceholderTools())
        if (CommandTool *t = bar.tool(QString::fromLatin1(placeholder.tool)))
            t->setCaption(QString::fromLatin1(placeholder.placeholder) + QStringLiteral(" - ")
                          + TranslateMessage(QString::fromLatin1(placeholder.name),
                                             placeholder.message));
}

} // namespace Notepad
