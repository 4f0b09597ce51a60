// The route editor while another program holds the database locked: what it could not read says
// so and shows on the next click once the lock is gone; what it could not store says why and
// keeps what the user typed.
#include "route_windows_fixture.h"
#include "hierarchy/forms/frmAlarmSetting.h"
#include "routes/forms/frmRouteSetting.h"
#include "routes/forms/frmRouteFilter.h"
#include "routes/forms/frmRouteTip.h"
#include "routes/route_entries.h"
#include "shared/forms/frmEditItem.h"
#include "shared/forms/locked_reads.h"
#include "support/file_lock_holder.h"
#include "support/user_events.h"
#include "platform/windows/forms_registry.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

class RouteEditLockTest : public RouteWindows {
protected:
    void SetUp() override
    {
        RouteWindows::SetUp();
        monday = addRoute("Monday", 1);
        spare = addRoute("Spare", 2);
        std::int32_t plantEntry = 0;
        EXPECT_TRUE(modDatabase::AddMachineToRoute(*db, monday, pump, north, false, plantEntry, false));
        // The engine's wait for a lock, short for the tests.
        ASSERT_TRUE(mainConnection().execDirect("PRAGMA busy_timeout = 50"));
    }

    static Connection &mainConnection() { return *globals().MainConnection; }
    static QString lockedText()
    {
        return SqlConnection::LockedText(QDir::toNativeSeparators(mainConnection().connectionText()));
    }
    // Another program takes the database, and gives it back.
    void lock()
    {
        otherProgram = std::make_unique<FileLockHolder>();
        ASSERT_EQ(otherProgram->lockDatabase(mainConnection().connectionText()), QString());
    }
    void release()
    {
        ASSERT_TRUE(otherProgram->release());
        // The user's next action comes in a later turn of the event loop.
        UserEvents::settle();
    }

    // The stored warning level and envelope flag of a direction.
    QVariantList storedOf(std::int32_t direction) const
    {
        return {db->scalar("SELECT OverallW FROM Direction WHERE DirectionID = ?", {direction}),
                db->scalar("SELECT NarrowAL3 FROM Direction WHERE DirectionID = ?", {direction})};
    }

    // Both panels opened from the route on the pump's first direction (V), with a warning level
    // of 4.5 typed in the alarm panel and the envelope box switched in the route panel.
    struct TypedPanels {
        frmRouteEdit *editor = nullptr;
        QStringList directions;   // V, H, A in the route's order
        frmAlarmSetting *alarm = nullptr;
        frmRouteSetting *route = nullptr;
        bool envelope = false;   // what the route panel's box now says
        QList<DirectionSettingPanel *> panels() const { return {alarm, route}; }
    };
    void typeIntoBothPanels(TypedPanels &typed)
    {
        frmRouteEdit &editor = openEditor();
        typed.editor = &editor;
        const KeyedTree &route = editor.routeTree();
        const QString point = route.children(route.children(route.children("R").value(0)).value(0)).value(0);
        typed.directions = route.children(point);
        ASSERT_EQ(typed.directions.size(), 3);
        UserEvents::settle();
        ASSERT_TRUE(UserEvents::doubleClick(editor.tvRoute, route.indexOf(typed.directions.at(0))));
        typed.alarm = qobject_cast<frmAlarmSetting *>(Forms::byName("frmAlarmSetting").value(0));
        typed.route = qobject_cast<frmRouteSetting *>(Forms::byName("frmRouteSetting").value(0));
        ASSERT_TRUE(typed.alarm && typed.route);
        ASSERT_EQ(typed.alarm->DirectionID(), pumpV);
        UserEvents::retype(typed.alarm->txtWarning, "4.5");
        typed.envelope = !typed.route->CheckEnv->isChecked();
        click(typed.route->CheckEnv);
    }
    // The question of a panel whose change the lock refused, as another direction is clicked.
    static QString moveQuestion()
    {
        return "The database refused the change.\r\n\r\n" + lockedText()
               + "\r\n\r\nShow the other direction without it?";
    }

    std::unique_ptr<FileLockHolder> otherProgram;
    std::int32_t monday = 0, spare = 0;
};

} // namespace

// The editor opened while the database is locked: the list says that it is, not that there is no
// route; the first click once the lock is gone shows the routes and the first one's structure.
TEST_F(RouteEditLockTest, AListTheLockKeptBackSaysSoAndShowsAtTheNextClick)
{
    lock();
    frmRouteEdit &editor = openEditor();
    EXPECT_EQ(editor.routeList().rowCount(), 0);
    EXPECT_EQ(LockedReads::NoteOver(*editor.lvRoute), lockedText());
    EXPECT_FALSE(editor.cmdRename->isEnabled());
    EXPECT_FALSE(editor.cmdDelete->isEnabled());

    release();
    UserEvents::click(editor.lvRoute->viewport(), QPoint(5, 5));
    EXPECT_EQ(LockedReads::NoteOver(*editor.lvRoute), QString());
    EXPECT_EQ(editor.routeList().keys(),
              QStringList({RouteKeys::MakeListKey(monday), RouteKeys::MakeListKey(spare)}));
    EXPECT_EQ(editor.routeTree().node("R").text(), QStringLiteral("Monday"));
    EXPECT_EQ(counts(editor), QStringList({"1", "3", "3"}));
    EXPECT_TRUE(editor.cmdRename->isEnabled());
    EXPECT_EQ(editor.databaseTree().children("R"), QStringList({dbKey('I', north), dbKey('I', south)}));
}

// A route chosen while the database is locked is not shown as a route without entries, nor
// counted as one; a click in its tree once the lock is gone shows it.
TEST_F(RouteEditLockTest, ARouteTheLockKeptBackSaysSoAndShowsAtTheNextClick)
{
    frmRouteEdit &editor = openEditor();
    clickRow(editor, RouteKeys::MakeListKey(spare));
    clickRow(editor, RouteKeys::MakeListKey(monday));
    UserEvents::settle();
    lock();
    clickRow(editor, RouteKeys::MakeListKey(spare));
    EXPECT_EQ(editor.routeTree().count(), 0);
    EXPECT_EQ(LockedReads::NoteOver(*editor.tvRoute), lockedText());
    EXPECT_EQ(counts(editor), QStringList({"", "", ""}));

    release();
    UserEvents::click(editor.tvRoute->viewport(), QPoint(5, 5));
    EXPECT_EQ(LockedReads::NoteOver(*editor.tvRoute), QString());
    EXPECT_EQ(editor.routeTree().node("R").text(), QStringLiteral("Spare"));
    EXPECT_EQ(counts(editor), QStringList({"0", "0", "0"}));
}

// A new route the lock refuses: the user learns that it was not added and why, and the name
// dialog comes again with the name as typed; once the lock is gone, OK adds it.
TEST_F(RouteEditLockTest, AnAddTheLockRefusesSaysWhyAndOffersTheTypedNameAgain)
{
    frmRouteEdit &editor = openEditor();
    lock();
    QString offeredAgain, captionAgain;
    answerInTurn<frmRouteTip>({
        [](frmRouteTip &dialog) {
            dialog.Text1->setText(QStringLiteral("Pumps east"));
            EXPECT_TRUE(WindowClicks::click(dialog.Command1));
        },
        [&](frmRouteTip &dialog) {
            offeredAgain = dialog.Text1->text();
            captionAgain = dialog.windowTitle();
            release();
            EXPECT_TRUE(WindowClicks::click(dialog.Command1));
        },
    });
    prompts.expectMessage("The route was not added.\r\n\r\n" + lockedText(), MsgButtons::OK,
                          MsgIcon::Exclamation, 1, MsgResult::OK, "Edit Route");
    click(editor.cmdAdd);
    prompts.verifyDone();
    EXPECT_EQ(offeredAgain, QStringLiteral("Pumps east"));
    EXPECT_EQ(captionAgain, QStringLiteral("Enter new name for: NewRoute")) << "the offer stays in the caption";
    const std::int32_t added = value("SELECT RRID FROM Route WHERE RRName = 'Pumps east'").toInt();
    ASSERT_GT(added, 0);
    EXPECT_EQ(editor.routeList().selectedKeys(), QStringList({RouteKeys::MakeListKey(added)}));
    EXPECT_EQ(editor.routeTree().node("R").text(), QStringLiteral("Pumps east"));

    // A cancel of the dialog offered again keeps the list as it was.
    lock();
    answerInTurn<frmRouteTip>({
        [](frmRouteTip &dialog) {
            dialog.Text1->setText(QStringLiteral("Fans west"));
            EXPECT_TRUE(WindowClicks::click(dialog.Command1));
        },
        [](frmRouteTip &dialog) { EXPECT_TRUE(WindowClicks::click(dialog.Command2)); },
    });
    prompts.expectMessage("The route was not added.\r\n\r\n" + lockedText(), MsgButtons::OK,
                          MsgIcon::Exclamation, 1, MsgResult::OK, "Edit Route");
    click(editor.cmdAdd);
    prompts.verifyDone();
    release();
    EXPECT_EQ(count("Route"), 3);
    EXPECT_EQ(editor.routeList().rowCount(), 3);
}

// A rename and a delete the lock refuses say why; the name typed is offered again, and the list
// keeps the route under its old name.
TEST_F(RouteEditLockTest, ARenameOrDeleteTheLockRefusesSaysWhy)
{
    frmRouteEdit &editor = openEditor();
    const QString key = RouteKeys::MakeListKey(monday);
    lock();
    QString offeredAgain;
    answerInTurn<frmEditItem>({
        [](frmEditItem &dialog) {
            dialog.Text1->setText(QStringLiteral("Tuesday"));
            EXPECT_TRUE(WindowClicks::click(dialog.Command1));
        },
        [&](frmEditItem &dialog) {
            offeredAgain = dialog.Text1->text();
            EXPECT_TRUE(WindowClicks::click(dialog.Command2));
        },
    });
    const QString refused = "The database refused the change.\r\n\r\n" + lockedText();
    prompts.expectMessage(refused, MsgButtons::OK, MsgIcon::Critical, 1, MsgResult::OK, "Edit Route");
    click(editor.cmdRename);
    prompts.verifyDone();
    EXPECT_EQ(offeredAgain, QStringLiteral("Tuesday"));
    EXPECT_EQ(editor.routeList().row(key).text(), QStringLiteral("Monday"));

    prompts.expectMessage("Delete route Monday ?", MsgButtons::YesNo, MsgIcon::Exclamation, 1,
                          MsgResult::Yes);
    prompts.expectMessage(refused, MsgButtons::OK, MsgIcon::Critical, 1, MsgResult::OK, "Edit Route");
    click(editor.cmdDelete);
    prompts.verifyDone();
    release();
    EXPECT_EQ(editor.routeList().row(key).text(), QStringLiteral("Monday"));
    EXPECT_EQ(value("SELECT RRName FROM Route WHERE RRID = ?", {monday}).toString(),
              QStringLiteral("Monday"));
}

// The editor's list was kept back by the lock; Show in the filter dialog, once the lock is gone,
// opens the editor on the entry asked for, not on the first one.
TEST_F(RouteEditLockTest, ShowOnAnEntryReadsTheListTheLockKeptBack)
{
    const std::int32_t tuesday = addRoute("Tuesday", 1);
    lock();
    frmRouteEdit &editor = openEditor();
    ASSERT_EQ(editor.routeList().rowCount(), 0);
    release();
    whenModalShown<frmRouteFilter>([&](frmRouteFilter &dialog) {
        EXPECT_TRUE(WindowClicks::clickRow(dialog.lvRoute, RouteKeys::MakeListKey(tuesday)));
        EXPECT_TRUE(WindowClicks::click(dialog.cmdShow));
        dialog.close();
    });
    EXPECT_TRUE(MainWindowClicks::clickMenuCommand(*main, "butSetting", "butSetFilter"));
    EXPECT_EQ(LockedReads::NoteOver(*editor.lvRoute), QString());
    EXPECT_EQ(editor.routeList().selectedKeys(), QStringList({RouteKeys::MakeListKey(tuesday)}));
    EXPECT_EQ(editor.routeTree().node("R").text(), QStringLiteral("Tuesday"));
}

// A move the lock refuses: the user learns why, and the tree shows the route as it is stored,
// not the order that was not stored; once the lock is gone, the move is stored.
TEST_F(RouteEditLockTest, AMoveTheLockRefusesSaysWhyAndShowsTheStoredOrder)
{
    std::int32_t plantEntry = 0;
    const std::int32_t fanEntry =
        modDatabase::AddMachineToRoute(*db, monday, fan, north, false, plantEntry, false);
    ASSERT_GT(fanEntry, 0);
    frmRouteEdit &editor = openEditor();
    clickRow(editor, RouteKeys::MakeListKey(monday));
    const QString plant = editor.routeTree().node(key('M', fanEntry)).parentKey();
    const QStringList stored = editor.routeTree().children(plant);
    ASSERT_EQ(stored.size(), 2);
    clickRouteNode(editor, stored.first());
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    QApplication::sendEvent(editor.tvRoute, &press);
    ASSERT_TRUE(editor.cmdDown->isEnabled());

    lock();
    prompts.expectMessage("The database refused the change.\r\n\r\n" + lockedText(), MsgButtons::OK,
                          MsgIcon::Critical, 1, MsgResult::OK, "Edit Route");
    click(editor.cmdDown);
    prompts.verifyDone();
    EXPECT_NE(editor.routeTree().children(plant), QStringList({stored.last(), stored.first()}))
        << "an order that was not stored is not shown";

    release();
    UserEvents::click(editor.tvRoute->viewport(), QPoint(5, 5));
    EXPECT_EQ(editor.routeTree().children(plant), stored);
    clickRouteNode(editor, stored.first());
    QApplication::sendEvent(editor.tvRoute, &press);
    click(editor.cmdDown);
    EXPECT_EQ(editor.routeTree().children(plant), QStringList({stored.last(), stored.first()}));
    EXPECT_EQ(column("SELECT RMID FROM RMachine WHERE RFID = ? ORDER BY RMIndex", {plantEntry}),
              QVariantList({stored.last().mid(1).toInt(), stored.first().mid(1).toInt()}));
}

// A removal the lock refuses: the user learns why, and the machine stays in the tree as it stays
// in the route, its command still offered.
TEST_F(RouteEditLockTest, ARemovalTheLockRefusesSaysWhyAndKeepsTheEntry)
{
    frmRouteEdit &editor = openEditor();
    clickRow(editor, RouteKeys::MakeListKey(monday));
    const std::int32_t pumpEntry =
        value("SELECT RMID FROM RMachine WHERE MachineID = ?", {pump}).toInt();
    const QString machine = key('M', pumpEntry);
    ASSERT_TRUE(editor.routeTree().contains(machine));
    clickRouteNode(editor, machine);
    ASSERT_TRUE(editor.cmdRemove->isEnabled());

    lock();
    prompts.expectMessage("Remove this machine?", MsgButtons::YesNo, MsgIcon::Exclamation, 1,
                          MsgResult::Yes);
    prompts.expectMessage("The database refused the change.\r\n\r\n" + lockedText(), MsgButtons::OK,
                          MsgIcon::Critical, 1, MsgResult::OK, "Edit Route");
    click(editor.cmdRemove);
    prompts.verifyDone();
    release();
    EXPECT_TRUE(editor.routeTree().contains(machine));
    EXPECT_TRUE(editor.cmdRemove->isEnabled());
    EXPECT_EQ(count("RMachine"), 1);
}

// A setting panel opened from the route under the lock names the direction as the route shows it
// under the reason, not an empty path, with no database editor open to name it; once the lock is
// gone the panel reads the direction and shows the same path from the database.
TEST_F(RouteEditLockTest, ASettingPanelOpenedUnderTheLockNamesTheDirectionAsTheRouteShowsIt)
{
    frmRouteEdit &editor = openEditor();
    const KeyedTree &route = editor.routeTree();
    const QString point = route.children(route.children(route.children("R").value(0)).value(0)).value(0);
    const QStringList directions = route.children(point);
    ASSERT_EQ(directions.size(), 3);
    const auto pathOf = [&route](const QString &key) {
        return QStringLiteral("North\\Pump\\1A\\") + route.node(key).text();
    };
    UserEvents::settle();
    lock();
    ASSERT_TRUE(UserEvents::doubleClick(editor.tvRoute, route.indexOf(directions.at(0))));
    auto *alarm = qobject_cast<frmAlarmSetting *>(Forms::byName("frmAlarmSetting").value(0));
    auto *routePanel = qobject_cast<frmRouteSetting *>(Forms::byName("frmRouteSetting").value(0));
    ASSERT_TRUE(alarm);
    ASSERT_TRUE(routePanel);
    // Opened on a direction, and following another one clicked in the route.
    for (const QString &direction : {directions.at(0), directions.at(1)}) {
        if (direction != directions.at(0))
            clickRouteNode(editor, direction);
        for (const DirectionSettingPanel *panel : {static_cast<DirectionSettingPanel *>(alarm),
                                                   static_cast<DirectionSettingPanel *>(routePanel)}) {
            SCOPED_TRACE(panel->objectName().toStdString() + " on " + direction.toStdString());
            EXPECT_TRUE(panel->isUnread());
            EXPECT_EQ(panel->unreadText(), lockedText() + "\n\n" + pathOf(direction));
        }
    }
    const QString path = pathOf(directions.at(1));

    release();
    QTest::mouseClick(routePanel, Qt::LeftButton, {}, QPoint(5, 5));
    UserEvents::settle();
    EXPECT_FALSE(routePanel->isUnread());
    EXPECT_EQ(routePanel->StatusPanel1->text(), path);
}

// The panels the route opened hold changes when another direction of the route is clicked under
// the lock: the alarm panel tells the refusal and asks. No (the default) keeps both on their
// direction with what was typed and the route's path of it, the route panel unasked, and Save
// stores it once the lock is gone; Yes to both takes each to the clicked direction, which it
// says it could not read, and nothing is stored.
TEST_F(RouteEditLockTest, PanelsKeepWhatTheLockRefusedWhenTheRouteMovesThemUntilTheUserDropsIt)
{
    for (const MsgResult answer : {MsgResult::No, MsgResult::Yes}) {
        const bool keep = answer == MsgResult::No;
        SCOPED_TRACE(keep ? "kept" : "dropped");
        TypedPanels typed;
        typeIntoBothPanels(typed);
        if (HasFatalFailure())
            return;
        frmRouteEdit &editor = *typed.editor;
        const QVariantList before = storedOf(pumpV);

        lock();
        prompts.expectMessage(moveQuestion(), MsgButtons::YesNo, MsgIcon::Exclamation, 2, answer,
                              "Alarm settings");
        if (!keep)
            prompts.expectMessage(moveQuestion(), MsgButtons::YesNo, MsgIcon::Exclamation, 2, answer,
                                  "Route settings");
        clickRouteNode(editor, typed.directions.at(1));
        prompts.verifyDone();
        for (DirectionSettingPanel *panel : typed.panels()) {
            SCOPED_TRACE(panel->objectName().toStdString());
            EXPECT_EQ(panel->DirectionID(), keep ? pumpV : pumpH);
            EXPECT_EQ(panel->isChanged(), keep);
            EXPECT_EQ(panel->isUnread(), !keep);
            if (keep) {
                EXPECT_EQ(panel->StatusPanel1->text(), "North\\Pump\\1A\\V");
            }
        }
        if (keep) {
            EXPECT_EQ(typed.alarm->txtWarning->text(), "4.5");
            EXPECT_EQ(typed.route->CheckEnv->isChecked(), typed.envelope);
        }

        release();
        EXPECT_EQ(storedOf(pumpV), before) << "nothing stored under the lock";
        click(typed.alarm->cmdOK);   // disabled when the change was dropped
        click(typed.route->cmdOK);
        EXPECT_EQ(storedOf(pumpV),
                  keep ? QVariantList({4.5, typed.envelope ? 1 : 0}) : before);
        ASSERT_TRUE(db->exec("UPDATE Direction SET OverallW = ?, NarrowAL3 = ? WHERE DirectionID = ?",
                             {before.at(0), before.at(1), pumpV}));
        click(typed.route->cmdCancel);
        click(typed.alarm->cmdCancel);
        click(editor.cmdExit);
        UserEvents::settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A move to another direction is one decision for both panels: Yes to the alarm panel's question
// and No to the route panel's keep both on their direction with what was typed in each, and the
// route tree goes back to it, so that the tree and the panels show one direction; nothing is
// stored under the lock. The next click once the lock is gone stores both and moves them.
TEST_F(RouteEditLockTest, APanelKeptOnItsDirectionKeepsTheOtherAndTheRouteTreeThere)
{
    TypedPanels typed;
    typeIntoBothPanels(typed);
    if (HasFatalFailure())
        return;
    frmRouteEdit &editor = *typed.editor;
    const KeyedTree &route = editor.routeTree();
    ASSERT_EQ(route.selectedKey(), typed.directions.at(0));
    const QVariantList before = storedOf(pumpV);

    lock();
    prompts.expectMessage(moveQuestion(), MsgButtons::YesNo, MsgIcon::Exclamation, 2, MsgResult::Yes,
                          "Alarm settings");
    prompts.expectMessage(moveQuestion(), MsgButtons::YesNo, MsgIcon::Exclamation, 2, MsgResult::No,
                          "Route settings");
    clickRouteNode(editor, typed.directions.at(1));
    prompts.verifyDone();
    for (DirectionSettingPanel *panel : typed.panels()) {
        SCOPED_TRACE(panel->objectName().toStdString());
        EXPECT_EQ(panel->DirectionID(), pumpV);
        EXPECT_TRUE(panel->isChanged());
        EXPECT_FALSE(panel->isUnread());
        EXPECT_EQ(panel->StatusPanel1->text(), "North\\Pump\\1A\\V");
    }
    EXPECT_EQ(typed.alarm->txtWarning->text(), "4.5");
    EXPECT_EQ(typed.route->CheckEnv->isChecked(), typed.envelope);
    EXPECT_EQ(route.selectedKey(), typed.directions.at(0)) << "the route tree is back on the panels' direction";
    EXPECT_EQ(editor.tvRoute->currentIndex(), route.indexOf(typed.directions.at(0)));

    release();
    EXPECT_EQ(storedOf(pumpV), before) << "nothing stored under the lock";
    clickRouteNode(editor, typed.directions.at(1));
    EXPECT_EQ(storedOf(pumpV), QVariantList({4.5, typed.envelope ? 1 : 0}));
    for (DirectionSettingPanel *panel : typed.panels())
        EXPECT_EQ(panel->DirectionID(), pumpH) << panel->objectName().toStdString();
    EXPECT_EQ(route.selectedKey(), typed.directions.at(1));
}

// The machine of the route clicked between (no panel follows a machine): a panel kept on its
// direction takes the route tree back to that direction, not to the machine last clicked.
TEST_F(RouteEditLockTest, APanelKeptTakesTheRouteTreeBackToItsDirectionAfterAMachineClick)
{
    TypedPanels typed;
    typeIntoBothPanels(typed);
    if (HasFatalFailure())
        return;
    frmRouteEdit &editor = *typed.editor;
    const KeyedTree &route = editor.routeTree();
    const QString machine = route.children(route.children("R").value(0)).value(0);
    clickRouteNode(editor, machine);
    ASSERT_EQ(route.selectedKey(), machine);

    lock();
    prompts.expectMessage(moveQuestion(), MsgButtons::YesNo, MsgIcon::Exclamation, 2, MsgResult::No,
                          "Alarm settings");
    clickRouteNode(editor, typed.directions.at(1));
    prompts.verifyDone();
    for (DirectionSettingPanel *panel : typed.panels())
        EXPECT_EQ(panel->DirectionID(), pumpV) << panel->objectName().toStdString();
    EXPECT_EQ(route.selectedKey(), typed.directions.at(0)) << "the route tree is back on the panels' direction";
    EXPECT_EQ(editor.tvRoute->currentIndex(), route.indexOf(typed.directions.at(0)));
    release();
}
