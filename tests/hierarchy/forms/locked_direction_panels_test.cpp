// The database editor's alarm-limit and route-settings panels while another program holds the
// database locked: a panel that could not read its direction says so and names it, holds no
// values (none of the direction shown before, no zeros, no defaults), stores nothing, and reads
// the direction at the user's next action in it once the lock is gone; what is saved afterwards
// is what was read and what was typed, nothing else.
#include "frmDatabaseEdit_fixture.h"
#include "hierarchy/forms/frmAlarmSetting.h"
#include "platform/windows/forms_registry.h"
#include "routes/forms/frmRouteSetting.h"
#include "shared/forms/child_forms.h"
#include "shell/alarm_check_timer.h"
#include "support/file_lock_holder.h"
#include "support/user_events.h"
#include "trends/forms/wait_noting_connection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTimer>
#include <QTimerEvent>
#include <algorithm>
#include <functional>

namespace {

// Every stored setting of a direction, alarm part and collection part.
const QStringList SettingColumns = {
    "AlarmUnit", "AlarmAverage", "OverallW",  "OverallD",    "OverallWg",  "OverallDg",
    "NarrowAL1", "NarrowAL2",    "RCollectBC", "RCollectTime", "RFmax",     "RResolution",
    "RSampleNos", "RTransdID",   "NarrowAL3", "NarrowAL4",   "RCollectEnv_FRange"};

using Stored = QMap<int, QVariantList>;   // direction -> its settings in SettingColumns' order

class LockedDirectionPanels : public DatabaseEditTest {
protected:
    FileLockHolder otherProgram;
    QString locked;   // the sentence of the lock, naming the database
    int directionV = 0, point1B = 0, directionA = 0;

    void SetUp() override
    {
        DatabaseEditTest::SetUp();
        ASSERT_TRUE(db->execDirect("PRAGMA busy_timeout = 50"));
        locked = SqlConnection::LockedText(QDir::toNativeSeparators(db->connectionText()));
        directionV = insert("INSERT INTO Direction (PointID, Name, TreeOrder) VALUES (?, 'V', 2)",
                            {point1A});
        point1B = insert("INSERT INTO Point (MachineID, Name, FlagKey, TreeOrder) "
                         "VALUES (?, '1B', '0', 3)",
                         {fan1});
        directionA = insert("INSERT INTO Direction (PointID, Name, TreeOrder) VALUES (?, 'A', 1)",
                            {point1B});
        // Settings of their own in every direction, none of them zero or a default; the route
        // part's fixed values (no time collection, 0.5 Hz, 8 samples, no transducer) as a route
        // save writes them.
        store(directionH, {1, 51, 3, 6, 1.5, 2.5, 4, 8, 1, 0, 6400, 0.5, 8, 0, 1, 2000, 3});
        store(directionV, {1, 50, 7, 9, 0.5, 0.75, 1.25, 2.25, 0, 0, 1600, 0.5, 8, 0, 0, 500, 2});
        store(directionA, {1, 52, 2, 3, 1, 2, 3, 5, 1, 0, 3200, 0.5, 8, 0, 1, 1000, 4});
        // On the screen, so that the panels take clicks.
        showActive();
    }

    void TearDown() override
    {
        otherProgram.release();
        DatabaseEditTest::TearDown();
    }

    void store(int direction, const QVariantList &values)
    {
        QStringList sets;
        for (const QString &column : SettingColumns)
            sets << column + " = ?";
        ASSERT_TRUE(db->exec("UPDATE Direction SET " + sets.join(", ") + " WHERE DirectionID = ?",
                             QVariantList(values) << direction))
            << db->lastError().toStdString();
    }

    Stored stored()
    {
        Stored all;
        for (const int direction : {directionH, directionV, directionA})
            for (const QString &column : SettingColumns)
                all[direction] << db->scalar("SELECT " + column + " FROM Direction WHERE DirectionID = ?",
                                             {direction});
        return all;
    }

    void lock() { ASSERT_EQ(otherProgram.lockDatabase(db->connectionText()), QString()); }
    // The lock goes, and the program turns to its event loop before the user acts again.
    void unlock()
    {
        ASSERT_TRUE(otherProgram.release());
        UserEvents::settle();
    }

    // The editor open on Fan 1 with the direction selected.
    void selectDirection(int direction)
    {
        open();
        click(key('I', mill));
        click(key('M', fan1));
        click(key('D', direction));
    }

    static QLabel *note(QWidget *panel) { return panel->findChild<QLabel *>("lblUnread"); }

    // Once the lock is gone (nothing was stored under it), the panel's close stores what was
    // typed into H's `column`, and nothing else.
    void closeStoresTyped(DirectionSettingPanel *shown, const Stored &before, const char *column,
                          const QVariant &typed)
    {
        const QPointer<DirectionSettingPanel> panel = shown;
        unlock();
        EXPECT_EQ(stored(), before) << "nothing stored under the lock";
        press(panel->cmdCancel);
        closedGo();
        EXPECT_FALSE(panel);
        Stored expected = before;
        expected[directionH][SettingColumns.indexOf(column)] = typed;
        EXPECT_EQ(stored(), expected);
    }

    // The question of a panel whose change the lock refused as it was to close or move on.
    QString refusedQuestion(const char *leaving) const
    {
        return "The database refused the change.\r\n\r\n" + locked + "\r\n\r\n" + leaving;
    }

    // The editor on H, the lock taken, and the panel that `button` opens.
    template <class Panel>
    Panel *openUnderTheLock(QPushButton *frmDatabaseEdit::*button, const char *name)
    {
        selectDirection(directionH);
        lock();
        press(editor->*button);
        return Forms::firstLoaded<Panel>(QString::fromLatin1(name));
    }

    // The lock gone, nothing was stored meanwhile; a click in the panel reads its direction.
    void readAfterTheLock(DirectionSettingPanel *panel, const Stored &before)
    {
        unlock();
        EXPECT_EQ(stored(), before);
        QTest::mouseClick(note(panel), Qt::LeftButton);
        EXPECT_FALSE(panel->isUnread());
        EXPECT_FALSE(note(panel)->isVisible());
        EXPECT_FALSE(panel->cmdOK->isEnabled()) << "nothing changed yet";
    }

    // What a panel that could not read its direction shows: the lock and the direction's path in
    // place of its values, which take nothing, and no button that copies, pastes or stores.
    void expectUnread(DirectionSettingPanel *panel, const QString &path,
                      const QList<QWidget *> &values, const char *when)
    {
        SCOPED_TRACE(when);
        EXPECT_TRUE(panel->isUnread());
        EXPECT_EQ(panel->unreadText(), locked + "\n\n" + path);
        ASSERT_TRUE(note(panel));
        EXPECT_TRUE(note(panel)->isVisible());
        EXPECT_EQ(note(panel)->text(), panel->unreadText());
        EXPECT_EQ(panel->StatusPanel1->text(), path);
        for (QWidget *value : values)
            EXPECT_FALSE(value->isEnabled()) << value->metaObject()->className();
        for (QPushButton *button : {panel->cmdOK, panel->Command3, panel->cmdCopy, panel->cmdPaste})
            EXPECT_FALSE(button->isEnabled());
        EXPECT_FALSE(panel->isChanged());
    }
};

QStringList limitTexts(const frmAlarmSetting &panel)
{
    return {panel.Combo1->currentText(), panel.Combo2->currentText(), panel.txtWarning->text(),
            panel.txtDanger->text(),     panel.txtWarningG->text(),   panel.txtDangerG->text(),
            panel.txtW_EN->text(),       panel.txtD_EN->text()};
}

} // namespace

// Opened on H under the lock, and moved to V under it: the panel says that the database is
// locked and names the direction, shows no limit (not H's, not zeros) and stores nothing. The
// next click in it once the lock is gone reads V; a limit typed then is stored for V with V's
// other limits as they were, and nothing else changes.
TEST_F(LockedDirectionPanels, TheAlarmPanelUnderTheLockHoldsNoLimitsAndSavesOnlyWhatWasReadOrTyped)
{
    const Stored before = stored();
    auto *panel = openUnderTheLock<frmAlarmSetting>(&frmDatabaseEdit::cmdSetAlarm, "frmAlarmSetting");
    ASSERT_TRUE(panel);
    const QList<QWidget *> values = {panel->Combo1,      panel->Combo2,    panel->txtWarning,
                                     panel->txtDanger,   panel->txtWarningG, panel->txtDangerG,
                                     panel->txtW_EN,     panel->txtD_EN,   panel->Command2};
    expectUnread(panel, "Mill\\Fan 1\\1A\\H", values, "opened under the lock");
    EXPECT_EQ(limitTexts(*panel), QStringList(8)) << "no limit that was not read";

    // A click in the panel under the lock reads again and finds the lock again, without a word.
    QTest::mouseClick(note(panel), Qt::LeftButton);
    expectUnread(panel, "Mill\\Fan 1\\1A\\H", values, "clicked under the lock");

    click(key('D', directionV));
    ASSERT_EQ(panel->DirectionID(), directionV);
    expectUnread(panel, "Mill\\Fan 1\\1A\\V", values, "moved to V under the lock");
    EXPECT_EQ(limitTexts(*panel), QStringList(8)) << "none of H's limits stays for V";
    press(panel->cmdOK);   // disabled: stores nothing

    readAfterTheLock(panel, before);
    EXPECT_EQ(limitTexts(*panel),
              QStringList({"mm/s", "RMS", "7.00", "9.00", "0.50", "0.75", "1.25", "2.25"}));
    EXPECT_EQ(panel->StatusPanel1->text(), "Mill\\Fan 1\\1A\\V");
    EXPECT_TRUE(panel->txtWarning->isEnabled());

    UserEvents::retype(panel->txtDanger, "9.5");
    press(panel->cmdOK);
    Stored expected = before;
    expected[directionV][SettingColumns.indexOf("OverallD")] = 9.5;
    EXPECT_EQ(stored(), expected);
}

// The whole machine's limits: under the lock the panel offers no "apply to the machine"; once the
// direction is read, the limits read (and nothing else) go to every direction of Fan 1.
TEST_F(LockedDirectionPanels, TheAlarmPanelAppliesToTheMachineOnlyTheLimitsItRead)
{
    const Stored before = stored();
    auto *panel = openUnderTheLock<frmAlarmSetting>(&frmDatabaseEdit::cmdSetAlarm, "frmAlarmSetting");
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->Command3->isEnabled());
    press(panel->Command3);   // disabled: asks nothing, stores nothing

    readAfterTheLock(panel, before);
    ASSERT_FALSE(panel->isUnread());
    prompts.expectMessage(QStringLiteral("Old alarm settings for this machine will be changed\r\n\r\n"
                                         "Will you continue?"),
                          MsgButtons::YesNo, MsgIcon::Question, 2, MsgResult::Yes);
    press(panel->Command3);
    Stored expected = before;
    for (const int direction : {directionV, directionA})
        for (int column = 0; column < 8; ++column)   // the alarm part
            expected[direction][column] = before[directionH][column];
    EXPECT_EQ(stored(), expected);
}

// The route-settings panel: opened under the lock and moved to another direction, it shows no
// choice and stores nothing; read at the next click, a change is stored for the direction shown
// and nothing else changes.
TEST_F(LockedDirectionPanels, TheRoutePanelUnderTheLockHoldsNoSettingsAndSavesOnlyWhatWasReadOrTyped)
{
    const Stored before = stored();
    auto *panel = openUnderTheLock<frmRouteSetting>(&frmDatabaseEdit::cmdSetRoute, "frmRouteSetting");
    ASSERT_TRUE(panel);
    // The unit relabels the maximum frequency: with no settings read it goes with the boxes.
    const QList<QWidget *> values = {panel->cmbFmax, panel->CheckBC, panel->Combo1, panel->CheckEnv,
                                     panel->Option1[0], panel->Option1[1]};
    const bool rpm = panel->Option1[1]->isChecked();
    const auto choice = [panel] {
        return QStringList{panel->cmbFmax->currentText(), panel->CheckBC->isChecked() ? "BC" : "",
                           panel->Combo1->currentText(), panel->CheckEnv->isChecked() ? "Env" : ""};
    };
    expectUnread(panel, "Mill\\Fan 1\\1A\\H", values, "opened under the lock");
    EXPECT_EQ(choice(), QStringList(4)) << "no default choice for what was not read";

    click(key('D', directionV));
    ASSERT_EQ(panel->DirectionID(), directionV);
    expectUnread(panel, "Mill\\Fan 1\\1A\\V", values, "moved to V under the lock");
    press(panel->cmdOK);
    press(panel->Option1[rpm ? 0 : 1]);
    EXPECT_EQ(panel->Option1[1]->isChecked(), rpm) << "the unit taken under the lock";

    readAfterTheLock(panel, before);
    EXPECT_EQ(choice(), QStringList({"1600", "", "500", ""}));
    for (QRadioButton *unit : panel->Option1)
        EXPECT_TRUE(unit->isEnabled());

    press(panel->CheckEnv);
    press(panel->cmdOK);
    Stored expected = before;
    expected[directionV][SettingColumns.indexOf("NarrowAL3")] = 1;
    EXPECT_EQ(stored(), expected);
}

// The user presses a key in one window and, later, clicks in another, while the main window's
// alarm check looks at the locked database every second, once between the click's press and its
// release too: each action waits for the lock once. The check's reads wait for nothing, and what
// they meet takes the wait from no action.
TEST_F(LockedDirectionPanels, AKeyAndALaterClickEachWaitOnceThoughTheAlarmCheckTicksBetween)
{
    // Every tick finds the check due: the minute since the last one has always passed.
    float now = 3600;
    modGeneral::SetTimeOfDayClock([&now] { return now += 61; });
    const auto keepTime = qScopeGuard([] { modGeneral::SetTimeOfDayClock({}); });
    const auto tick = [this] {
        for (QTimer *timer : main->findChildren<QTimer *>(Qt::FindDirectChildrenOnly)) {
            ASSERT_TRUE(timer->isActive());
            QTimerEvent event(timer->timerId());
            QCoreApplication::sendEvent(timer, &event);
        }
    };
    WaitNotingConnection noting;
    auto *panel = openUnderTheLock<frmAlarmSetting>(&frmDatabaseEdit::cmdSetAlarm, "frmAlarmSetting");
    ASSERT_TRUE(panel);
    UserEvents::settle();

    // A key in the alarm panel reads it again: one wait.
    noting.mayWait.clear();
    QTest::keyClick(panel, Qt::Key_Down);
    UserEvents::settle();
    EXPECT_EQ(noting.mayWait.count(true), 1) << "the key";
    EXPECT_TRUE(panel->isUnread());

    noting.mayWait.clear();
    for (int i = 0; i < 3; ++i) {
        tick();
        UserEvents::settle();
    }
    ASSERT_FALSE(noting.mayWait.isEmpty()) << "the alarm check read";
    EXPECT_EQ(noting.mayWait.count(true), 0) << "the alarm check waits for nothing";

    // A click on V in the editor's tree, a tick between its press and its release.
    const QString v = key('D', directionV);
    const QRect place = WindowClicks::placeOf(editor->tvTreeView, tree().indexOf(v), v);
    ASSERT_FALSE(place.isEmpty());
    noting.mayWait.clear();
    QTest::mousePress(editor->tvTreeView->viewport(), Qt::LeftButton, {}, place.center());
    UserEvents::settle();
    const qsizetype pressed = noting.mayWait.size();
    tick();
    ASSERT_GT(noting.mayWait.size(), pressed) << "the alarm check read in the click";
    UserEvents::settle();
    QTest::mouseRelease(editor->tvTreeView->viewport(), Qt::LeftButton, {}, place.center());
    UserEvents::settle();
    ASSERT_EQ(tree().selectedKey(), v);
    EXPECT_EQ(noting.mayWait.count(true), 1) << "the click";
    EXPECT_EQ(panel->DirectionID(), directionV);
    EXPECT_EQ(panel->unreadText(), locked + "\n\nMill\\Fan 1\\1A\\V");
}

namespace {

// What a panel holds, for a test that types into either kind.
struct PanelUse {
    QPushButton *frmDatabaseEdit::*opener;
    const char *name;
    const char *title;
    // Types a change; the stored column it changes and the value it stores.
    std::function<void(DirectionSettingPanel *)> type;
    const char *column;
    QVariant typed;
    // What the controls show, for comparing before and after.
    std::function<QStringList(DirectionSettingPanel *)> shown;
};

const PanelUse AlarmUse{&frmDatabaseEdit::cmdSetAlarm, "frmAlarmSetting", "Alarm settings",
                        [](DirectionSettingPanel *panel) {
                            UserEvents::retype(static_cast<frmAlarmSetting *>(panel)->txtWarning, "4.5");
                        },
                        "OverallW", 4.5,
                        [](DirectionSettingPanel *panel) {
                            return limitTexts(*static_cast<frmAlarmSetting *>(panel));
                        }};
const PanelUse RouteUse{&frmDatabaseEdit::cmdSetRoute, "frmRouteSetting", "Route settings",
                        [](DirectionSettingPanel *panel) {
                            WindowClicks::click(static_cast<frmRouteSetting *>(panel)->CheckEnv);
                        },
                        "NarrowAL3", 0,
                        [](DirectionSettingPanel *panel) {
                            auto *route = static_cast<frmRouteSetting *>(panel);
                            return QStringList{route->cmbFmax->currentText(),
                                               route->CheckBC->isChecked() ? "BC" : "",
                                               route->Combo1->currentText(),
                                               route->CheckEnv->isChecked() ? "Env" : ""};
                        }};

} // namespace

// A change typed into a panel that the lock refuses as the panel closes is told, and the user
// chooses: No (the default) keeps the panel open with what was typed and stores nothing; the
// close once the lock is gone stores it, and nothing else. Yes closes the panel without it.
TEST_F(LockedDirectionPanels, AChangeTheLockRefusesAtCloseStaysUntilTheUserDropsIt)
{
    const Stored before = stored();
    selectDirection(directionH);
    for (const PanelUse *use : {&AlarmUse, &RouteUse}) {
        for (const MsgResult answer : {MsgResult::No, MsgResult::Yes}) {
            const bool keep = answer == MsgResult::No;
            SCOPED_TRACE(std::string(use->name) + (keep ? ", kept" : ", dropped"));
            press(editor->*(use->opener));
            QPointer<DirectionSettingPanel> panel =
                Forms::firstLoaded<DirectionSettingPanel>(QString::fromLatin1(use->name));
            ASSERT_TRUE(panel);
            use->type(panel);
            ASSERT_TRUE(panel->isChanged());
            const QStringList typed = use->shown(panel);
            lock();
            prompts.expectMessage(refusedQuestion("Close the window without it?"), MsgButtons::YesNo,
                                  MsgIcon::Exclamation, 2, answer, QString::fromLatin1(use->title));
            press(panel->cmdCancel);
            prompts.verifyDone();
            closedGo();
            if (!keep) {
                EXPECT_FALSE(panel) << "closed without the change";
                unlock();
                EXPECT_EQ(stored(), before) << "nothing stored";
                continue;
            }
            ASSERT_TRUE(panel);
            EXPECT_TRUE(panel->isVisible());
            EXPECT_TRUE(qobject_cast<QMdiSubWindow *>(panel->parentWidget())->isVisible());
            EXPECT_EQ(panel->DirectionID(), directionH);
            EXPECT_EQ(use->shown(panel), typed);
            EXPECT_TRUE(panel->isChanged());
            EXPECT_TRUE(panel->cmdOK->isEnabled());
            EXPECT_EQ(panel->StatusPanel1->text(), "Mill\\Fan 1\\1A\\H");

            closeStoresTyped(panel, before, use->column, use->typed);
            store(directionH, before[directionH]);
        }
    }
}

// The end of the program, or the editor's Exit, with a change the lock refuses in the alarm and
// in the route panel and a trend window open: one decision. The panels are asked in turn, and the
// first the user keeps (No) stops it: no later panel is asked, no window closes (the trend window
// neither), what a panel's Yes gave up stays in it (it goes only with a close that comes), and
// nothing is stored. The whole end waits for the lock once. Once the lock is gone, the end again
// stores both changes and closes the windows. Yes to both ends it under the lock without them.
struct EndCase {
    const char *name;
    bool programEnd;                  // the main window's Exit, else the editor's
    std::vector<MsgResult> answers;   // the panels' answers, the alarm panel's first
};

void PrintTo(const EndCase &c, std::ostream *os) { *os << c.name; }

class EndUnderTheLock : public LockedDirectionPanels, public testing::WithParamInterface<EndCase> {
protected:
    // The user ends the program (Database > Exit, and Yes to its question, which is to come
    // before the questions `expected` scripts) or closes the editor with its Exit button.
    void end(bool programEnd, const std::function<void()> &expected = {})
    {
        if (programEnd)
            prompts.expectMessage("Exit this program?", MsgButtons::YesNo, MsgIcon::Question, 1,
                                  MsgResult::Yes, "Tavrel");
        if (expected)
            expected();
        if (programEnd)
            ASSERT_TRUE(MainWindowClicks::clickMenuCommand(*main, "butDataBase", "butDExit"));
        else
            press(editor->cmdExit);
    }
};

TEST_P(EndUnderTheLock, TheFirstPanelKeptKeepsEveryWindowAndAsksNoMore)
{
    const EndCase &c = GetParam();
    const bool kept = std::find(c.answers.begin(), c.answers.end(), MsgResult::No) != c.answers.end();
    insert("INSERT INTO Data (DirectionID, MeasDate, TransDate, BC, UnitCode, AverageCode, "
           "TotalRMSD, TotalRMSV, TotalRMSA, TotalPeakD, TotalPeakV, TotalPeakA, FlagByte, "
           "BaseLine) VALUES (?, 45001, 45001, 0.1, 1, 0, 0.01, 2.5, 0.5, 0.014, 3.5, 0.7, 0, 0)",
           {directionV});
    const Stored before = stored();
    selectDirection(directionV);
    press(editor->cmdShow);
    const QPointer<QWidget> trend = Forms::firstLoaded<QWidget>("frmTrend");
    ASSERT_TRUE(trend) << "the trend window of V";
    click(key('D', directionH));
    std::vector<QPointer<DirectionSettingPanel>> panels;
    std::vector<QStringList> typed;
    for (const PanelUse *use : {&AlarmUse, &RouteUse}) {
        press(editor->*(use->opener));
        panels.emplace_back(Forms::firstLoaded<DirectionSettingPanel>(QString::fromLatin1(use->name)));
        ASSERT_TRUE(panels.back());
        use->type(panels.back());
        typed.push_back(use->shown(panels.back()));
    }
    const PanelUse *uses[] = {&AlarmUse, &RouteUse};

    WaitNotingConnection noting;
    lock();
    boxesRunEvents();
    noting.mayWait.clear();
    end(c.programEnd, [&] {
        for (size_t i = 0; i < c.answers.size(); ++i)
            prompts.expectMessage(refusedQuestion("Close the window without it?"), MsgButtons::YesNo,
                                  MsgIcon::Exclamation, 2, c.answers[i],
                                  QString::fromLatin1(uses[i]->title));
    });
    prompts.verifyDone();
    prompts.beforeNextMessage = {};
    closedGo();
    EXPECT_EQ(noting.mayWait.count(true), 1) << "one end, one wait";

    if (!kept) {
        EXPECT_FALSE(editor) << "closed without the changes";
        for (const auto &panel : panels)
            EXPECT_FALSE(panel);
        EXPECT_EQ(bool(trend), !c.programEnd) << "the editor's Exit leaves the trend window";
        EXPECT_EQ(main->isVisible(), !c.programEnd);
        unlock();
        EXPECT_EQ(stored(), before) << "nothing stored";
        return;
    }
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(main->timCKAlarm->isActive());
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->parentWidget()->isVisible());
    EXPECT_EQ(tree().selectedKey(), key('D', directionH));
    ASSERT_TRUE(trend) << "no window closes";
    EXPECT_TRUE(trend->isVisible());
    for (size_t i = 0; i < panels.size(); ++i) {
        SCOPED_TRACE(uses[i]->name);
        ASSERT_TRUE(panels[i]);
        EXPECT_TRUE(panels[i]->parentWidget()->isVisible());
        EXPECT_EQ(panels[i]->DirectionID(), directionH);
        EXPECT_EQ(uses[i]->shown(panels[i]), typed[i]) << "kept, or given up only for a close";
        EXPECT_TRUE(panels[i]->isChanged());
    }

    unlock();
    EXPECT_EQ(stored(), before) << "nothing stored under the lock";
    end(c.programEnd);
    closedGo();
    Stored expected = before;
    for (const PanelUse *use : uses)
        expected[directionH][SettingColumns.indexOf(use->column)] = use->typed;
    EXPECT_EQ(stored(), expected) << "both changes stored once the lock is gone";
    EXPECT_FALSE(editor);
    for (const auto &panel : panels)
        EXPECT_FALSE(panel);
    EXPECT_EQ(bool(trend), !c.programEnd);
    EXPECT_EQ(main->isVisible(), !c.programEnd);
    if (trend)
        delete trend->parentWidget();
}

INSTANTIATE_TEST_SUITE_P(
    , EndUnderTheLock,
    testing::Values(EndCase{"ProgramEndFirstKept", true, {MsgResult::No}},
                    EndCase{"ProgramEndFirstGivenUpSecondKept", true, {MsgResult::Yes, MsgResult::No}},
                    EndCase{"ProgramEndBothGivenUp", true, {MsgResult::Yes, MsgResult::Yes}},
                    EndCase{"EditorExitFirstKept", false, {MsgResult::No}},
                    EndCase{"EditorExitFirstGivenUpSecondKept", false, {MsgResult::Yes, MsgResult::No}},
                    EndCase{"EditorExitBothGivenUp", false, {MsgResult::Yes, MsgResult::Yes}}),
    [](const testing::TestParamInfo<EndCase> &info) { return std::string(info.param.name); });

// An end that no window can stop (the installer takes over) asks each window once: the panel
// the user keeps when the editor asks it is not asked again at its own close, and it stays with
// the editor and what was typed, which its close stores once the lock is gone.
TEST_F(LockedDirectionPanels, AnEndNoWindowCanStopAsksAKeptPanelOnce)
{
    const Stored before = stored();
    selectDirection(directionH);
    press(editor->cmdSetAlarm);
    QPointer<frmAlarmSetting> panel = Forms::firstLoaded<frmAlarmSetting>("frmAlarmSetting");
    ASSERT_TRUE(panel);
    AlarmUse.type(panel);
    lock();
    prompts.expectMessage(refusedQuestion("Close the window without it?"), MsgButtons::YesNo,
                          MsgIcon::Exclamation, 2, MsgResult::No, "Alarm settings");
    modGeneral::CloseChildFormsRegardless();
    prompts.verifyDone();
    closedGo();
    ASSERT_TRUE(editor);
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->txtWarning->text(), "4.5");
    closeStoresTyped(panel, before, "OverallW", 4.5);
}

// A click on another direction in the editor's tree under the lock: the panels that hold a change
// the lock refuses ask in turn, as one decision. No (the default) keeps the panel on its direction
// with what was typed and no read of the other, and the editor goes back to it: the tree's
// selection, the path, the machine the windows follow and the list are those of the panel's
// direction again, whatever was clicked between (a machine, which no panel follows; H's list is
// then read again, and says that the lock kept it), no later panel is asked and none moves (a
// Yes before gave up nothing); Save
// stores what was kept once the lock is gone. Yes from every panel takes them to the clicked
// direction, which they say they could not read. Nothing is stored under the lock, and the whole
// click waits for the lock once, though each box lets the event loop run.
struct MoveCase {
    const char *name;
    std::vector<const PanelUse *> typedInto;   // the panels opened, each with a typed change
    std::vector<MsgResult> answers;            // the questions asked, in the panels' order
    bool otherMachine;                         // the click is on a direction of Fan 2
    bool machineBetween = false;               // the click's machine is clicked after the typing
};

void PrintTo(const MoveCase &c, std::ostream *os) { *os << c.name; }

class PanelsMovedUnderTheLock : public LockedDirectionPanels,
                                public testing::WithParamInterface<MoveCase> {};

TEST_P(PanelsMovedUnderTheLock, KeepOrDropWhatWasTypedAndWaitOnce)
{
    const MoveCase &c = GetParam();
    const bool keep =
        std::find(c.answers.begin(), c.answers.end(), MsgResult::No) != c.answers.end();
    const int pointOfFan2 = insert("INSERT INTO Point (MachineID, Name, FlagKey, TreeOrder) "
                                   "VALUES (?, '2A', '0', 1)",
                                   {fan2});
    const int directionOfFan2 =
        insert("INSERT INTO Direction (PointID, Name, TreeOrder) VALUES (?, 'R', 1)", {pointOfFan2});
    const int target = c.otherMachine ? directionOfFan2 : directionV;
    const QString targetPath = c.otherMachine ? "Mill\\Fan 2\\2A\\R" : "Mill\\Fan 1\\1A\\V";
    insert("INSERT INTO Data (DirectionID, MeasDate, TransDate, BC, UnitCode, AverageCode, "
           "TotalRMSD, TotalRMSV, TotalRMSA, TotalPeakD, TotalPeakV, TotalPeakA, FlagByte, "
           "BaseLine) VALUES (?, 45001, 45001, 0.1, 1, 0, 0.01, 2.5, 0.5, 0.014, 3.5, 0.7, 0, 0)",
           {directionH});
    const Stored before = stored();
    open();
    if (c.otherMachine) {
        click(key('I', mill));
        click(key('M', fan2));   // its points and directions in the tree
    }
    click(key('I', mill));
    click(key('M', fan1));
    click(key('D', directionH));
    const int listedRows = editor->lvListView->list().rowCount();
    ASSERT_EQ(listedRows, 1) << "H's measurement";
    std::vector<QPointer<DirectionSettingPanel>> panels;
    std::vector<QStringList> typed;
    for (const PanelUse *use : c.typedInto) {
        press(editor->*(use->opener));
        panels.emplace_back(Forms::firstLoaded<DirectionSettingPanel>(QString::fromLatin1(use->name)));
        ASSERT_TRUE(panels.back());
        use->type(panels.back());
        typed.push_back(use->shown(panels.back()));
    }
    if (c.machineBetween)
        click(key('M', c.otherMachine ? fan2 : fan1));

    // The clicked node in view, as the user sees it before the click.
    const QString clicked = key('D', target);
    ASSERT_FALSE(WindowClicks::placeOf(editor->tvTreeView, tree().indexOf(clicked), clicked).isEmpty());
    WaitNotingConnection noting;
    lock();
    boxesRunEvents();
    for (size_t i = 0; i < c.answers.size(); ++i)
        prompts.expectMessage(refusedQuestion("Show the other direction without it?"),
                              MsgButtons::YesNo, MsgIcon::Exclamation, 2, c.answers[i],
                              QString::fromLatin1(c.typedInto[i]->title));
    noting.mayWait.clear();
    pressAndRelease(clicked);
    prompts.verifyDone();
    prompts.beforeNextMessage = {};
    EXPECT_EQ(noting.mayWait.count(true), 1) << "one click, one wait";

    if (keep) {
        EXPECT_EQ(tree().selectedKey(), key('D', directionH)) << "the tree back on the panels' item";
        EXPECT_EQ(editor->StatusPanel1->text(), "Demo\\Mill\\Fan 1\\1A\\H");
        EXPECT_EQ(editor->SelectedMachineID, fan1);
        if (c.machineBetween) {
            EXPECT_TRUE(editor->listUnread) << "H's list read again under the lock";
            EXPECT_EQ(editor->lvListView->list().rowCount(), 0);
        } else {
            EXPECT_EQ(editor->lvListView->list().rowCount(), listedRows) << "H's list";
            EXPECT_FALSE(editor->listUnread);
        }
    } else {
        EXPECT_EQ(tree().selectedKey(), clicked);
        EXPECT_EQ(editor->StatusPanel1->text(), "Demo\\" + targetPath);
        EXPECT_EQ(editor->SelectedMachineID, c.otherMachine ? fan2 : fan1);
    }
    for (size_t i = 0; i < panels.size(); ++i) {
        SCOPED_TRACE(c.typedInto[i]->name);
        DirectionSettingPanel *panel = panels[i];
        ASSERT_TRUE(panel);
        EXPECT_TRUE(panel->isVisible());
        if (keep) {
            EXPECT_EQ(panel->DirectionID(), directionH);
            EXPECT_FALSE(panel->isUnread()) << "nothing of the other was read into it";
            EXPECT_EQ(c.typedInto[i]->shown(panel), typed[i]);
            EXPECT_TRUE(panel->isChanged());
            EXPECT_EQ(panel->StatusPanel1->text(), "Mill\\Fan 1\\1A\\H");
        } else {
            EXPECT_EQ(panel->DirectionID(), target);
            EXPECT_TRUE(panel->isUnread());
            EXPECT_EQ(panel->unreadText(), locked + "\n\n" + targetPath);
            EXPECT_FALSE(panel->isChanged());
        }
    }

    unlock();
    EXPECT_EQ(stored(), before) << "nothing stored under the lock";
    Stored expected = before;
    for (size_t i = 0; i < panels.size(); ++i) {
        press(panels[i]->cmdOK);   // disabled when the change was dropped
        if (keep)
            expected[directionH][SettingColumns.indexOf(c.typedInto[i]->column)] = c.typedInto[i]->typed;
    }
    EXPECT_EQ(stored(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    , PanelsMovedUnderTheLock,
    testing::Values(MoveCase{"NoPanel", {}, {}, false},
                    MoveCase{"AlarmKept", {&AlarmUse}, {MsgResult::No}, false},
                    MoveCase{"AlarmDropped", {&AlarmUse}, {MsgResult::Yes}, false},
                    MoveCase{"RouteKept", {&RouteUse}, {MsgResult::No}, false},
                    MoveCase{"RouteDropped", {&RouteUse}, {MsgResult::Yes}, false},
                    MoveCase{"BothKeptAtTheFirst", {&AlarmUse, &RouteUse}, {MsgResult::No}, false},
                    MoveCase{"FirstDroppedSecondKept", {&AlarmUse, &RouteUse},
                             {MsgResult::Yes, MsgResult::No}, false},
                    MoveCase{"BothDropped", {&AlarmUse, &RouteUse},
                             {MsgResult::Yes, MsgResult::Yes}, false},
                    MoveCase{"KeptOnAnotherMachine", {&AlarmUse, &RouteUse}, {MsgResult::No}, true},
                    MoveCase{"DroppedOnAnotherMachine", {&AlarmUse}, {MsgResult::Yes}, true},
                    MoveCase{"KeptAfterAMachineClick", {&AlarmUse}, {MsgResult::No}, false, true},
                    MoveCase{"KeptAfterAnotherMachinesClick", {&AlarmUse, &RouteUse},
                             {MsgResult::No}, true, true},
                    MoveCase{"DroppedAfterAnotherMachinesClick", {&RouteUse}, {MsgResult::Yes},
                             true, true}),
    [](const testing::TestParamInfo<MoveCase> &info) { return std::string(info.param.name); });
