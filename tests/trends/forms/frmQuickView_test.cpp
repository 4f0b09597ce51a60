// The quick view in the main window on a real measurement database: opened from the View menu,
// driven by clicks and keys on its tree, its trend windows, the notes window beside it, its
// stored positions and its closing.
#include "trends/forms/frmQuickView.h"

#include "documents/forms/frmNotePad.h"
#include "documents/forms/notepad_windows.h"
#include "manualentry/forms/frmMETrend.h"
#include "platform/system/settings.h"
#include "platform/views/forms/keyed_tree_view.h"
#include "platform/windows/command_bar.h"
#include "platform/windows/forms/qt_command_bar.h"
#include "platform/windows/forms_registry.h"
#include "platform/windows/twips.h"
#include "shared/forms/child_forms.h"
#include "shared/globals.h"
#include "shell/forms/frmMain.h"
#include "shell/forms/main_commands.h"
#include "platform/sql/sql_connection.h"
#include "support/file_lock_holder.h"
#include "support/locale_guard.h"
#include "support/measurement_database.h"
#include "support/qstring_printer.h"
#include "support/scripted_prompter.h"
#include "support/test_environment.h"
#include "support/user_events.h"
#include "support/window_clicks.h"
#include "trends/forms/frmTrend.h"
#include "wait_noting_connection.h"

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

// Plant "Mill" with machine "Fan 1" (vibration point "1A" with directions "H" and "V", each with
// four measurements ten days apart, V a day after H; temperature point "Oil" and manual-entry
// point "Gauge" with values two days after H's) and machine "Fan 2"; plant "Yard".
class QuickViewTest : public testing::Test {
protected:
    LocaleGuard english{QLocale(QLocale::English, QLocale::UnitedStates)};
    ScopedPrompter prompts;   // outlives the windows
    std::unique_ptr<frmMain> main;
    Connection *db = nullptr;
    int mill = 0, yard = 0, fan1 = 0, fan2 = 0, point1A = 0, oil = 0, gauge = 0;
    int dirH = 0, dirV = 0;
    static constexpr double FirstDay = 45000;

    void SetUp() override
    {
        auto connection = MeasurementDatabase::create(TestEnvironment::programFolder()
                                                      + QStringLiteral("/Plant.lv3"));
        ASSERT_TRUE(connection);
        db = connection.get();
        Globals &g = globals();
        g.MainConnection = std::move(connection);
        g.ActiveDatabaseName = QStringLiteral("Demo");
        g.ServerConnected = true;

        mill = insert("INSERT INTO Plant (Name, TreeOrder) VALUES ('Mill', 1)");
        yard = insert("INSERT INTO Plant (Name, TreeOrder) VALUES ('Yard', 2)");
        fan1 = insert("INSERT INTO Machine (PlantID, Name, TreeOrder) VALUES (?, 'Fan 1', 1)", {mill});
        fan2 = insert("INSERT INTO Machine (PlantID, Name, TreeOrder) VALUES (?, 'Fan 2', 2)", {mill});
        point1A = insert("INSERT INTO Point (MachineID, Name, FlagKey, TreeOrder) VALUES (?, '1A', '0', 1)",
                         {fan1});
        oil = insert("INSERT INTO Point (MachineID, Name, FlagKey, TreeOrder) VALUES (?, 'Oil', '2', 2)",
                     {fan1});
        gauge = insert("INSERT INTO Point (MachineID, Name, FlagKey, TreeOrder) VALUES (?, 'Gauge', '1', 3)",
                       {fan1});
        dirH = insert("INSERT INTO Direction (PointID, Name, TreeOrder) VALUES (?, 'H', 1)", {point1A});
        dirV = insert("INSERT INTO Direction (PointID, Name, TreeOrder) VALUES (?, 'V', 2)", {point1A});
        for (int step = 0; step < 4; ++step) {
            const double day = FirstDay + 10 * step;
            addMeasurement(dirH, day, 1.0f + step);
            addMeasurement(dirV, day + 1, 2.0f + step);
            for (int point : {oil, gauge})
                insert("INSERT INTO MEData (PointID, MeasDate, TransDate, MEValue) VALUES (?, ?, ?, ?)",
                       {point, day + 2, day + 2, 40 + step});
        }

        main = std::make_unique<frmMain>();
        InstallMainCommands(*main);
        Notepad::CreateEditorWindows(main.get(), {});
        main->setWindowState(Qt::WindowNoState);
        main->resize(1200, 900);
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    }

    void TearDown() override
    {
        EXPECT_TRUE(modGeneral::UnloadChildForms());
        main.reset();
        prompts.verifyDone();
    }

    int insert(const char *sql, const QVariantList &values = {})
    {
        EXPECT_TRUE(db->exec(QString::fromLatin1(sql), values)) << db->lastError().toStdString();
        return db->lastInsertId().toInt();
    }

    void addMeasurement(int direction, double day, float velocity)
    {
        insert("INSERT INTO Data (DirectionID, MeasDate, TransDate, BC, UnitCode, AverageCode, "
               "TotalRMSD, TotalRMSV, TotalRMSA, TotalPeakD, TotalPeakV, TotalPeakA, FlagByte, "
               "BaseLine) VALUES (?, ?, ?, 0, 2, 0, 0.01, ?, 0, 0.014, ?, 0, 0, 0)",
               {direction, day, day, velocity, velocity * 1.41421356f});
    }

    static QString key(char letter, int id) { return QLatin1Char(letter) + QString::number(id); }

    QAction *command(const char *tool) { return main->ABar2View().action(QString::fromLatin1(tool)); }

    // The View menu's Quick view, clicked on the main window's menu bar.
    frmQuickView *openQuickView()
    {
        EXPECT_TRUE(WindowClicks::clickCommand(main.get(), command("butVQuickView")));
        // The menu gone, the main window is the active one again, as on the screen (the
        // offscreen platform leaves the closed menu as the active window).
        main->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(main.get()));
        UserEvents::settle();
        frmQuickView *quick = frmQuickView::loaded();
        EXPECT_TRUE(quick) << "no quick view opened";
        return quick;
    }

    // Clicks on the plant and the machine "Fan 1", which load the machine's points and
    // directions into the tree.
    void openFan1(frmQuickView *quick)
    {
        click(quick, key('I', mill));
        click(quick, key('M', fan1));
    }

    // The quick view opened with the trend of direction H shown.
    frmQuickView *openOnDirectionH()
    {
        frmQuickView *quick = openQuickView();
        if (!quick)
            return nullptr;
        openFan1(quick);
        click(quick, key('D', dirH));
        EXPECT_TRUE(quick->trendWindow()->TrendLoaded());
        return quick;
    }

    // A click on a node of the quick view's tree, the closed nodes above it opened first.
    void click(frmQuickView *quick, const QString &node)
    {
        ASSERT_TRUE(WindowClicks::clickNode(quick->treeView(), node)) << node.toStdString();
        ASSERT_EQ(quick->treeView()->tree().selectedKey(), node);
    }

    static QWidget *frameOf(QWidget *window) { return window ? window->parentWidget() : nullptr; }
    static bool shown(QWidget *window) { return window && frameOf(window)->isVisible(); }

    static frmMETrend *valuesOf(frmQuickView *quick)
    {
        return qobject_cast<frmMETrend *>(quick->pointTrendWindow());
    }

    static frmNotePad *notes() { return qobject_cast<frmNotePad *>(globals().NotesWindow.data()); }

    static QString setting(const char *name)
    {
        return Settings::GetSetting(QStringLiteral("Tavrel"), QStringLiteral("QuickView"),
                                    QString::fromLatin1(name));
    }
    static void store(const char *name, const QString &value)
    {
        Settings::SaveSetting(QStringLiteral("Tavrel"), QStringLiteral("QuickView"),
                              QString::fromLatin1(name), value);
    }

    // Closes the quick view as the user does, with its frame's close button.
    static void closeQuickView(frmQuickView *quick)
    {
        QPointer<frmQuickView> guard(quick);
        frameOf(quick)->close();
        UserEvents::settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(frmQuickView::loaded());
    }

    // The place of the quick view's first arrangement in the child area, in pixels.
    QRect quarter() const
    {
        const QSize area = main->MDIClient()->viewport()->size();
        const double width = Twips::fromPixelsX(area.width());
        const double height = Twips::fromPixelsY(area.height());
        return Twips::toPixels(0, 0, width / 2, height / 2);
    }
    QRect lowerHalf() const
    {
        const QSize area = main->MDIClient()->viewport()->size();
        const double width = Twips::fromPixelsX(area.width());
        const double height = Twips::fromPixelsY(area.height());
        return Twips::toPixels(0, height / 2, width - 60, height / 2 - 60);
    }
};

TEST_F(QuickViewTest, ADirectionShowsItsTrendAndAPointItsValuesInTheOtherWindow)
{
    frmQuickView *quick = openQuickView();
    ASSERT_TRUE(quick);
    frmTrend *trend = quick->trendWindow();
    frmMETrend *values = valuesOf(quick);
    ASSERT_TRUE(trend && values);
    EXPECT_TRUE(trend->IsQuickView());
    EXPECT_TRUE(values->IsQuickView());
    EXPECT_EQ(quick->windowTitle(), QStringLiteral("Quick View"));
    // Loaded: the empty trend window shows, the values window is hidden in the same place.
    EXPECT_TRUE(shown(trend));
    EXPECT_FALSE(shown(values));
    EXPECT_EQ(frameOf(values)->geometry(), frameOf(trend)->geometry());
    EXPECT_FALSE(trend->TrendLoaded());

    openFan1(quick);
    struct Step {
        QString node;
        bool trendShown;        // else the values window
        int direction;          // of the trend window
        int point;              // of the values window, when shown
    };
    const Step steps[] = {
        {key('D', dirH), true, dirH, 0},
        {key('T', oil), false, 0, oil},
        {key('D', dirV), true, dirV, 0},
        {key('H', gauge), false, 0, gauge},
        {key('S', point1A), true, 0, 0},
        {key('M', fan2), true, 0, 0},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.node.toStdString());
        click(quick, step.node);
        EXPECT_EQ(shown(trend), step.trendShown);
        EXPECT_EQ(shown(values), !step.trendShown);
        EXPECT_EQ(trend->DirectionID, step.direction);
        EXPECT_EQ(trend->TrendLoaded(), step.direction != 0);
        if (!step.trendShown) {
            EXPECT_EQ(values->PointID(), step.point);
            EXPECT_EQ(values->NrRecords(), 4);
        }
        // The focus stays in the tree, for the next click or key.
        EXPECT_TRUE(quick->treeView()->hasFocus());
        EXPECT_EQ(quick->TreeNodeKey(), step.node);
    }
}

TEST_F(QuickViewTest, TheCursorDateCarriesFromOneDirectionToTheNextAndIntoThePointValues)
{
    frmQuickView *quick = openQuickView();
    ASSERT_TRUE(quick);
    openFan1(quick);
    frmTrend *trend = quick->trendWindow();
    click(quick, key('D', dirH));
    ASSERT_TRUE(trend->TrendLoaded());
    EXPECT_EQ(trend->CursorDate(), FirstDay + 30) << "a new trend shows its newest measurement";

    // Two steps back with the arrow key in the trend window.
    QTest::keyClick(trend, Qt::Key_Left);
    QTest::keyClick(trend, Qt::Key_Left);
    ASSERT_EQ(trend->CursorDate(), FirstDay + 10);

    // V's measurement nearest to that date is a day later.
    click(quick, key('D', dirV));
    EXPECT_EQ(trend->DirectionID, dirV);
    EXPECT_EQ(trend->CursorDate(), FirstDay + 11);
    EXPECT_EQ(quick->rememberedDate(), FirstDay + 10);

    // The temperature values nearest to V's cursor are a day after it.
    click(quick, key('T', oil));
    EXPECT_EQ(quick->rememberedDate(), FirstDay + 11);
    EXPECT_EQ(valuesOf(quick)->CursorDate(), FirstDay + 12);
}

TEST_F(QuickViewTest, ClickingTheSameNodeAgainReadsNothing)
{
    frmQuickView *quick = openQuickView();
    ASSERT_TRUE(quick);
    openFan1(quick);
    frmTrend *trend = quick->trendWindow();
    frmMETrend *values = valuesOf(quick);
    const auto measurements = [trend] { return trend->trendState().data.OverallCount; };
    const auto pointValues = [values] { return values->NrRecords(); };

    struct Case {
        QString node;
        std::function<int()> shownCount;
    };
    const Case cases[] = {{key('D', dirH), measurements}, {key('H', gauge), pointValues}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.node.toStdString());
        click(quick, c.node);
        const int shown = c.shownCount();
        ASSERT_GE(shown, 4);
        // Another program stores a measurement and a value meanwhile.
        addMeasurement(dirH, FirstDay + 50, 9);
        insert("INSERT INTO MEData (PointID, MeasDate, TransDate, MEValue) VALUES (?, ?, ?, ?)",
               {gauge, FirstDay + 50, FirstDay + 50, 50});
        click(quick, c.node);
        EXPECT_EQ(c.shownCount(), shown);
    }
    // Another node and back: read again.
    click(quick, key('D', dirH));
    EXPECT_EQ(measurements(), 6);
}

// Another program holds the database locked while the user walks the quick view's tree: the
// trend of a direction and the values of a point say in their windows that the database is
// locked, rather than "No data" or the trend of the direction shown before, and a click in the
// window once the lock is gone shows what was asked for.
TEST_F(QuickViewTest, UnderALockTheWindowsSaySoAndAClickInThemReadsAgain)
{
    frmQuickView *quick = openOnDirectionH();
    ASSERT_TRUE(quick);
    frmTrend *trend = quick->trendWindow();
    ASSERT_TRUE(trend->TrendLoaded());
    frmMETrend *values = valuesOf(quick);
    ASSERT_TRUE(db->execDirect("PRAGMA busy_timeout = 50"));
    const QString locked = SqlConnection::LockedText(QDir::toNativeSeparators(db->connectionText()));
    const struct {
        QString node;
        QWidget *window;
        std::function<bool()> shown;
        QString lockedTitle;
        QString title;
    } cases[] = {
        {key('D', dirV), trend, [trend, this] { return trend->TrendLoaded() && trend->DirectionID == dirV; }, "Overall",
         "Overall"},
        {key('H', gauge), values, [values, this] { return values->NrRecords() == 4 && values->PointID() == gauge; },
         "Trend (not read: the database is locked)", "Mill\\Fan 1\\Gauge"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.node.toStdString());
        FileLockHolder otherProgram;
        ASSERT_EQ(otherProgram.lockDatabase(db->connectionText()), QString());
        click(quick, c.node);
        EXPECT_FALSE(c.shown());
        EXPECT_EQ(trend->lockedText(), c.window == trend ? locked : QString());
        EXPECT_EQ(values->lockedText(), c.window == values ? locked : QString());
        EXPECT_EQ(c.window->windowTitle(), c.lockedTitle);

        ASSERT_TRUE(otherProgram.release());
        UserEvents::settle();
        QTest::mouseClick(c.window, Qt::LeftButton, {}, c.window->rect().center());
        EXPECT_TRUE(c.shown());
        EXPECT_EQ(trend->lockedText(), QString());
        EXPECT_EQ(values->lockedText(), QString());
        EXPECT_EQ(c.window->windowTitle(), c.title);
        click(quick, key('D', dirH));
    }
}

// With hidden value editing on, a direction clicked under the lock read no measurement: its
// trend window's Del asks nothing and the date box enables no Save, so nothing is deleted or
// written after the lock that was not read. Once the lock is gone a click in the window reads
// the direction, and Del deletes the measurement under the cursor.
TEST_F(QuickViewTest, HiddenEditingUnderALockDeletesAndSavesNothingThatWasNotRead)
{
    globals().HiddenEditMode = true;
    frmQuickView *quick = openOnDirectionH();
    ASSERT_TRUE(quick);
    frmTrend *trend = quick->trendWindow();
    ASSERT_TRUE(trend->TrendLoaded());
    auto *del = qobject_cast<QPushButton *>(trend->hiddenModeControl(4));
    auto *save = qobject_cast<QPushButton *>(trend->hiddenModeControl(1));
    QWidget *date = trend->hiddenModeControl(2);
    ASSERT_TRUE(del && save && date);
    ASSERT_TRUE(del->isVisible());
    ASSERT_TRUE(db->execDirect("PRAGMA busy_timeout = 50"));
    const auto storedRows = [this] {
        return db->scalar("SELECT COUNT(*) FROM Data WHERE DirectionID = ?", {dirV}).toInt();
    };

    FileLockHolder otherProgram;
    ASSERT_EQ(otherProgram.lockDatabase(db->connectionText()), QString());
    click(quick, key('D', dirV));
    ASSERT_FALSE(trend->TrendLoaded());
    EXPECT_FALSE(del->isEnabled());
    EXPECT_FALSE(date->isEnabled());
    QTest::mouseClick(del, Qt::LeftButton);
    QTest::mouseClick(date, Qt::LeftButton);
    EXPECT_FALSE(save->isEnabled());
    prompts.verifyDone();

    ASSERT_TRUE(otherProgram.release());
    UserEvents::settle();
    EXPECT_EQ(storedRows(), 4);
    QTest::mouseClick(trend, Qt::LeftButton, {}, trend->rect().center());
    ASSERT_TRUE(trend->TrendLoaded());
    EXPECT_EQ(trend->DirectionID, dirV);
    EXPECT_TRUE(del->isEnabled());
    const int underCursor = trend->CursorDataID();
    ASSERT_EQ(db->scalar("SELECT DirectionID FROM Data WHERE DataID = ?", {underCursor}).toInt(), dirV);
    prompts.expectMessage("Delete this measurement?", MsgButtons::YesNo, MsgIcon::None, 2, MsgResult::Yes);
    ASSERT_TRUE(WindowClicks::click(del));
    prompts.verifyDone();
    EXPECT_EQ(storedRows(), 3);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Data WHERE DataID = ?", {underCursor}).toInt(), 0);
}

// A marker of a point's values dragged while another program holds the database locked, the
// notes beside the quick view: the press puts the cursor on the value and the notes follow it,
// waiting for the lock as they read; the store once the release has been handled is refused
// without a second wait, though the event loop ran between the press and the release as on a
// screen, and says so.
TEST_F(QuickViewTest, AValueDraggedUnderALockWaitsOnce)
{
    globals().HiddenEditMode = true;
    frmQuickView *quick = openQuickView();
    ASSERT_TRUE(quick);
    openFan1(quick);
    click(quick, key('H', gauge));
    frmMETrend *values = valuesOf(quick);
    ASSERT_EQ(values->NrRecords(), 4);
    ASSERT_TRUE(notes() && notes()->isVisible());
    // The values' window is the active one, whose machine the notes show.
    QTest::mouseClick(values->toolbar(), Qt::LeftButton, {}, QPoint(2, 2));
    UserEvents::settle();
    ASSERT_EQ(main->MDIClient()->activeSubWindow(), values->parentWidget());
    WaitNotingConnection database;
    FileLockHolder otherProgram;
    ASSERT_EQ(otherProgram.lockDatabase(database.file()), QString());
    UserEvents::settle();
    database.mayWait.clear();

    QLabel *marker = values->markerControls().at(1);
    const QPoint grip = marker->rect().center();
    const int top = marker->y();
    QTest::mousePress(marker, Qt::LeftButton, {}, grip);
    UserEvents::settle();
    EXPECT_EQ(values->CursorIndex(), 1);
    QTest::mouseMove(marker, grip + QPoint(0, -20));
    UserEvents::settle();
    EXPECT_EQ(marker->y(), top - 20);
    prompts.expectMessage("The database refused the change.\r\n\r\n" + database.lockedText(), MsgButtons::OK,
                          MsgIcon::Critical, 1, MsgResult::OK);
    QTest::mouseRelease(marker, Qt::LeftButton, {}, grip + QPoint(0, -20));
    UserEvents::settle();
    prompts.verifyDone();
    EXPECT_EQ(database.mayWait.count(true), 1) << "of " << database.mayWait.size() << " statements";
    ASSERT_TRUE(otherProgram.release());
}

TEST_F(QuickViewTest, WalkingTheTreeWithAHeldKeyShowsOnlyTheNodeWhereTheKeyIsReleased)
{
    frmQuickView *quick = openQuickView();
    ASSERT_TRUE(quick);
    openFan1(quick);
    frmTrend *trend = quick->trendWindow();
    KeyedTreeView *view = quick->treeView();
    click(quick, key('D', dirH));
    ASSERT_EQ(trend->DirectionID, dirH);

    // Down held: a press, then the pairs of repeated release and press that a held key sends.
    QTest::keyPress(view, Qt::Key_Down);
    UserEvents::settle();
    EXPECT_EQ(view->tree().selectedKey(), key('D', dirV));
    for (int repeat = 0; repeat < 2; ++repeat) {
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(view, &release);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(view, &press);
        UserEvents::settle();
        // Passed over: nothing is loaded, the trend of H stays.
        EXPECT_EQ(trend->DirectionID, dirH);
        EXPECT_FALSE(shown(valuesOf(quick)));
    }
    EXPECT_EQ(view->tree().selectedKey(), key('H', gauge));
    EXPECT_EQ(quick->TreeNodeKey(), key('D', dirH));

    QTest::keyRelease(view, Qt::Key_Down);
    UserEvents::settle();
    EXPECT_EQ(quick->TreeNodeKey(), key('H', gauge));
    EXPECT_TRUE(shown(valuesOf(quick)));
    EXPECT_EQ(valuesOf(quick)->PointID(), gauge);

    // One press and release goes back up to the temperature point, and shows it.
    QTest::keyClick(view, Qt::Key_Up);
    UserEvents::settle();
    EXPECT_EQ(valuesOf(quick)->PointID(), oil);
}

TEST_F(QuickViewTest, AKeyReleasedOutsideTheTreeLeavesItsClicksWorking)
{
    frmQuickView *quick = openQuickView();
    ASSERT_TRUE(quick);
    openFan1(quick);
    KeyedTreeView *view = quick->treeView();
    click(quick, key('D', dirH));
    QTest::keyPress(view, Qt::Key_Down);
    // The focus goes elsewhere before the key comes up.
    QTest::mouseClick(quick->trendWindow()->pictureWidget(), Qt::LeftButton);
    QTest::keyRelease(quick->trendWindow(), Qt::Key_Down);
    UserEvents::settle();
    click(quick, key('T', oil));
    EXPECT_TRUE(shown(valuesOf(quick)));
    EXPECT_EQ(valuesOf(quick)->PointID(), oil);
}

TEST_F(QuickViewTest, TheNotesFollowTheMachineOfTheClickedNode)
{
    frmQuickView *quick = openQuickView();
    ASSERT_TRUE(quick);
    ASSERT_TRUE(notes());
    EXPECT_TRUE(notes()->isVisible()) << "the notes window opens with the quick view";
    EXPECT_EQ(notes()->TypeContents(), 0);

    struct Case {
        QString node;
        int machine;
    };
    const Case cases[] = {
        {key('I', mill), 0},      {key('M', fan1), fan1},    {key('T', oil), fan1},
        {QStringLiteral("R"), 0}, {key('S', point1A), fan1}, {key('M', fan2), fan2},
        {key('I', yard), 0},      {key('D', dirV), fan1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.node.toStdString());
        click(quick, c.node);
        EXPECT_EQ(notes()->NrMach(), c.machine);
    }
    // The notes took the direction's machine from its trend window: the quick view's own
    // machine is the one of the node before.
    EXPECT_EQ(quick->MachineID(), 0);
}

TEST_F(QuickViewTest, TheFirstArrangementAndTheArrangeCommand)
{
    frmQuickView *quick = openQuickView();
    ASSERT_TRUE(quick);
    EXPECT_TRUE(command("butWArrQuickView")->isVisible());
    EXPECT_EQ(frameOf(quick)->geometry(), quarter());
    EXPECT_EQ(frameOf(quick->trendWindow())->geometry(), lowerHalf());
    const QPoint right = frameOf(quick)->mapToGlobal(QPoint(frameOf(quick)->width(), 0));
    EXPECT_EQ(notes()->pos(), right);
    EXPECT_EQ(notes()->width(), Twips::pixelsX(Twips::fromPixelsX(main->MDIClient()->viewport()->width()) / 2 - 60));
    EXPECT_EQ(setting("frmNotePad"), QStringLiteral("1"));
    // The notes window, its frame and title bar included, ends where the trend window's title
    // begins, as the quick view does.
    const auto trendTitleTop = [quick] { return frameOf(quick->trendWindow())->mapToGlobal(QPoint(0, 0)).y(); };
    ASSERT_TRUE(notes()->isVisible());
    ASSERT_GT(notes()->frameGeometry().height(), notes()->height()) << "the window has a frame";
    EXPECT_EQ(notes()->frameGeometry().bottom() + 1, trendTitleTop());

    // Moved away, and put back by the Window menu's command.
    frameOf(quick)->setGeometry(300, 200, 250, 180);
    frameOf(quick->trendWindow())->setGeometry(10, 10, 500, 300);
    ASSERT_TRUE(WindowClicks::clickCommand(main.get(), command("butWArrQuickView")));
    UserEvents::settle();
    EXPECT_EQ(frameOf(quick)->geometry(), quarter());
    EXPECT_EQ(frameOf(quick->trendWindow())->geometry(), lowerHalf());
    EXPECT_EQ(frameOf(valuesOf(quick))->geometry(), lowerHalf());
    EXPECT_EQ(notes()->pos(), right);
    EXPECT_EQ(notes()->frameGeometry().bottom() + 1, trendTitleTop());
}

TEST_F(QuickViewTest, PositionsAndTheClosedNotesWindowComeBackAsTheyWereLeft)
{
    frmQuickView *quick = openQuickView();
    ASSERT_TRUE(quick);
    const QRect quickPlace(30, 45, 300, 240);
    const QRect trendPlace(60, 300, 600, 330);
    frameOf(quick)->setGeometry(quickPlace);
    frameOf(quick->trendWindow())->setGeometry(trendPlace);
    notes()->close();
    closeQuickView(quick);
    EXPECT_FALSE(command("butWArrQuickView")->isVisible());
    EXPECT_EQ(setting("frmQuickViewLeft"), QString::number(std::lround(Twips::fromPixelsX(30))));
    EXPECT_EQ(setting("frmNotePad"), QStringLiteral("0"));

    quick = openQuickView();
    ASSERT_TRUE(quick);
    EXPECT_EQ(frameOf(quick)->geometry(), quickPlace);
    EXPECT_EQ(frameOf(quick->trendWindow())->geometry(), trendPlace);
    EXPECT_EQ(frameOf(valuesOf(quick))->geometry(), trendPlace);
    EXPECT_FALSE(notes()->isVisible());
}

TEST_F(QuickViewTest, StoredPositionsThatAreNoNumbersOrNoSizeGiveTheFirstArrangement)
{
    struct Case {
        const char *key;
        const char *value;
    };
    const Case cases[] = {
        {"frmQuickViewLeft", "left"},  {"frmQuickViewTop", "12abc"},
        {"frmQuickViewWidth", ""},     {"frmQuickViewHeight", "1e400"},
        {"frmQTrendLeft", "0x10"},     {"frmQTrendTop", "-"},
        {"frmQTrendWidth", "4 000"},   {"frmQTrendHeight", "nan"},
        // Numbers, but no size to show a window in.
        {"frmQuickViewWidth", "0"},    {"frmQTrendHeight", "-300"},
    };
    // Places in twips that the first arrangement would not give.
    const auto storeNumbers = [] {
        store("frmQuickViewLeft", QStringLiteral("450"));
        store("frmQuickViewTop", QStringLiteral("675"));
        store("frmQuickViewWidth", QStringLiteral("4500"));
        store("frmQuickViewHeight", QStringLiteral("3600"));
        store("frmQTrendLeft", QStringLiteral("900"));
        store("frmQTrendTop", QStringLiteral("4500"));
        store("frmQTrendWidth", QStringLiteral("9000"));
        store("frmQTrendHeight", QStringLiteral("4950"));
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        storeNumbers();
        store(c.key, QString::fromLatin1(c.value));
        frmQuickView *quick = openQuickView();
        ASSERT_TRUE(quick);
        EXPECT_EQ(frameOf(quick)->geometry(), quarter());
        EXPECT_EQ(frameOf(quick->trendWindow())->geometry(), lowerHalf());
        closeQuickView(quick);
    }
    // Numbers throughout are taken as they are, blanks around them allowed.
    storeNumbers();
    store("frmQuickViewLeft", QStringLiteral(" 450 "));
    frmQuickView *quick = openQuickView();
    ASSERT_TRUE(quick);
    EXPECT_EQ(frameOf(quick)->geometry(), Twips::toPixels(450, 675, 4500, 3600));
    EXPECT_EQ(frameOf(quick->trendWindow())->geometry(), Twips::toPixels(900, 4500, 9000, 4950));
}

TEST_F(QuickViewTest, TheEmbeddedWindowsCloseOnlyWithTheQuickView)
{
    frmQuickView *quick = openQuickView();
    ASSERT_TRUE(quick);
    openFan1(quick);
    QPointer<frmTrend> trend = quick->trendWindow();
    QPointer<frmMETrend> values = valuesOf(quick);
    click(quick, key('T', oil));
    for (QWidget *window : {static_cast<QWidget *>(trend.data()), static_cast<QWidget *>(values.data())}) {
        frameOf(window)->close();
        UserEvents::settle();
    }
    ASSERT_TRUE(trend && values);
    EXPECT_EQ(Forms::byName(QStringLiteral("frmTrend")).size(), 1);
    EXPECT_EQ(Forms::byName(QStringLiteral("frmMETrend")).size(), 1);
    EXPECT_TRUE(shown(values));

    closeQuickView(quick);
    EXPECT_TRUE(trend.isNull());
    EXPECT_TRUE(values.isNull());
    EXPECT_FALSE(notes()->isVisible());
    EXPECT_FALSE(globals().NotesWindowShown);
}

TEST_F(QuickViewTest, ClosingAllWindowsTakesTheQuickViewWithItsWindows)
{
    frmQuickView *quick = openQuickView();
    ASSERT_TRUE(quick);
    QPointer<frmTrend> other = Trends::OpenTrendWindow(main.get(), dirV);
    ASSERT_TRUE(WindowClicks::clickCommand(main.get(), command("butWClearAll")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(frmQuickView::loaded());
    EXPECT_TRUE(other.isNull());
    for (const char *name : {"frmQuickView", "frmTrend", "frmMETrend"})
        EXPECT_TRUE(Forms::byName(QString::fromLatin1(name)).isEmpty()) << name;
    EXPECT_TRUE(main->MDIClient()->subWindowList().isEmpty());
}

TEST_F(QuickViewTest, ASecondClickOnTheViewCommandOnlyBringsTheQuickViewForward)
{
    frmQuickView *quick = openQuickView();
    ASSERT_TRUE(quick);
    openFan1(quick);
    click(quick, key('D', dirH));
    Trends::OpenTrendWindow(main.get(), dirV);
    UserEvents::settle();
    ASSERT_NE(main->MDIClient()->activeSubWindow(), frameOf(quick));

    EXPECT_EQ(openQuickView(), quick);
    EXPECT_EQ(Forms::byName(QStringLiteral("frmQuickView")).size(), 1);
    EXPECT_EQ(main->MDIClient()->activeSubWindow(), frameOf(quick));
    // Nothing was loaded again.
    EXPECT_EQ(quick->trendWindow()->DirectionID, dirH);
    EXPECT_EQ(quick->TreeNodeKey(), key('D', dirH));
}

} // namespace
