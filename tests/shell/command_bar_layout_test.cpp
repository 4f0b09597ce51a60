/*
 * Checks that BuildCommandBar produces the main window's command bar exactly as one table
 * describes it: each band in order with its name, kind and caption, and each tool in order with
 * its name, kind, popup and caption. The table, expectedBar, is the single source. expectBar
 * compares a built bar against it, kindOf turns its kind words into a ToolKind and a popup name,
 * and everyCaptionMessage feeds its numbered captions to NumberedMessages so the expected
 * translations can be worked out. The tests cover building alone, building then translating with
 * and without messages, and uniqueness of tool names.
 */
#include "shell/command_bar_layout.h"

#include "numbered_messages.h"
#include "platform/windows/command_bar.h"
#include "shell/command_bar_refresh.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>

namespace {

// Marks a caption with no message number. translated keeps such captions as written, and
// everyCaptionMessage skips them.
constexpr int None = -1;   // a caption that is no message

// Kinds as the layout of the main window names them: "command", "sub-menu <popup>",
// "drop-down <popup>", "separator", "label", "window list".
struct Tool {
    const char *name;   // "" for an unnamed separator and the window list
    const char *kind;
    // The caption's message number, or None. One number can serve several tools: 26 is Edit in
    // both the Database popup and the toolbar, and 77 is "to WinWord" in two popups.
    int number;
    const char *caption;
};

// One band of the bar, with its tools in the order the bar must hold them.
struct Band {
    const char *name;
    BandKind kind;
    const char *caption;
    std::vector<Tool> tools;
};

// The entry used for every unnamed separator in the table.
const Tool Separator = {"", "separator", None, ""};

const std::vector<Band> &expectedBar()
{
    // expectBar compares by index, so bands and tools must appear here in the order they are
    // built. Every popup named after "sub-menu" or "drop-down" must also be a band in this list.
    static const std::vector<Band> bands = {
        {"bandMainMenu", BandKind::MenuBar, "Main Menu", {
            {"butDataBase", "sub-menu popDataBase", 19, "Database"},
            {"butTransfer", "sub-menu popTransfer", 20, "Transfer"},
            {"butView", "sub-menu popView", 21, "View"},
            {"butSetting", "sub-menu popSettings", 22, "Settings"},
            {"butReport", "sub-menu popReport", 23, "Report"},
            {"butWindow", "sub-menu popWindow", 24, "Window"},
            {"butHelp", "sub-menu popHelp", 15, "Help"}}},
        {"popDataBase", BandKind::Popup, "", {
            {"butDEdit", "command", 26, "Edit"},
            {"butDChange", "command", 27, "Change"},
            {"butDRegistration", "command", 28, "Registration"},
            {"butDCreate", "command", 29, "Create"},
            Separator,
            {"butDRouteEdit", "command", 30, "Route edit"},
            {"butDFilterEdit", "command", 31, "Filter edit"},
            Separator,
            {"butDARefresh", "command", 32, "Update alarm status"},
            {"Tool163", "separator", None, ""},
            {"butDExportDatabase", "command", 34, "Machine exchange..."},
            {"butDMaintenanceDatabase", "command", 35, "Maintenance"},
            Separator,
            {"butDExit", "command", 16, "Exit"}}},
        {"popTransfer", BandKind::Popup, "", {
            {"butRouteDR", "command", None, "Dravon"},
            {"butRoute2File", "command", 0, "Route to file"},
            {"butTManualEntry", "command", 36, "Manual entry"},
            {"butTDataLogging", "command", 12001, "Data Logging File"},
            {"butTFromFile", "command", 282, "Transfer file"},
            Separator,
            {"butTLoader", "command", 3001, "Dravon software updater"}}},
        {"popView", BandKind::Popup, "", {
            {"butVSelection", "command", 37, "Selection"},
            {"butVMachinePlots", "command", 38, "Show trends from the whole machine"},
            {"butVQuickView", "command", 39, "Quick view"}}},
        {"bandToolBar", BandKind::ToolBar, "Main toolbar", {
            {"butTBEdit", "command", 26, "Edit"},
            {"butTBTransfer", "drop-down popTransfer", 20, "Transfer"},
            {"butTBView", "drop-down popView", 21, "View"},
            {"butTBReport", "drop-down popReport", 23, "Report"},
            Separator,
            {"butTBHelp", "command", 15, "Help"},
            Separator,
            {"butTBExit", "command", 16, "Exit"}}},
        {"popTrend", BandKind::Popup, "", {
            {"butTCopy", "sub-menu popTCopy", 41, "Copy"},
            {"butTGrid", "command", 42, "Grid"},
            {"butTShowNotepad", "command", 43, "Show notepad"},
            {"butTShowMachineDesc", "command", 44, "Show machine description"},
            {"butTShowPicture", "command", 45, "Show machine picture"},
            Separator,
            {"butTAlarmLimits", "command", 46, "Alarm limits"},
            Separator,
            {"butTAparence", "sub-menu popTAparence", 47, "Appearance"},
            Separator,
            {"butTColor", "command", 48, "Color"},
            Separator,
            {"butTReport", "sub-menu popTReport", 23, "Report"}}},
        {"popTAparence", BandKind::Popup, "", {
            {"butTSincroCursor", "command", 49, "Same cursor"},
            {"butTMakeSame", "command", 50, "Use same amplitude"},
            Separator,
            {"butTLinkLevel", "sub-menu popTLinkLevel", 51, "Link to"}}},
        {"popTLinkLevel", BandKind::Popup, "", {
            {"butTLinkLevelGlobal", "command", 52, "All shown"},
            {"butTLinkLevelMachine", "command", 53, "Same machine"},
            {"butTLinkLevelPoint", "command", 54, "Same point"}}},
        {"popSettings", BandKind::Popup, "", {
            {"butSetFilter", "command", 55, "Set filter"},
            Separator,
            {"butSetTemplate", "command", 56, "Template"},
            Separator,
            {"butSetOptions", "command", 57, "Optional Settings"}}},
        {"popReport", BandKind::Popup, "", {
            {"butRJobReport", "command", 58, "Job report"},
            {"butRMachineReport", "command", 59, "Machine report"},
            {"butRMachineDesc", "command", 60, "Machine description"},
            Separator,
            {"butRTransferReport", "command", 61, "Transfer report"},
            {"butRUnmeasured", "command", 62, "Unmeasured machines"},
            Separator,
            {"butRPrinterSetup", "command", 63, "Printer setup"}}},
        {"popWindow", BandKind::Popup, "", {
            {"butWArrQuickView", "command", 64, "Arrange Quick view"},
            {"butWArrMachinePlots", "command", 65, "Arrange machine plots"},
            Separator,
            {"butWArrCascade", "command", 66, "Cascade"},
            {"butWArrHorizontal", "command", 67, "Horizontal"},
            {"butWArrVertical", "command", 68, "Vertical"},
            Separator,
            {"butWClearAll", "command", 69, "Clear all windows"},
            {"butWCopyClip", "command", 41, "Copy"},
            Separator,
            {"", "window list", None, ""}}},
        {"popHelp", BandKind::Popup, "", {
            {"butHContents", "command", 70, "Contents"},
            {"butHSearch", "command", 71, "Search"},
            Separator,
            {"butHTip", "command", 3002, "Tip of the day"},
            Separator,
            {"butHUpdate", "command", 3003, "Check for updates now..."},
            Separator,
            {"butHAbout", "command", 72, "About"}}},
        {"popTreeView", BandKind::Popup, "", {
            {"butTVCopy", "command", None, "Copy"},
            {"butTVPaste", "command", None, "Paste"},
            Separator,
            {"butTVAdd", "command", None, "Add"},
            {"butTVDelete", "command", None, "Delete"},
            {"butTVRename", "command", None, "Rename"},
            {"butTVShow", "command", None, "Show"},
            Separator,
            {"butTVCopyToTemplate", "command", None, "Copy to template"},
            {"butTVCopyFromTemplate", "command", None, "Copy from template"}}},
        {"statusBar", BandKind::StatusBar, "Status bar", {
            {"lblStaDatabase", "label", None, ""},
            {"lblStaServer", "label", None, ""},
            {"lblStaFilter", "label", None, ""},
            {"lblTime", "label", None, ""},
            {"lblDate", "label", None, ""}}},
        {"popMachPicture", BandKind::Popup, "", {
            {"butMPZoom", "command", 73, "Zoom"},
            Separator,
            {"butMPBrowse", "command", 74, "Browse..."},
            {"butMPDelete", "command", 75, "Delete"}}},
        {"popTCopy", BandKind::Popup, "", {
            {"butTCopy2Clip", "command", 76, "to clipboard"},
            {"butTCopy2Word", "command", 77, "to WinWord"}}},
        {"popTReport", BandKind::Popup, "", {
            {"butTReport2Word", "command", 77, "to WinWord"},
            {"butTReport2Preview", "command", 78, "to print preview"}}},
        {"bandToolAlarm", BandKind::ToolBar, "Alarm status", {
            {"butNotepad", "command", 79, "Notepad"},
            Separator,
            {"butARefresh", "command", None, ""},
            {"lblADate", "label", None, ""}}},
    };
    // The static table is built once and shared by every test.
    return bands;
}

// The kind of a tool and the popup it opens, from the words of the table.
std::pair<ToolKind, QString> kindOf(const char *words)
{
    const QString text = QString::fromLatin1(words);
    // Takes everything after the first space, so "sub-menu popTAparence" gives "popTAparence".
    // Only the two popup branches return it, which means "window list" does not yield a popup
    // named "list".
    const QString popup = text.section(u' ', 1);
    if (text.startsWith(QStringLiteral("sub-menu ")))
        return {ToolKind::SubMenu, popup};
    if (text.startsWith(QStringLiteral("drop-down ")))
        return {ToolKind::DropDown, popup};
    if (text == QStringLiteral("separator"))
        return {ToolKind::Separator, {}};
    if (text == QStringLiteral("label"))
        return {ToolKind::Label, {}};
    if (text == QStringLiteral("window list"))
        return {ToolKind::WindowList, {}};
    // Any other word is a plain command; in the table that word is "command".
    return {ToolKind::Command, {}};
}

// The text a caption has once translated: numbered captions in the second language, with
// the "..." of their English caption.
QString translated(const Tool &tool)
{
    const QString english = QString::fromLatin1(tool.caption);
    // Captions without a number keep their English text, such as "Dravon" or the empty captions of
    // the labels.
    if (tool.number == None)
        return english;
    // The message replaces the caption, and a trailing "..." is kept: "Machine exchange..." with
    // number 34 is expected as message 34 followed by "...".
    return NumberedMessages::text(tool.number)
           + (english.endsWith(QStringLiteral("...")) ? QStringLiteral("...") : QString());
}

// Compares the built bar with the table band by band and tool by tool. With afterTranslation each
// numbered caption is expected as translated(tool); otherwise the English caption is expected.
void expectBar(const CommandBar &bar, bool afterTranslation)
{
    const std::vector<Band> &bands = expectedBar();
    // A size mismatch stops the helper, since indexing on past the shorter list would go out of
    // range.
    ASSERT_EQ(bar.bands().size(), qsizetype(bands.size()));
    for (size_t b = 0; b < bands.size(); ++b) {
        const Band &expected = bands[b];
        const CommandBand *band = bar.bands()[qsizetype(b)];
        SCOPED_TRACE(expected.name);
        EXPECT_EQ(band->name(), QString::fromLatin1(expected.name));
        EXPECT_EQ(band->kind(), expected.kind);
        EXPECT_EQ(band->caption(), QString::fromLatin1(expected.caption));
        ASSERT_EQ(band->tools().size(), qsizetype(expected.tools.size()));
        for (size_t t = 0; t < expected.tools.size(); ++t) {
            const Tool &tool = expected.tools[t];
            const CommandTool *actual = band->tools()[qsizetype(t)];
            SCOPED_TRACE(testing::Message() << "tool " << t << " " << tool.name);
            const auto [kind, popup] = kindOf(tool.kind);
            EXPECT_EQ(actual->name(), QString::fromLatin1(tool.name));
            EXPECT_EQ(actual->kind(), kind);
            EXPECT_EQ(actual->popup(), popup);
            EXPECT_EQ(actual->caption(),
                      afterTranslation ? translated(tool) : QString::fromLatin1(tool.caption));
            // Every popup a tool opens must exist as a band of the bar, so a misspelt popup name
            // fails here.
            if (!popup.isEmpty()) {
                EXPECT_NE(bar.band(popup), nullptr) << "the popup is a band of the bar";
            }
        }
    }
}

// Collects the number and English caption of each numbered tool. Numbers shared by several tools
// appear more than once, always with the same caption (for example 41 "Copy" and 23 "Report").
std::vector<std::pair<int, QString>> everyCaptionMessage()
{
    std::vector<std::pair<int, QString>> messages;
    for (const Band &band : expectedBar()) {
        for (const Tool &tool : band.tools) {
            if (tool.number != None)
                messages.emplace_back(tool.number, QString::fromLatin1(tool.caption));
        }
    }
    return messages;
}

} // namespace

TEST(CommandBarLayout, EveryBandAndToolIsBuiltInOrderWithItsKindAndEnglishCaption)
{
    CommandBar bar;
    modGeneral::BuildCommandBar(bar);
    expectBar(bar, false);
}

TEST(CommandBarLayout, TranslationSetsEveryNumberedCaptionFromItsMessage)
{
    // Installs the table's own captions as messages, so translation has a text for every numbered
    // tool.
    NumberedMessages::use(everyCaptionMessage());
    CommandBar bar;
    modGeneral::BuildCommandBar(bar);
    modGeneral::TranslateCommandBar(bar);
    expectBar(bar, true);
}

TEST(CommandBarLayout, WithoutAMessagesDatabaseTheCaptionsStayEnglish)
{
    CommandBar bar;
    modGeneral::BuildCommandBar(bar);
    // No messages are installed here, and the translated bar must still match the English table.
    modGeneral::TranslateCommandBar(bar);
    expectBar(bar, false);
}

TEST(CommandBarLayout, ToolNamesAreUniqueAcrossTheBar)
{
    CommandBar bar;
    modGeneral::BuildCommandBar(bar);
    QStringList names;
    for (const CommandBand *band : bar.bands()) {
        for (const CommandTool *tool : band->tools()) {
            // Unnamed separators and the window list are skipped. Names are compared upper-cased,
            // so two names differing only in case count as duplicates.
            if (!tool->name().isEmpty())
                names << tool->name().toUpper();
        }
    }
    // The set drops duplicates, so the two sizes differ exactly when some name repeats.
    EXPECT_EQ(names.size(), QSet<QString>(names.begin(), names.end()).size());
}
