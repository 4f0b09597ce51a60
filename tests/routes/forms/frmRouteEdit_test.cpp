// The route editor: its two kinds, its list of routes or filters, adding plants and machines,
// renaming, deleting and the setting panels of a clicked direction.
#include "hierarchy/forms/frmAlarmSetting.h"
#include "hierarchy/forms/frmDatabaseEdit.h"
#include "manualentry/forms/frmMESetting.h"
#include "shared/forms/frmEditItem.h"
#include "platform/windows/command_bar.h"
#include "platform/windows/forms_registry.h"
#include "platform/windows/twips.h"
#include "route_windows_fixture.h"
#include "routes/forms/frmRouteSetting.h"
#include "routes/forms/frmRouteTip.h"
#include "routes/route_entries.h"
#include "support/user_events.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// The user types a name into the new-entry dialog and presses OK; the caption is noted.
void nameNewEntry(const QString &name, QString *caption = nullptr)
{
    // Registers a handler for the next modal route-name dialog, so it must be called before the
    // click that opens it; the caption is read before the name is typed.
    whenModalShown<frmRouteTip>([name, caption](frmRouteTip &dialog) {
        if (caption)
            *caption = dialog.windowTitle();
        dialog.Text1->setText(name);
        EXPECT_TRUE(WindowClicks::click(dialog.Command1));
    });
}

// The fixture stores two routes (RRDir 1 and 2) and two filters (RRDir 0), so the route list and
// the filter list each show two entries in the order they were added.
class RouteEditTest : public RouteWindows {
protected:
    void SetUp() override
    {
        RouteWindows::SetUp();
        monday = addRoute("Monday", 1);
        pumps = addRoute("Pumps", 0);
        spare = addRoute("Spare", 2);
        fans = addRoute("Fans", 0);
    }

    std::int32_t monday = 0, pumps = 0, spare = 0, fans = 0;

    static QString listKey(std::int32_t id) { return RouteKeys::MakeListKey(id); }

    // Selects a machine of the database tree as the user does: its plant first.
    static void pickMachine(frmRouteEdit &editor, std::int32_t plantId, std::int32_t machineId)
    {
        clickDatabaseNode(editor, dbKey('I', plantId));
        clickDatabaseNode(editor, dbKey('M', machineId));
    }
};

} // namespace

TEST_F(RouteEditTest, OpensOnTheRoutesAndTheWholeDatabase)
{
    // The active filter is set to show that the editor's database tree still lists both plants.
    globals().ActiveFilterID = pumps;   // the editor's database tree is never narrowed
    frmRouteEdit &editor = openEditor();
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Edit Route"));
    EXPECT_EQ(editor.parentWidget()->windowTitle(), QStringLiteral("Edit Route"));
    EXPECT_EQ(editor.Label9->text(), QStringLiteral("Route list"));
    EXPECT_EQ(editor.Label10->text(), QStringLiteral("Database structure"));
    EXPECT_EQ(editor.Label11->text(), QStringLiteral("Route structure"));
    EXPECT_EQ(editor.HelpContextID(), 40);
    // Only Monday and Spare appear, because Pumps and Fans have RRDir 0; the first row is selected
    // and its structure shown.
    EXPECT_EQ(editor.routeList().keys(), QStringList({listKey(monday), listKey(spare)}));
    EXPECT_EQ(editor.routeList().selectedKeys(), QStringList({listKey(monday)}));
    EXPECT_EQ(editor.routeTree().node("R").text(), QStringLiteral("Monday"));
    // The root's image is 34 for a route with no entries and becomes 2 once a machine is added.
    EXPECT_EQ(editor.routeTree().node("R").image(), 34);
    EXPECT_EQ(editor.databaseTree().node("R").text(), QStringLiteral("Demo"));
    EXPECT_EQ(editor.databaseTree().children("R"),
              QStringList({dbKey('I', north), dbKey('I', south)}));
    EXPECT_FALSE(editor.cmdAddMachine->isEnabled());
    EXPECT_FALSE(editor.cmdRemove->isEnabled());
    EXPECT_EQ(editor.cmdRemove->text(), QStringLiteral("Exclude"));
    EXPECT_FALSE(editor.cmdUp->isEnabled());
    EXPECT_TRUE(editor.cmdRename->isEnabled());
    EXPECT_TRUE(editor.cmdDelete->isEnabled());
    // Machines are counted first, then points, then directions, all zero for an empty route.
    EXPECT_EQ(counts(editor), QStringList({"0", "0", "0"}));
    EXPECT_EQ(editor.Label1->text(), QStringLiteral("Machines:"));
    EXPECT_TRUE(qobject_cast<QMdiSubWindow *>(editor.parentWidget()));

    // The filter command sets the same window up anew for filters: caption, list and Add agree.
    ASSERT_TRUE(MainWindowClicks::clickMenuCommand(*main, "butDataBase", "butDFilterEdit"));
    EXPECT_EQ(frmRouteEdit::loaded(), &editor);
    EXPECT_EQ(Forms::byName("frmRouteEdit").size(), 1);
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Edit filter"));
    EXPECT_EQ(editor.Label9->text(), QStringLiteral("Filter's list"));
    EXPECT_EQ(editor.Label11->text(), QStringLiteral("Filter structure"));
    EXPECT_EQ(editor.HelpContextID(), 202);
    EXPECT_EQ(editor.routeList().keys(), QStringList({listKey(pumps), listKey(fans)}));
    EXPECT_EQ(editor.routeTree().node("R").text(), QStringLiteral("Pumps"));
    QString caption;
    // A name added in filter mode is offered as NewFilter and stored with RRDir 0.
    nameNewEntry("Mixers", &caption);
    click(editor.cmdAdd);
    EXPECT_EQ(caption, QStringLiteral("Enter new name for: NewFilter"));
    EXPECT_EQ(value("SELECT RRDir FROM Route WHERE RRName = 'Mixers'").toInt(), 0);
}

TEST_F(RouteEditTest, AnEmptyListLeavesNothingToEdit)
{
    // Removing every route leaves only filters, so the route list opens empty.
    EXPECT_TRUE(db->exec("DELETE FROM Route WHERE RRDir <> 0"));
    frmRouteEdit &editor = openEditor();
    EXPECT_EQ(editor.routeList().rowCount(), 0);
    EXPECT_EQ(editor.routeTree().count(), 0);
    EXPECT_FALSE(editor.tvRoute->isEnabled());
    EXPECT_FALSE(editor.cmdRename->isEnabled());
    EXPECT_FALSE(editor.cmdDelete->isEnabled());
    EXPECT_FALSE(editor.cmdRemove->isEnabled());
    EXPECT_EQ(counts(editor), QStringList({"0", "0", "0"}));
    clickDatabaseNode(editor, dbKey('I', north));
    EXPECT_FALSE(editor.cmdAddMachine->isEnabled());
    // The disabled Add command is clicked anyway to show that it stores no plant.
    click(editor.cmdAddMachine);
    EXPECT_EQ(count("RPlant"), 0);
    // Holding Ctrl with nothing in the route tree moves nothing.
    QTest::keyPress(editor.tvTreeView, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_FALSE(editor.cmdUp->isEnabled());
    QTest::keyRelease(editor.tvTreeView, Qt::Key_Control);
}

TEST_F(RouteEditTest, ANewRouteIsStoredAndShownAndACancelStoresNothing)
{
    frmRouteEdit &editor = openEditor();
    QString caption;
    // The name is stored exactly as typed, spaces included, and with RRDir 1 because the editor is
    // in route mode.
    nameNewEntry("  Tuesday  ", &caption);
    click(editor.cmdAdd);
    EXPECT_EQ(caption, QStringLiteral("Enter new name for: NewRoute"));
    const std::int32_t tuesday = value("SELECT RRID FROM Route WHERE RRName = '  Tuesday  '").toInt();
    ASSERT_GT(tuesday, 0);
    EXPECT_EQ(value("SELECT RRDir FROM Route WHERE RRID = ?", {tuesday}).toInt(), 1);
    EXPECT_EQ(editor.routeList().selectedKeys(), QStringList({listKey(tuesday)}));
    EXPECT_EQ(editor.routeTree().keys(), QStringList({"R"}));
    EXPECT_EQ(editor.routeTree().node("R").text(), QStringLiteral("  Tuesday  "));

    // Cancel, and then OK on a name of only spaces, both store nothing.
    whenModalShown<frmRouteTip>([](frmRouteTip &dialog) {
        EXPECT_TRUE(WindowClicks::click(dialog.Command2));
    });
    click(editor.cmdAdd);
    whenModalShown<frmRouteTip>([](frmRouteTip &dialog) {
        dialog.Text1->setText("   ");
        EXPECT_TRUE(WindowClicks::click(dialog.Command1));
    });
    click(editor.cmdAdd);
    // Five entries: the fixture's four plus Tuesday.
    EXPECT_EQ(count("Route"), 5);
}

TEST_F(RouteEditTest, PlantsAndMachinesAreAddedWithoutDuplicates)
{
    frmRouteEdit &editor = openEditor();
    // A plant click enables Add and lists its machines as fan, then pump.
    clickDatabaseNode(editor, dbKey('I', north));
    EXPECT_TRUE(editor.cmdAddMachine->isEnabled());
    EXPECT_EQ(editor.databaseTree().children(dbKey('I', north)),
              QStringList({dbKey('M', fan), dbKey('M', pump)}));
    // No expand marker is shown under a machine, since this tree stops at machines.
    EXPECT_FALSE(editor.databaseTree().node(dbKey('M', fan)).childrenPending())
        << "points are never shown in this tree";

    pickMachine(editor, north, pump);
    // The pump brings 1 machine, its three points 1A, Bearing and Shaft (the Oil manual-entry
    // point is left out), and the three directions of 1A.
    click(editor.cmdAddMachine);
    // A route takes no manual-entry point.
    EXPECT_EQ(counts(editor), QStringList({"1", "3", "3"}));
    EXPECT_EQ(editor.routeTree().node("R").image(), 2);
    const QString plantEntry = editor.routeTree().children("R").value(0);
    const QString pumpEntry = editor.routeTree().children(plantEntry).value(0);
    EXPECT_EQ(editor.routeTree().node(plantEntry).text(), QStringLiteral("North"));
    EXPECT_EQ(texts(editor.routeTree(), editor.routeTree().children(pumpEntry)),
              QStringList({"1A", "Bearing", "Shaft"}));

    // Adding the same machine again shows an error and leaves the counts unchanged.
    prompts.expectMessage("This machine does already exist in the route!", MsgButtons::OK,
                          MsgIcon::Critical, 1, MsgResult::OK);
    click(editor.cmdAddMachine);
    prompts.verifyDone();
    EXPECT_EQ(counts(editor), QStringList({"1", "3", "3"}));

    // The plant adds only what is missing, without a message; a second click loads nothing twice.
    clickDatabaseNode(editor, dbKey('I', north));
    // Adding the whole plant brings in only the missing fan, taking the counts from 1,3,3 to
    // 2,4,4; a second add changes nothing, and the route still holds one plant entry.
    EXPECT_EQ(editor.databaseTree().childCount(dbKey('I', north)), 2);
    click(editor.cmdAddMachine);
    EXPECT_EQ(counts(editor), QStringList({"2", "4", "4"}));
    click(editor.cmdAddMachine);
    EXPECT_EQ(counts(editor), QStringList({"2", "4", "4"}));
    EXPECT_EQ(editor.routeTree().children("R"), QStringList({plantEntry}));

    // The root adds nothing.
    clickDatabaseNode(editor, "R");
    click(editor.cmdAddMachine);
    EXPECT_EQ(count("RMachine"), 2);

    // A filter takes every point.
    ASSERT_TRUE(MainWindowClicks::clickMenuCommand(*main, "butDataBase", "butDFilterEdit"));
    pickMachine(editor, north, pump);
    click(editor.cmdAddMachine);
    EXPECT_EQ(counts(editor), QStringList({"1", "4", "3"}));
}

// A machine or a plant that the database refuses to take into the route (another program holds
// it locked, say) is told with the engine's reason, and the route stays as it was.
TEST_F(RouteEditTest, AnAddTheDatabaseRefusesIsToldWithItsReason)
{
    frmRouteEdit &editor = openEditor();
    // The trigger aborts every insert into RMachine; the direct insert captures the engine's full
    // error text, so the expected message matches whatever the engine adds around the RAISE text.
    ASSERT_TRUE(db->exec("CREATE TRIGGER refuse_entry BEFORE INSERT ON RMachine "
                         "BEGIN SELECT RAISE(ABORT, 'routes are locked'); END"));
    EXPECT_FALSE(db->exec("INSERT INTO RMachine (RFID, MachineID) VALUES (0, 0)"));
    const QString reason = db->lastError();
    ASSERT_TRUE(reason.contains("routes are locked"));
    // The same refusal is checked for one machine and for a whole plant.
    for (const bool wholePlant : {false, true}) {
        SCOPED_TRACE(wholePlant ? "plant" : "machine");
        if (wholePlant)
            clickDatabaseNode(editor, dbKey('I', north));
        else
            pickMachine(editor, north, pump);
        prompts.expectMessage("The database refused the change.\r\n\r\n" + reason, MsgButtons::OK,
                              MsgIcon::Critical, 1, MsgResult::OK, "Edit Route");
        click(editor.cmdAddMachine);
        prompts.verifyDone();
        EXPECT_EQ(count("RMachine"), 0);
        // Nothing is shown under the root after the refusal.
        EXPECT_EQ(editor.routeTree().childCount("R"), 0);
    }
}

TEST_F(RouteEditTest, ARenameChangesTheListAndLeavesTheTreeUntilShownAgain)
{
    frmRouteEdit &editor = openEditor();
    // The rename dialog opens holding the current name.
    whenModalShown<frmEditItem>([](frmEditItem &dialog) {
        EXPECT_EQ(dialog.Text1->text(), QStringLiteral("Monday"));
        dialog.Text1->setText("Monday's round");
        EXPECT_TRUE(WindowClicks::click(dialog.Command1));
    });
    click(editor.cmdRename);
    EXPECT_EQ(editor.routeList().row(listKey(monday)).text(), QStringLiteral("Monday's round"));
    EXPECT_EQ(value("SELECT RRName FROM Route WHERE RRID = ?", {monday}).toString(),
              QStringLiteral("Monday's round"));
    // The tree root keeps the old name until the row is clicked again.
    EXPECT_EQ(editor.routeTree().node("R").text(), QStringLiteral("Monday"));
    clickRow(editor, listKey(monday));
    EXPECT_EQ(editor.routeTree().node("R").text(), QStringLiteral("Monday's round"));

    // Cancel leaves the new name in the list.
    whenModalShown<frmEditItem>([](frmEditItem &dialog) {
        EXPECT_TRUE(WindowClicks::click(dialog.Command2));
    });
    click(editor.cmdRename);
    EXPECT_EQ(editor.routeList().row(listKey(monday)).text(), QStringLiteral("Monday's round"));
}

TEST_F(RouteEditTest, DeletingTheActiveFilterClearsTheFilter)
{
    // The command bar is refreshed so that it shows Fans as the active filter before the delete.
    Globals &g = globals();
    g.ActiveFilterID = fans;
    g.ActiveFilterName = QStringLiteral("Fans");
    modGeneral::RefreshCommandBar();
    // Opened directly in filter mode through the filter command.
    frmRouteEdit &editor = openEditor("butDFilterEdit");
    clickRow(editor, listKey(fans));

    // No keeps all four entries; Yes below deletes Fans, leaving three, with Pumps selected and
    // shown.
    prompts.expectMessage("Delete filter Fans ?", MsgButtons::YesNo, MsgIcon::Exclamation, 1,
                          MsgResult::No);
    click(editor.cmdDelete);
    EXPECT_EQ(count("Route"), 4);

    prompts.expectMessage("Delete filter Fans ?", MsgButtons::YesNo, MsgIcon::Exclamation, 1,
                          MsgResult::Yes);
    click(editor.cmdDelete);
    EXPECT_EQ(count("Route"), 3);
    EXPECT_EQ(editor.routeList().keys(), QStringList({listKey(pumps)}));
    EXPECT_EQ(editor.routeTree().node("R").text(), QStringLiteral("Pumps"));
    // Deleting the active filter resets its id to 0, unchecks the filter tool and sets the status
    // pane to No Filter.
    EXPECT_EQ(g.ActiveFilterID, 0);
    EXPECT_FALSE(main->ABar2().tool("butSetFilter")->checked());
    EXPECT_EQ(main->ABar2View().pane(QStringLiteral("lblStaFilter"))->text(),
              QStringLiteral("No Filter"));

    // Deleting another filter leaves an active one alone.
    g.ActiveFilterID = monday;
    prompts.expectMessage("Delete filter Pumps ?", MsgButtons::YesNo, MsgIcon::Exclamation, 1,
                          MsgResult::Yes);
    click(editor.cmdDelete);
    EXPECT_EQ(g.ActiveFilterID, monday);
    EXPECT_EQ(editor.routeList().rowCount(), 0);
    EXPECT_FALSE(editor.cmdDelete->isEnabled());
}

TEST_F(RouteEditTest, UpdateRouteLoadsTheWindowAndSelectsTheEntry)
{
    // Kind and id are static settings read by UpdateRoute, so they are set before it runs.
    frmRouteEdit::setTypeRoute(RouteEditor::EditFilters);
    frmRouteEdit::setRouteID(fans);
    frmRouteEdit::UpdateRoute(*main);
    frmRouteEdit *editor = frmRouteEdit::loaded();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Edit filter"));
    EXPECT_EQ(editor->routeList().selectedKeys(), QStringList({listKey(fans)}));
    EXPECT_EQ(editor->routeTree().node("R").text(), QStringLiteral("Fans"));

    // An id of 0, or the id of a route while filters are listed, leaves the selection on Fans.
    frmRouteEdit::setRouteID(0);
    frmRouteEdit::UpdateRoute(*main);
    frmRouteEdit::setRouteID(monday);   // a route: not in the filter list
    frmRouteEdit::UpdateRoute(*main);
    EXPECT_EQ(editor->routeList().selectedKeys(), QStringList({listKey(fans)}));

    // Closed (Escape is Exit), the editor keeps its kind and route for the next opening.
    frmRouteEdit::ShowRouteEdit(*main);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(editor->tvTreeView, &escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(frmRouteEdit::loaded());
    EXPECT_TRUE(main->MDIClient()->subWindowList().isEmpty());
    EXPECT_EQ(frmRouteEdit::TypeRoute(), RouteEditor::EditFilters);
    EXPECT_EQ(frmRouteEdit::RouteID(), monday);
}

TEST_F(RouteEditTest, TheSettingPanelsFollowADirectionOfTheRoute)
{
    std::int32_t plantEntry = 0;
    // The pump is added without manual-entry points, and its H direction is excluded; its
    // directions come in the order V, H, A.
    EXPECT_TRUE(modDatabase::AddMachineToRoute(*db, monday, pump, north, false, plantEntry, false));
    EXPECT_TRUE(db->exec("UPDATE RDirection SET RDSpBoolean = 0 WHERE DirectionID = ?", {pumpH}));
    frmRouteEdit &editor = openEditor();
    // Descends root, plant, machine to reach the machine's first point, 1A.
    const QString point = editor.routeTree().children(
        editor.routeTree().children(editor.routeTree().children("R").value(0)).value(0)).value(0);
    const QStringList directions = editor.routeTree().children(point);
    ASSERT_EQ(directions.size(), 3);

    // A click opens no panel.
    clickRouteNode(editor, directions.at(0));
    EXPECT_TRUE(Forms::byName("frmRouteSetting").isEmpty());

    // A double-click on an excluded direction opens both for it, the route panel offset.
    main->show();
    UserEvents::settle();
    ASSERT_TRUE(UserEvents::doubleClick(editor.tvRoute, editor.routeTree().indexOf(directions.at(1))));
    auto *alarm = qobject_cast<frmAlarmSetting *>(Forms::byName("frmAlarmSetting").value(0));
    auto *route = qobject_cast<frmRouteSetting *>(Forms::byName("frmRouteSetting").value(0));
    ASSERT_TRUE(alarm);
    ASSERT_TRUE(route);
    EXPECT_EQ(alarm->DirectionID(), pumpH);
    EXPECT_EQ(route->DirectionID(), pumpH);
    EXPECT_EQ(route->StatusPanel1->text(), QStringLiteral("North\\Pump\\1A\\H"));
    // The route panel opens 300 twips right of and below the alarm panel.
    EXPECT_EQ(route->parentWidget()->pos() - alarm->parentWidget()->pos(),
              QPoint(Twips::pixelsX(300), Twips::pixelsY(300)));

    // Open panels follow clicked directions, and stay on them for other nodes.
    clickRouteNode(editor, directions.at(2));
    EXPECT_EQ(alarm->DirectionID(), pumpA);
    EXPECT_EQ(route->DirectionID(), pumpA);
    clickRouteNode(editor, point);
    EXPECT_EQ(route->DirectionID(), pumpA);
    // A second double-click uses the same panels.
    ASSERT_TRUE(UserEvents::doubleClick(editor.tvRoute, editor.routeTree().indexOf(directions.at(0))));
    EXPECT_EQ(route->DirectionID(), pumpV);
    EXPECT_EQ(Forms::byName("frmRouteSetting").size(), 1);

    // The panels stay when the editor closes.
    click(editor.cmdExit);
    EXPECT_EQ(Forms::byName("frmAlarmSetting").size(), 1);

    // The database editor uses the same panels.
    frmDatabaseEdit *databaseEditor = frmDatabaseEdit::ShowDatabaseEdit(*main, main->contributions().databaseEdit);
    // Set Route and Set Alarm in the database editor reuse the single open panels, and the alarm
    // panel moves to the selected direction H.
    for (const QString &node : {dbKey('I', north), dbKey('M', pump), dbKey('D', pumpH)})
        ASSERT_TRUE(WindowClicks::clickNode(databaseEditor->tvTreeView, node)) << node.toStdString();
    click(databaseEditor->cmdSetRoute);
    EXPECT_EQ(Forms::byName("frmRouteSetting").size(), 1);
    click(databaseEditor->cmdSetAlarm);
    EXPECT_EQ(Forms::byName("frmAlarmSetting").size(), 1);
    EXPECT_EQ(alarm->DirectionID(), pumpH);
}


TEST_F(RouteEditTest, ADoubleClickOnAManualEntryTemperatureOrSpeedPointOpensItsSettingsWindow)
{
    std::int32_t plantEntry = 0;
    // With the last argument true, the route also takes the manual-entry points Oil, Bearing and
    // Shaft beside 1A.
    EXPECT_TRUE(modDatabase::AddMachineToRoute(*db, monday, pump, north, false, plantEntry, true));
    frmRouteEdit &editor = openEditor();
    KeyedTree &route = editor.routeTree();
    const QString machineNode = route.children(route.children("R").value(0)).value(0);
    // The route's point nodes by the text the tree shows.
    QHash<QString, QString> points;
    for (const QString &node : route.children(machineNode))
        points.insert(route.node(node).text(), node);
    ASSERT_TRUE(points.contains("Oil") && points.contains("Bearing") && points.contains("Shaft"))
        << QStringList(points.keys()).join(',').toStdString();
    const auto settingsWindows = [] { return Forms::byName("frmMESetting"); };

    // A click opens nothing, nor does a double-click on a vibration point.
    main->show();
    UserEvents::settle();
    // A single click on Oil, or a double-click on the vibration point 1A, opens no settings
    // window.
    clickRouteNode(editor, points.value("Oil"));
    ASSERT_TRUE(UserEvents::doubleClick(editor.tvRoute, route.indexOf(points.value("1A"))));
    EXPECT_TRUE(settingsWindows().isEmpty());

    // A double-click on Oil opens one visible window on that point, with a path that ends at the
    // point.
    ASSERT_TRUE(UserEvents::doubleClick(editor.tvRoute, route.indexOf(points.value("Oil"))));
    ASSERT_EQ(settingsWindows().size(), 1);
    auto *settings = qobject_cast<frmMESetting *>(settingsWindows().first());
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->PointID(), oil);
    EXPECT_TRUE(settings->isVisible());
    EXPECT_FALSE(settings->parentWidget()->isHidden());
    EXPECT_EQ(settings->StatusPanel1->text(), QStringLiteral("North\\Pump\\Oil"));

    // The open window follows a clicked point; a double-click on another kind uses it again.
    clickRouteNode(editor, points.value("Bearing"));
    EXPECT_EQ(settings->PointID(), bearing);
    EXPECT_FALSE(settings->Frame2->isHidden()) << "a temperature point shows its emissivity";
    ASSERT_TRUE(UserEvents::doubleClick(editor.tvRoute, route.indexOf(points.value("Shaft"))));
    EXPECT_EQ(settings->PointID(), shaft);
    EXPECT_EQ(settingsWindows().size(), 1);
}

TEST_F(RouteEditTest, TheDatabaseTreeFollowsAMoveInTheDatabaseEditor)
{
    frmRouteEdit &editor = openEditor();
    clickDatabaseNode(editor, dbKey('I', north));
    ASSERT_EQ(editor.databaseTree().children(dbKey('I', north)),
              QStringList({dbKey('M', fan), dbKey('M', pump)}));

    frmDatabaseEdit *databaseEditor =
        frmDatabaseEdit::ShowDatabaseEdit(*main, main->contributions().databaseEdit);
    UserEvents::settle();
    for (const QString &node : {dbKey('I', north), dbKey('M', pump)})
        ASSERT_TRUE(WindowClicks::clickNode(databaseEditor->tvTreeView, node)) << node.toStdString();
    // Ctrl+Up on the pump in the database editor moves it above the fan, both in this tree and in
    // the stored TreeOrder.
    QTest::keyClick(databaseEditor->tvTreeView, Qt::Key_Up, Qt::ControlModifier);

    EXPECT_EQ(editor.databaseTree().children(dbKey('I', north)),
              QStringList({dbKey('M', pump), dbKey('M', fan)}));
    EXPECT_EQ(column("SELECT MachineID FROM Machine WHERE PlantID = ? ORDER BY TreeOrder", {north}),
              QVariantList({pump, fan}));
}

TEST_F(RouteEditTest, CountsOfFourDigitsShowWhole)
{
    const std::int32_t big = machine(south, "Big", 2);
    const std::int32_t shaft1 = point(big, "1B", "0", 1);
    // The 1200 directions are written in one transaction, all under the single point 1B of the new
    // machine.
    ASSERT_TRUE(db->exec(QStringLiteral("BEGIN")));
    for (int d = 1; d <= 1200; ++d)
        direction(shaft1, QStringLiteral("D%1").arg(d), d);
    ASSERT_TRUE(db->exec(QStringLiteral("COMMIT")));

    frmRouteEdit &editor = openEditor();
    pickMachine(editor, south, big);
    UserEvents::click(editor.cmdAddMachine);
    // 1200 directions give the direction count four digits.
    ASSERT_EQ(editor.Label4->text(), QStringLiteral("1200"));
    // Each count must be wide enough for its whole text and stay inside Frame1.
    for (QLabel *count : {editor.Label3, editor.Label6, editor.Label4}) {
        EXPECT_GE(count->contentsRect().width(),
                  count->fontMetrics().horizontalAdvance(count->text()))
            << count->objectName().toStdString() << " " << count->text().toStdString();
        EXPECT_LT(count->geometry().right(), editor.Frame1->width());
    }
    // The names keep to the left of their counts.
    const std::pair<QLabel *, QLabel *> rows[] = {
        {editor.Label1, editor.Label3}, {editor.Label5, editor.Label6}, {editor.Label2, editor.Label4}};
    // Each name label must end at or before the left edge of its count.
    for (const auto &[name, count] : rows)
        EXPECT_LE(name->geometry().right(), count->geometry().left());
}
