// The active-filter dialog: the choice of the filter that restricts every database tree.
#include "hierarchy/forms/frmDatabaseEdit.h"
#include "platform/windows/command_bar.h"
#include "platform/windows/forms_registry.h"
#include "route_windows_fixture.h"
#include "routes/active_filter_trees.h"
#include "routes/forms/frmRouteFilter.h"
#include "routes/forms/frmRouteSetting.h"
#include "routes/route_entries.h"
#include "shared/forms/locked_reads.h"
#include "support/file_lock_holder.h"
#include "support/user_events.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QPushButton>

namespace {

class RouteFilterTest : public RouteWindows {
protected:
    void SetUp() override
    {
        RouteWindows::SetUp();
        // Spare is added with 2 as its second argument and never appears among the dialog's keys,
        // which every key check below depends on.
        pumps = addRoute("Pumps", 0);
        monday = addRoute("Monday", 1);
        addRoute("Spare", 2);
        std::int32_t plantEntry = 0;
        // Putting the north plant's pump on Pumps gives that filter exactly one plant and one
        // machine, which the restricted trees in the Ok test count.
        EXPECT_TRUE(modDatabase::AddMachineToRoute(*db, pumps, pump, north, false, plantEntry, true));
    }

    // The dialog as the filter command shows it; the user acts while it is shown.
    void useDialog(std::function<void(frmRouteFilter &)> act)
    {
        // The act is registered before the click because the menu command shows the dialog
        // modally, so the click returns only once the dialog closes; every act must therefore end
        // it with close, cmdFinish or Escape, or the test waits on the dialog.
        whenModalShown<frmRouteFilter>(std::move(act));
        EXPECT_TRUE(MainWindowClicks::clickMenuCommand(*main, "butSetting", "butSetFilter"));
    }

    static void clickRow(frmRouteFilter &dialog, const QString &key)
    {
        // An ASSERT inside a helper only returns from the helper, so a failed click is reported
        // with its key but the calling act carries on.
        ASSERT_TRUE(WindowClicks::clickRow(dialog.lvRoute, key)) << key.toStdString();
    }

    static QList<int> pictures(frmRouteFilter &dialog)
    {
        // Icons are read in key order, so the result lines up with routeList().keys(); the one
        // icon that differs from the rest sits on the row the list marks.
        QList<int> images;
        for (const QString &k : dialog.routeList().keys())
            images << dialog.routeList().row(k).smallIcon();
        return images;
    }

    // Text of the status pane on the main window's second bar that names the active filter.
    QString filterPane() { return main->ABar2View().pane(QStringLiteral("lblStaFilter"))->text(); }

    std::int32_t pumps = 0, monday = 0;
};

} // namespace

TEST_F(RouteFilterTest, TheListMarksTheActiveFilterAndShowWaitsForAnEntry)
{
    // The active filter is set directly in the globals, so the list must mark Pumps from that
    // state alone.
    globals().ActiveFilterID = pumps;
    globals().ActiveFilterName = QStringLiteral("Pumps");
    useDialog([&](frmRouteFilter &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Filter Setting"));
        // R0, the no-filter row, always comes first, ahead of the routes in their added order.
        EXPECT_EQ(dialog.routeList().keys(),
                  QStringList({"R0", RouteKeys::MakeListKey(pumps), RouteKeys::MakeListKey(monday)}));
        // The no-filter row shows Demo, the same name ActiveFilterName takes when the filter is
        // cleared in the Ok test.
        EXPECT_EQ(dialog.routeList().row("R0").text(), QStringLiteral("Demo"));
        // The differing icon is on the Pumps row, the active filter, while the selection sits on
        // R0.
        EXPECT_EQ(pictures(dialog), QList<int>({2, 27, 2}));
        EXPECT_EQ(dialog.chosenId(), pumps);
        // The no-filter row is selected and names no entry to open.
        EXPECT_EQ(dialog.routeList().selectedKeys(), QStringList({"R0"}));
        EXPECT_FALSE(dialog.cmdShow->isEnabled());
        clickRow(dialog, RouteKeys::MakeListKey(monday));
        EXPECT_TRUE(dialog.cmdShow->isEnabled());
        clickRow(dialog, "R0");
        EXPECT_FALSE(dialog.cmdShow->isEnabled());
        dialog.close();   // the close box applies nothing
    });
    // Closing without Finish leaves the globals as they were.
    EXPECT_EQ(globals().ActiveFilterID, pumps);
}

TEST_F(RouteFilterTest, OkMakesTheChosenFilterActiveAndEveryTreeIsRestricted)
{
    // A database editor, a route editor and a route-settings panel are all opened first, so the
    // test can see Finish close every one of them.
    frmDatabaseEdit::ShowDatabaseEdit(*main, main->contributions().databaseEdit);
    openEditor();
    // A route-settings panel is open too.
    auto *panel = new frmRouteSetting(*main);
    main->MDIClient()->addSubWindow(panel)->setAttribute(Qt::WA_DeleteOnClose);
    panel->show();
    ASSERT_EQ(Forms::byName("frmRouteEdit").size(), 1);
    EXPECT_EQ(filterPane(), QStringLiteral("No Filter"));

    useDialog([&](frmRouteFilter &dialog) {
        clickRow(dialog, RouteKeys::MakeListKey(pumps));
        // Change moves the mark to the Pumps row at once but leaves ActiveFilterID at zero until
        // Finish.
        click(dialog.cmdChange);
        EXPECT_EQ(pictures(dialog), QList<int>({2, 27, 2}));
        EXPECT_EQ(globals().ActiveFilterID, 0) << "Change alone applies nothing";
        click(dialog.cmdFinish);
    });
    // Pending events from Finish run here, so the other windows have closed before they are
    // checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(globals().ActiveFilterID, pumps);
    EXPECT_EQ(globals().ActiveFilterName, QStringLiteral("Pumps"));
    EXPECT_TRUE(main->ABar2().tool("butSetFilter")->checked());
    EXPECT_EQ(filterPane(), QStringLiteral("Filter: Pumps"));
    // Every window but the main window closed, so that each tree is built again.
    EXPECT_TRUE(Forms::byName("frmRouteEdit").isEmpty());
    EXPECT_TRUE(Forms::byName("frmDatabaseEdit").isEmpty());
    for (QMdiSubWindow *sub : main->MDIClient()->subWindowList())
        EXPECT_TRUE(sub->isHidden()) << "no empty frame stays";

    KeyedTree tree;
    // The trees are filled from the active filter: the root reads the database name and the filter
    // name, and only the north plant, its pump and that pump's four points appear.
    ActiveFilter::FillTreePlants(tree);
    EXPECT_EQ(tree.node("R").text(), QStringLiteral("Demo - Pumps"));
    EXPECT_EQ(tree.children("R"), QStringList({dbKey('I', north)}));
    tree.select(dbKey('I', north));
    ActiveFilter::FillTreeMachines(tree, north);
    EXPECT_EQ(tree.children(dbKey('I', north)), QStringList({dbKey('M', pump)}));
    tree.select(dbKey('M', pump));
    ActiveFilter::FillTreePoints(tree, pump);
    EXPECT_EQ(tree.childCount(dbKey('M', pump)), 4);

    // The no-filter row clears it again.
    useDialog([&](frmRouteFilter &dialog) {
        EXPECT_EQ(pictures(dialog), QList<int>({2, 27, 2}));
        // A double-click on R0 acts as Change on that row: the mark moves from Pumps to the
        // no-filter row.
        ASSERT_TRUE(UserEvents::doubleClick(
            dialog.lvRoute, dialog.lvRoute->model()->index(dialog.routeList().indexOf("R0"), 0)));
        EXPECT_EQ(pictures(dialog), QList<int>({27, 2, 2}));
        click(dialog.cmdFinish);
    });
    EXPECT_EQ(globals().ActiveFilterID, 0);
    // Clearing the filter sets the name back to Demo, the no-filter row's text.
    EXPECT_EQ(globals().ActiveFilterName, QStringLiteral("Demo"));
    EXPECT_EQ(filterPane(), QStringLiteral("No Filter"));
    EXPECT_FALSE(main->ABar2().tool("butSetFilter")->checked());
}

TEST_F(RouteFilterTest, EscapeIsOkAndKeepsTheFilterButClosesTheWindows)
{
    globals().ActiveFilterID = pumps;
    globals().ActiveFilterName = QStringLiteral("Pumps");
    openEditor();
    useDialog([](frmRouteFilter &dialog) {
        // The key goes to the list rather than the dialog and still ends the dialog; the filter
        // stays Pumps and the editor opened before is closed, as after Finish.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(dialog.lvRoute, &escape);
    });
    EXPECT_EQ(globals().ActiveFilterID, pumps);
    EXPECT_TRUE(Forms::byName("frmRouteEdit").isEmpty());
}

TEST_F(RouteFilterTest, ShowOpensTheEditorOnTheEntryAndOkStillAppliesTheChoice)
{
    useDialog([&](frmRouteFilter &dialog) {
        clickRow(dialog, RouteKeys::MakeListKey(pumps));
        // Pumps is made the pending choice before both Shows, so the end of the test can see that
        // Show leaves that choice for Finish to apply.
        click(dialog.cmdChange);
        clickRow(dialog, RouteKeys::MakeListKey(monday));
        click(dialog.cmdShow);
        frmRouteEdit *editor = frmRouteEdit::loaded();
        // loaded() gives null when no editor is open; the dialog must still be closed here, or the
        // modal wait never ends.
        if (!editor) {
            ADD_FAILURE() << "Show opened no editor";
            dialog.close();   // the test ends rather than waiting on the dialog
            return;
        }
        EXPECT_TRUE(editor->isVisibleTo(main.get()));
        // Show on the Monday row opens the editor in route mode, titled Edit Route and rooted at
        // Monday.
        EXPECT_EQ(frmRouteEdit::TypeRoute(), RouteEditor::EditRoutes);
        EXPECT_EQ(editor->windowTitle(), QStringLiteral("Edit Route"));
        EXPECT_EQ(editor->routeTree().node("R").text(), QStringLiteral("Monday"));
        // The list is read again: the active filter's row is marked, the row stays selected.
        EXPECT_EQ(pictures(dialog), QList<int>({27, 2, 2}));
        EXPECT_EQ(dialog.routeList().selectedKeys(), QStringList({RouteKeys::MakeListKey(monday)}));
        EXPECT_TRUE(dialog.cmdShow->isEnabled());

        clickRow(dialog, RouteKeys::MakeListKey(pumps));
        click(dialog.cmdShow);
        // Show on the Pumps row switches the same editor object to filter mode, with its own title
        // and Pumps selected in its list.
        EXPECT_EQ(frmRouteEdit::TypeRoute(), RouteEditor::EditFilters);
        EXPECT_EQ(editor->windowTitle(), QStringLiteral("Edit filter"));
        EXPECT_EQ(editor->routeList().selectedKeys(), QStringList({RouteKeys::MakeListKey(pumps)}));
        click(dialog.cmdFinish);
    });
    // Finish applies the Pumps choice made with Change before both Shows.
    EXPECT_EQ(globals().ActiveFilterID, pumps);
}

// Opened while another program holds the database locked, the dialog lists the no-filter row it
// needs no database for and says under it that the database is locked, rather than offer a
// list without the active filter; the first click once the lock is gone brings the entries.
TEST_F(RouteFilterTest, AListTheLockKeptBackSaysSoAndShowsAtTheNextClick)
{
    globals().ActiveFilterID = pumps;
    globals().ActiveFilterName = QStringLiteral("Pumps");
    Connection &database = *globals().MainConnection;
    // A short busy timeout makes reads under the lock fail quickly instead of holding up the modal
    // dialog.
    ASSERT_TRUE(database.execDirect("PRAGMA busy_timeout = 50"));
    FileLockHolder otherProgram;
    // An empty string from lockDatabase means the lock is held.
    ASSERT_EQ(otherProgram.lockDatabase(database.connectionText()), QString());
    useDialog([&](frmRouteFilter &dialog) {
        EXPECT_EQ(dialog.routeList().keys(), QStringList({"R0"}));
        EXPECT_EQ(LockedReads::NoteOver(*dialog.lvRoute),
                  SqlConnection::LockedText(QDir::toNativeSeparators(database.connectionText())));
        EXPECT_FALSE(dialog.cmdShow->isEnabled());

        EXPECT_TRUE(otherProgram.release());
        UserEvents::settle();
        // After the release settles, one click anywhere in the list's viewport retries the read:
        // the note goes away and all rows come back with Pumps marked.
        UserEvents::click(dialog.lvRoute->viewport(), dialog.lvRoute->viewport()->rect().center());
        EXPECT_EQ(LockedReads::NoteOver(*dialog.lvRoute), QString());
        EXPECT_EQ(dialog.routeList().keys(),
                  QStringList({"R0", RouteKeys::MakeListKey(pumps), RouteKeys::MakeListKey(monday)}));
        EXPECT_EQ(pictures(dialog), QList<int>({2, 27, 2}));
        dialog.close();
    });
    EXPECT_EQ(globals().ActiveFilterID, pumps);
}
