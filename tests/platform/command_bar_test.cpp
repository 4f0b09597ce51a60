/*
 * Tests a command bar that holds named bands (menu bar, popup, toolbar) and the named tools inside
 * them. The fixture builds a menu whose File tool opens the popFile popup, then SetUp adds the
 * popup's existing Open tool to the toolbar by pointer. The tests check that lookup by name
 * ignores case and that bands and tools keep their order. They also check that a tool in two bands
 * is one object, that a repeated name returns the first tool, that inert and enabled together
 * decide usable, and that clicks, keys and popup requests reach the bar's signals.
 */
#include "platform/windows/command_bar.h"

#include "support/qstring_printer.h"

#include <gtest/gtest.h>

namespace {

// A menu bar whose "File" opens a popup, and a toolbar that shares the popup's "Open" tool.
class CommandBarTest : public testing::Test {
protected:
    CommandBar bar;
    // Members are initialized in declaration order, so bar exists before any band and each band
    // exists before the tools added to it.
    CommandBand *menu = bar.addBand(QStringLiteral("bandMenu"), BandKind::MenuBar, QStringLiteral("Menu"));
    CommandBand *popup = bar.addBand(QStringLiteral("popFile"), BandKind::Popup);
    CommandBand *tools = bar.addBand(QStringLiteral("bandTools"), BandKind::ToolBar);
    // The last argument names the popup band this SubMenu tool opens; it is kept as text and read
    // back by popup().
    CommandTool *file = bar.addTool(menu, QStringLiteral("butFile"), ToolKind::SubMenu,
                                    QStringLiteral("File"), QStringLiteral("popFile"));
    CommandTool *open = bar.addTool(popup, QStringLiteral("butOpen"), ToolKind::Command,
                                    QStringLiteral("Open"));
    // A separator gets no name, so the lookup test expects bar.tool(QString()) to find nothing
    // rather than this tool.
    CommandTool *line = bar.addSeparator(popup);
    CommandTool *quit = bar.addTool(popup, QStringLiteral("butQuit"), ToolKind::Command,
                                    QStringLiteral("Quit"));

    // The toolbar receives the very same tool object as the popup; the shared-state test depends
    // on that.
    void SetUp() override { bar.addTool(tools, open); }
};

} // namespace

TEST_F(CommandBarTest, FindsBandsAndToolsWithoutRegardToCase)
{
    EXPECT_EQ(bar.band(QStringLiteral("POPFILE")), popup);
    EXPECT_EQ(bar.tool(QStringLiteral("butopen")), open);
    EXPECT_EQ(popup->tool(QStringLiteral("BUTQUIT")), quit);
    EXPECT_EQ(bar.band(QStringLiteral("popEdit")), nullptr);
    EXPECT_EQ(menu->tool(QStringLiteral("butOpen")), nullptr) << "a band finds only its own tools";
    EXPECT_EQ(bar.tool(QString()), nullptr) << "an unnamed separator is not found by name";
}

TEST_F(CommandBarTest, KeepsTheOrderOfBandsAndTools)
{
    EXPECT_EQ(bar.bands(), (QList<CommandBand *>{menu, popup, tools}));
    EXPECT_EQ(popup->tools(), (QList<CommandTool *>{open, line, quit}));
    EXPECT_EQ(file->popup(), QStringLiteral("popFile"));
    EXPECT_EQ(line->kind(), ToolKind::Separator);
}

TEST_F(CommandBarTest, ASharedToolIsOneObjectWithOneState)
{
    // Both bands return the same pointer, so a state change made through one is seen through the
    // other.
    EXPECT_EQ(tools->tool(QStringLiteral("butOpen")), popup->tool(QStringLiteral("butOpen")));
    int changes = 0;
    QObject::connect(open, &CommandTool::changed, [&] { ++changes; });
    tools->tool(QStringLiteral("butOpen"))->setEnabled(false);
    EXPECT_FALSE(popup->tool(QStringLiteral("butOpen"))->enabled());
    // open is already disabled by the step above, so this call must not emit changed a second time
    // and the count stays at 1.
    open->setEnabled(false);
    EXPECT_EQ(changes, 1) << "setting the state it already has changes nothing";
}

TEST_F(CommandBarTest, ATwiceAddedNameKeepsTheFirstTool)
{
    // The name differs only in case and the kind differs too; addTool hands back the existing tool
    // and leaves its kind Command.
    CommandTool *again = bar.addTool(tools, QStringLiteral("BUTOPEN"), ToolKind::Label);
    EXPECT_EQ(again, open);
    EXPECT_EQ(open->kind(), ToolKind::Command);
}

TEST_F(CommandBarTest, AnInertToolIsNotUsableWhateverItsEnabledState)
{
    EXPECT_TRUE(open->usable());
    // Inert is separate from enabled: usable() needs the tool enabled and not inert, and setting
    // inert leaves enabled true.
    open->setInert(true);
    EXPECT_TRUE(open->enabled());
    EXPECT_FALSE(open->usable());
    open->setInert(false);
    open->setEnabled(false);
    EXPECT_FALSE(open->usable());
}

TEST_F(CommandBarTest, ClicksKeysAndPopupsAreReported)
{
    QStringList clicks;
    QList<QPair<int, int>> keys;
    QList<QPair<CommandBand *, QPoint>> popups;
    QObject::connect(&bar, &CommandBar::ToolClick, [&](const QString &name) { clicks << name; });
    QObject::connect(&bar, &CommandBar::KeyDown, [&](int key, int shift) { keys.append({key, shift}); });
    QObject::connect(&bar, &CommandBar::popupRequested,
                     [&](CommandBand *band, const QPoint &at) { popups.append({band, at}); });

    // Lookup ignores case, but ToolClick carries the stored name butQuit, and the unknown name
    // emits nothing at all.
    bar.click(QStringLiteral("BUTQUIT"));
    bar.click(QStringLiteral("butNone"));
    EXPECT_EQ(clicks, QStringList{QStringLiteral("butQuit")}) << "the name as the tool gives it";

    bar.keyDown(27, 1);
    EXPECT_EQ(keys, (QList<QPair<int, int>>{{27, 1}}));

    // popfile matches the popup band despite its case; bandTools is a ToolBar, not a Popup, so
    // only one popupRequested arrives.
    bar.ShowPopup(QStringLiteral("popfile"), QPoint(10, 20));
    bar.ShowPopup(QStringLiteral("bandTools"), QPoint(10, 20));   // no popup: nothing
    ASSERT_EQ(popups.size(), 1);
    EXPECT_EQ(popups[0].first, popup);
    EXPECT_EQ(popups[0].second, QPoint(10, 20));
}
