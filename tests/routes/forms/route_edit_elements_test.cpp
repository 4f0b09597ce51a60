// The route editor's commands on the elements of the shown route: remove, exclude and include,
// and the moves with Ctrl held.
#include "route_windows_fixture.h"
#include "routes/forms/frmRouteTip.h"
#include "routes/route_entries.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

namespace {

// The fixture builds the route "Monday" (RRDir 1) with pump and fan under the north plant and the
// mixer under the south plant, then opens the editor.
class RouteEditElements : public RouteWindows {
protected:
    void SetUp() override
    {
        RouteWindows::SetUp();
        route = addRoute("Monday", 1);
        // The first call stores the new plant entry in northEntry, and the fan is added under that
        // same entry. The last argument, true, brings every point, manual-entry ones included; the
        // oil point at index 1 relies on it.
        pumpEntry = modDatabase::AddMachineToRoute(*db, route, pump, north, false, northEntry, true);
        fanEntry = modDatabase::AddMachineToRoute(*db, route, fan, north, false, northEntry, true);
        mixerEntry = modDatabase::AddMachineToRoute(*db, route, mixer, south, false, southEntry, true);
        editor = &openEditor();
    }

    // This returns the index-th child key of a machine entry's node in the route tree.
    // QStringList::value gives an empty string past the end.
    QString pointOf(std::int32_t machineEntry, int index)
    {
        return editor->routeTree().children(key('M', machineEntry)).value(index);
    }

    std::int32_t route = 0, northEntry = 0, southEntry = 0;
    std::int32_t pumpEntry = 0, fanEntry = 0, mixerEntry = 0;
    frmRouteEdit *editor = nullptr;
};

} // namespace

TEST_F(RouteEditElements, TheCommandExcludesAndIncludesWhatWasClicked)
{
    // The counts are machines, points and directions: three machines, six points and five
    // directions.
    EXPECT_EQ(counts(*editor), QStringList({"3", "6", "5"}));
    // Child 1 of the pump's first point is one of its directions. Clicking it turns the command
    // into Exclude.
    const QString direction = editor->routeTree().children(pointOf(pumpEntry, 0)).value(1);
    clickRouteNode(*editor, direction);
    EXPECT_TRUE(editor->cmdRemove->isEnabled());
    EXPECT_EQ(editor->cmdRemove->text(), QStringLiteral("Exclude"));

    click(editor->cmdRemove);
    EXPECT_EQ(editor->cmdRemove->text(), QStringLiteral("Include"));
    // An excluded direction stays in the tree. Only its image changes to 33, and the direction
    // count drops from 5 to 4.
    EXPECT_EQ(editor->routeTree().node(direction).image(), 33);
    EXPECT_EQ(counts(*editor), QStringList({"3", "6", "4"}));
    // RDSpBoolean 0 marks the exclusion in the database. mid(1) drops the key's letter to leave
    // the RDID.
    EXPECT_EQ(value("SELECT RDSpBoolean FROM RDirection WHERE RDID = ?", {direction.mid(1)}).toInt(),
              0);
    // Clicking the excluded node again still offers Include. A second click restores the flag and
    // the count of 5.
    clickRouteNode(*editor, direction);
    EXPECT_EQ(editor->cmdRemove->text(), QStringLiteral("Include"));
    click(editor->cmdRemove);
    EXPECT_EQ(editor->cmdRemove->text(), QStringLiteral("Exclude"));
    EXPECT_EQ(counts(*editor), QStringList({"3", "6", "5"}));

    // A manual-entry point alone; the root and a vibration point cannot be taken out.
    const QString oilNode = pointOf(pumpEntry, 1);
    clickRouteNode(*editor, oilNode);
    click(editor->cmdRemove);
    // Excluding the manual-entry point lowers only the point count, from 6 to 5. Its directions
    // stay at 5.
    EXPECT_EQ(editor->routeTree().node(oilNode).image(), 71);
    EXPECT_EQ(counts(*editor), QStringList({"3", "5", "5"}));
    // For the root and the first point, the command is disabled and reads Remove again.
    for (const QString &fixed : {QStringLiteral("R"), pointOf(pumpEntry, 0)}) {
        clickRouteNode(*editor, fixed);
        EXPECT_FALSE(editor->cmdRemove->isEnabled()) << fixed.toStdString();
        EXPECT_EQ(editor->cmdRemove->text(), QStringLiteral("Remove"));
    }
    // A click in the list disables the command again, and so does a new route shown.
    clickRouteNode(*editor, key('M', fanEntry));
    EXPECT_TRUE(editor->cmdRemove->isEnabled());
    // Clicking the route's own row in the list shows the route again and leaves nothing selected
    // to act on.
    clickRow(*editor, RouteKeys::MakeListKey(route));
    EXPECT_FALSE(editor->cmdRemove->isEnabled());
    clickRouteNode(*editor, key('M', fanEntry));
    // cmdAdd opens the name dialog, and OK takes the offered name NewRoute, which becomes the text
    // of the tree's root.
    whenModalShown<frmRouteTip>([](frmRouteTip &dialog) {
        EXPECT_TRUE(WindowClicks::click(dialog.Command1));
    });
    click(editor->cmdAdd);
    EXPECT_EQ(editor->routeTree().node("R").text(), QStringLiteral("NewRoute"));
    EXPECT_FALSE(editor->cmdRemove->isEnabled());
}

// Remove asks first. A No leaves the machine in the tree and keeps the command enabled for it.
TEST_F(RouteEditElements, PlantsAndMachinesAreRemovedAfterAYes)
{
    clickRouteNode(*editor, key('M', fanEntry));
    EXPECT_EQ(editor->cmdRemove->text(), QStringLiteral("Remove"));
    prompts.expectMessage("Remove this machine?", MsgButtons::YesNo, MsgIcon::Exclamation, 1,
                          MsgResult::No);
    click(editor->cmdRemove);
    EXPECT_TRUE(editor->routeTree().contains(key('M', fanEntry)));
    EXPECT_TRUE(editor->cmdRemove->isEnabled());

    prompts.expectMessage("Remove this machine?", MsgButtons::YesNo, MsgIcon::Exclamation, 1,
                          MsgResult::Yes);
    click(editor->cmdRemove);
    EXPECT_FALSE(editor->routeTree().contains(key('M', fanEntry)));
    EXPECT_FALSE(editor->cmdRemove->isEnabled());
    // The fan's point and direction go with it, so the counts fall from 3, 6, 5 to 2, 5, 4.
    EXPECT_EQ(counts(*editor), QStringList({"2", "5", "4"}));

    // The only machine of a plant takes its plant entry along.
    clickRouteNode(*editor, key('M', mixerEntry));
    prompts.expectMessage("Remove this machine?", MsgButtons::YesNo, MsgIcon::Exclamation, 1,
                          MsgResult::Yes);
    click(editor->cmdRemove);
    // The mixer was the south plant's only machine, so its plant entry leaves both the tree and
    // the RPlant table.
    EXPECT_FALSE(editor->routeTree().contains(key('F', southEntry)));
    EXPECT_EQ(value("SELECT COUNT(*) FROM RPlant WHERE RFID = ?", {southEntry}).toInt(), 0);

    // After a plant, too, nothing is left selected to remove.
    clickRouteNode(*editor, key('F', northEntry));
    // A plant node asks "Remove this department?" and takes its remaining machines along, leaving
    // only the root R.
    prompts.expectMessage("Remove this department?", MsgButtons::YesNo, MsgIcon::Exclamation, 1,
                          MsgResult::Yes);
    click(editor->cmdRemove);
    EXPECT_EQ(editor->routeTree().keys(), QStringList({"R"}));
    EXPECT_FALSE(editor->cmdRemove->isEnabled());
    EXPECT_EQ(counts(*editor), QStringList({"0", "0", "0"}));
}

TEST_F(RouteEditElements, TheArrowsMoveOnlyWhileCtrlIsHeld)
{
    clickRouteNode(*editor, key('M', pumpEntry));
    // Without Ctrl held the arrows are disabled, and clicking one leaves the pump first under its
    // plant.
    EXPECT_FALSE(editor->cmdDown->isEnabled());
    click(editor->cmdDown);
    EXPECT_EQ(editor->routeTree().children(key('F', northEntry)).first(), key('M', pumpEntry));

    // The window sees the key before the tree that has the focus.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    // The Ctrl press is sent to the route tree, and CtrlHeld shows that the editor has registered
    // it.
    QApplication::sendEvent(editor->tvRoute, &press);
    EXPECT_TRUE(editor->CtrlHeld);
    EXPECT_TRUE(editor->cmdUp->isEnabled());
    EXPECT_TRUE(editor->cmdDown->isEnabled());

    click(editor->cmdDown);
    // Down swaps the pump below the fan and keeps the pump selected. The new order is written to
    // RMIndex at once, as the query below shows.
    EXPECT_EQ(editor->routeTree().children(key('F', northEntry)),
              QStringList({key('M', fanEntry), key('M', pumpEntry)}));
    EXPECT_EQ(editor->routeTree().selectedKey(), key('M', pumpEntry));
    EXPECT_EQ(column("SELECT RMID FROM RMachine WHERE RFID = ? ORDER BY RMIndex",
                     {northEntry}),
              QVariantList({fanEntry, pumpEntry}));
    // The pump's four points move with it under its node.
    EXPECT_EQ(editor->routeTree().childCount(key('M', pumpEntry)), 4);
    // The last sibling goes no further; the tree is unchanged.
    click(editor->cmdDown);
    EXPECT_EQ(editor->routeTree().children(key('F', northEntry)).last(), key('M', pumpEntry));

    // Releasing Ctrl clears CtrlHeld and disables the arrows again, so Up changes nothing.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    QApplication::sendEvent(editor->tvRoute, &release);
    EXPECT_FALSE(editor->CtrlHeld);
    EXPECT_FALSE(editor->cmdUp->isEnabled());
    click(editor->cmdUp);
    EXPECT_EQ(editor->routeTree().children(key('F', northEntry)).last(), key('M', pumpEntry));

    // The next showing of the route reads the stored order.
    clickRow(*editor, RouteKeys::MakeListKey(route));
    // Reloading the route from the list reads the stored RMIndex order back, fan first.
    EXPECT_EQ(editor->routeTree().children(key('F', northEntry)),
              QStringList({key('M', fanEntry), key('M', pumpEntry)}));
}
