// The manual-entry trend window on a real database: opened by the database editor's Show and
// by the keypad, its cursor, keys and popup.
#include "hierarchy/forms/frmDatabaseEdit_fixture.h"
#include "reports/report_header.h"
#include "support/report_outputs.h"
#include "manualentry/forms/frmKeypad.h"
#include "manualentry/forms/frmMETrend.h"
#include "platform/windows/command_bar.h"
#include "platform/windows/forms/qt_command_bar.h"
#include "platform/sql/sql_connection.h"
#include "platform/windows/forms_registry.h"
#include "support/file_lock_holder.h"
#include "support/locale_guard.h"
#include "platform/print/report_document.h"
#include "platform/system/word_processor.h"
#include "reports/forms/frmPrintPreview.h"
#include "shell/startup_modal.h"
#include "shell/main_window_clicks.h"
#include "shared/translation.h"
#include "support/message_database.h"
#include "support/user_events.h"
#include "support/window_clicks.h"
#include "trends/forms/frmViewLoad.h"

#include <QTest>
#include <QToolBar>
#include <QUrl>

#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>

namespace {

class METrendTest : public DatabaseEditTest {
protected:
    LocaleGuard english{QLocale(QLocale::English, QLocale::UnitedStates)};
    int gauge = 0;

    void SetUp() override
    {
        DatabaseEditTest::SetUp();
        main->resize(1200, 900);
        main->show();
        gauge = insert("INSERT INTO Point (MachineID, Name, FlagKey, TreeOrder, BearType1, CoefBSF1, "
                       "CoefFTF1, CoefFTF2, CoefBSF2) VALUES (?, 'Gauge', '1', 3, 'bar', 10, 8, 12, 0)",
                       {fan1});
        for (int day = 0; day < 5; ++day)
            insert("INSERT INTO MEData (PointID, MeasDate, TransDate, MEValue) VALUES (?, ?, ?, ?)",
                   {gauge, 45000 + day, 45000 + day, 5 + 1.5 * day});
    }

    QList<frmMETrend *> trendWindows()
    {
        QList<frmMETrend *> windows;
        for (QObject *window : Forms::byName(QStringLiteral("frmMETrend")))
            windows << dynamic_cast<frmMETrend *>(window);
        return windows;
    }

    frmMETrend *showFromEditor(char letter, int point)
    {
        open();
        click(key('I', mill));
        click(key('M', fan1));
        click(key(letter, point));
        EXPECT_TRUE(WindowClicks::click(editor->cmdShow));
        return trendWindows().value(0);
    }

    // The keypad opened, the manual-entry point of Fan 1 chosen in its tree and its Show
    // clicked; the keypad stays open.
    QPointer<frmKeypad> showFromKeypad(int point)
    {
        EXPECT_TRUE(MainWindowClicks::clickMenuCommand(*main, "butTransfer", "butTManualEntry"));
        QPointer<frmKeypad> keypad =
            dynamic_cast<frmKeypad *>(Forms::byName(QStringLiteral("frmKeypad")).value(0));
        if (!keypad) {
            ADD_FAILURE() << "the keypad is not open";
            return keypad;
        }
        for (const QString &node : {key('I', mill), key('M', fan1), key('H', point)})
            EXPECT_TRUE(WindowClicks::clickNode(keypad->tvTreeView, node)) << node.toStdString();
        EXPECT_TRUE(keypad->cmdShowTrend->isEnabled());
        EXPECT_TRUE(WindowClicks::click(keypad->cmdShowTrend));
        return keypad;
    }

    // The cursor line and label on the newest value, dated `date`, whose label ends with `value`.
    static void expectCursorOnNewest(frmMETrend &window, double date, const QString &value)
    {
        EXPECT_EQ(window.CursorIndex(), 0);
        EXPECT_DOUBLE_EQ(window.CursorDate(), date);
        EXPECT_TRUE(window.cursorLine()->isVisible());
        EXPECT_TRUE(window.cursorLabel()->text().endsWith(value))
            << window.cursorLabel()->text().toStdString();
    }

    void press(frmMETrend *window, Qt::Key key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &event);
    }
};

TEST_F(METrendTest, ShowInTheEditorDrawsThePointWithItsCursorOnTheOldestValue)
{
    frmMETrend *window = showFromEditor('H', gauge);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->NrRecords(), 5);
    EXPECT_EQ(window->markerControls().size(), 5);
    EXPECT_TRUE(window->pictureWidget()->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Mill\\Fan 1\\Gauge"));
    EXPECT_EQ(window->CursorIndex(), 4);
    EXPECT_TRUE(window->cursorLine()->isVisible());
    EXPECT_TRUE(window->cursorLabel()->text().endsWith(QStringLiteral("5.0 bar")));
    // The newest value (11, above the danger limit) is red and stands right of the oldest.
    QLabel *newest = window->markerControls().value(0);
    EXPECT_EQ(newest->palette().color(QPalette::Window), QColor(255, 0, 0));
    EXPECT_GT(newest->x(), window->markerControls().value(4)->x());

    press(window, Qt::Key_Right);
    EXPECT_EQ(window->CursorIndex(), 3);
    press(window, Qt::Key_Left);
    press(window, Qt::Key_Left);   // the oldest stays
    EXPECT_EQ(window->CursorIndex(), 4);
    window->setCursorDate(45003.2);
    EXPECT_EQ(window->CursorIndex(), 1);
    EXPECT_DOUBLE_EQ(window->CursorDate(), 45003);
}

TEST_F(METrendTest, APointWithoutValuesShowsNoData)
{
    // The editor's Show is off for a point without values; the keypad's is not.
    showFromEditor('T', oil);
    EXPECT_FALSE(editor->cmdShow->isEnabled());
    EXPECT_TRUE(trendWindows().isEmpty());
    const int tank = insert("INSERT INTO Point (MachineID, Name, FlagKey, TreeOrder, BearType1) "
                            "VALUES (?, 'Tank', '1', 4, 'l')",
                            {fan1});
    QPointer<frmKeypad> keypad = showFromKeypad(tank);
    ASSERT_TRUE(keypad);
    frmMETrend *window = trendWindows().value(0);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->PointID(), tank);
    EXPECT_EQ(window->NrRecords(), 0);
    EXPECT_FALSE(window->pictureWidget()->isVisible());
    EXPECT_EQ(window->noDataText(), QStringLiteral("No data"));
    EXPECT_TRUE(window->markerControls().isEmpty());
    press(window, Qt::Key_Left);   // nothing to move to
    EXPECT_FALSE(window->cursorLine()->isVisible());
    delete keypad->parentWidget();
}

// Another program holds the database locked. A window that shows the point's values keeps them
// through a refresh the lock refuses, rather than turning to "No data"; a window opened on the
// point meanwhile says in place of its plot that the database is locked and builds no title from
// names it could not read, and the user's next key in it, once the lock is gone, shows the values.
TEST_F(METrendTest, UnderALockTheValuesShownStayAndAWindowOpenedMeanwhileSaysSo)
{
    frmMETrend *shown = METrendWindows::OpenMETrendWindow(main.get(), gauge);
    ASSERT_EQ(shown->NrRecords(), 5);
    ASSERT_TRUE(db->execDirect("PRAGMA busy_timeout = 50"));
    FileLockHolder otherProgram;
    ASSERT_EQ(otherProgram.lockDatabase(db->connectionText()), QString());
    const QString locked = SqlConnection::LockedText(QDir::toNativeSeparators(db->connectionText()));

    shown->RefreshDraw();
    EXPECT_EQ(shown->NrRecords(), 5);
    EXPECT_TRUE(shown->pictureWidget()->isVisible());
    EXPECT_EQ(shown->windowTitle(), QStringLiteral("Mill\\Fan 1\\Gauge"));

    frmMETrend *opened = METrendWindows::OpenMETrendWindow(main.get(), gauge);
    ASSERT_NE(opened, shown);
    EXPECT_EQ(opened->NrRecords(), 0);
    EXPECT_FALSE(opened->pictureWidget()->isVisible());
    EXPECT_EQ(opened->lockedText(), locked);
    EXPECT_EQ(opened->windowTitle(), QStringLiteral("Trend (not read: the database is locked)"));
    UserEvents::settle();
    QTest::keyClick(opened, Qt::Key_Left);
    EXPECT_EQ(opened->lockedText(), locked) << "read again, and refused again";

    ASSERT_TRUE(otherProgram.release());
    UserEvents::settle();
    QTest::keyClick(opened, Qt::Key_Left);
    EXPECT_EQ(opened->NrRecords(), 5);
    EXPECT_TRUE(opened->pictureWidget()->isVisible());
    EXPECT_EQ(opened->lockedText(), QString());
    EXPECT_EQ(opened->windowTitle(), QStringLiteral("Mill\\Fan 1\\Gauge"));
}

TEST_F(METrendTest, TheGridCommandAndThePopupWorkOnTheWindow)
{
    frmMETrend *window = showFromEditor('H', gauge);
    ASSERT_TRUE(window);
    CommandBar &bar = main->ABar2();
    QMenu *popup = main->ABar2View().menu(QStringLiteral("popTrend"));
    ASSERT_TRUE(popup);
    // A right click on the plot opens the trend's menu for this window.
    const auto openPopup = [&] {
        QTest::mouseClick(window->pictureWidget(), Qt::RightButton);
        return QTest::qWaitFor([popup] { return popup->isVisible(); }, 2000);
    };
    ASSERT_TRUE(openPopup());
    EXPECT_TRUE(bar.tool(QStringLiteral("butTAlarmLimits"))->enabled());
    EXPECT_TRUE(bar.tool(QStringLiteral("butTAlarmLimits"))->checked());
    EXPECT_TRUE(bar.tool(QStringLiteral("butTGrid"))->checked());
    EXPECT_FALSE(bar.tool(QStringLiteral("butTAparence"))->enabled());

    // Its Grid entry takes the grid away, and the menu shows it so the next time.
    QAction *grid = main->ABar2View().action(QStringLiteral("butTGrid"));
    ASSERT_TRUE(grid && popup->actions().contains(grid));
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(grid).center());
    EXPECT_FALSE(window->ShowGrid());
    ASSERT_TRUE(openPopup());
    EXPECT_FALSE(bar.tool(QStringLiteral("butTGrid"))->checked());
    popup->close();
}

TEST_F(METrendTest, TheKeypadsTrendFollowsTheChosenPointAndItsNewValues)
{
    QPointer<frmKeypad> keypad = showFromKeypad(gauge);
    ASSERT_TRUE(keypad);
    frmMETrend *window = trendWindows().value(0);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->PointID(), gauge);
    EXPECT_EQ(window->NrRecords(), 5);
    // The cursor on the newest value, as trend windows of directions open.
    expectCursorOnNewest(*window, 45004, "11.0 bar");
    keypad->Readout->setText(QStringLiteral("4"));
    ASSERT_TRUE(WindowClicks::click(keypad->cmdEnter));
    EXPECT_EQ(window->NrRecords(), 6);
    // The value just stored (dated now) is the newest: the cursor stands on it.
    expectCursorOnNewest(*window, window->loadedTrend().values.value(0).MeasDate, "4.0 bar");
    // Drawn again at a new size, it stays there.
    window->parentWidget()->resize(window->parentWidget()->size() + QSize(60, 40));
    UserEvents::settle();
    expectCursorOnNewest(*window, window->loadedTrend().values.value(0).MeasDate, "4.0 bar");
    keypad->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(trendWindows().isEmpty());
    if (keypad)
        delete keypad->parentWidget();
}

TEST_F(METrendTest, FromTheSelectionViewTheCursorStandsOnTheNewestValue)
{
    ASSERT_TRUE(MainWindowClicks::clickMenuCommand(*main, "butView", "butVSelection"));
    QPointer<frmViewLoad> view = frmViewLoad::loaded();
    ASSERT_TRUE(view);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    for (const QString &node : {key('I', mill), key('M', fan1)})
        ASSERT_TRUE(WindowClicks::clickNode(view->tvTreeView, node)) << node.toStdString();
    const QString point = key('H', gauge);
    ASSERT_TRUE(WindowClicks::openAbove(view->tvTreeView, point));
    ASSERT_TRUE(UserEvents::doubleClick(view->tvTreeView, view->tree().indexOf(point)));
    UserEvents::settle();
    // Show opens the window and tiles the child windows, which draws it again at its new size.
    ASSERT_TRUE(WindowClicks::click(view->Command1));
    UserEvents::settle();
    frmMETrend *window = trendWindows().value(0);
    ASSERT_TRUE(window);
    expectCursorOnNewest(*window, 45004, "11.0 bar");
    view->close();
}

} // namespace

TEST_F(METrendTest, TheReportShowsRangeLimitsAndTheValuesNewestFirst)
{
    frmMETrend *window = showFromEditor('H', gauge);
    ASSERT_TRUE(window);
    // Report, to print preview, in the menu a right click on the plot opens.
    QTest::mouseClick(window->pictureWidget(), Qt::RightButton);
    QMenu *popup = main->ABar2View().menu(QStringLiteral("popTrend"));
    QAction *report = main->ABar2View().action(QStringLiteral("butTReport"));
    QAction *toPreview = main->ABar2View().action(QStringLiteral("butTReport2Preview"));
    ASSERT_TRUE(popup && report && report->menu() && toPreview);
    ASSERT_TRUE(QTest::qWaitFor([popup] { return popup->isVisible(); }, 2000));
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(report).center());
    QMenu *reportMenu = report->menu();
    ASSERT_TRUE(QTest::qWaitFor([reportMenu] { return reportMenu->isVisible(); }, 2000));
    QString shown;
    whenModalShown<frmPrintPreview>([&shown](frmPrintPreview &preview) {
        shown = preview.VSPrinter1().plainText();
        preview.close();
    });
    QTest::mouseClick(reportMenu, Qt::LeftButton, {},
                      reportMenu->actionGeometry(toPreview).center());
    EXPECT_TRUE(shown.contains("Mill\\Fan 1\\Gauge")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("RangeHI: 12 bar")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("DangerHI: 10 bar")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("\n1\t")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("11.0 bar\tDanger")) << shown.toStdString();
    EXPECT_FALSE(shown.contains("\n6\t"));

    // The toolbar's first button sends the report to the word processor.
    QStringList opened;
    WordProcessor::setOpener([&opened](const QUrl &url) {
        opened.append(url.toLocalFile());
        return true;
    });
    QWidget *first = window->toolbar()->widgetForAction(window->toolbar()->actions().value(0));
    ASSERT_TRUE(first && first->isVisible());
    QTest::mouseClick(first, Qt::LeftButton);
    WordProcessor::setOpener({});
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(METrendTest, TheReportButtonSaysReportAndWaitsForValues)
{
    // In German, so that the caption shows which message it comes from.
    ASSERT_TRUE(TestMessages::create({{1, {"English", "Deutsch"}}, {23, {"Report", "Bericht"}}, {42, {"Grid", "Raster"}}}));
    TestMessages::useLanguage(2);
    ModShare::SetExpectedMessageRows(3);
    ModShare::InitTranslation();
    const int tank = insert("INSERT INTO Point (MachineID, Name, FlagKey, TreeOrder, BearType1) "
                            "VALUES (?, 'Tank', '1', 4, 'l')",
                            {fan1});
    frmMETrend *empty = METrendWindows::OpenMETrendWindow(main.get(), tank);
    ASSERT_TRUE(empty);
    QToolBar *bar = empty->toolbar();
    QAction *reportAction = bar->actions().value(0);
    ASSERT_TRUE(reportAction);
    EXPECT_EQ(reportAction->text(), QStringLiteral("Bericht"));
    // With "No data" on the window there is nothing to report: a click sends nothing.
    EXPECT_FALSE(reportAction->isEnabled());
    EXPECT_FALSE(bar->actions().value(1)->isEnabled());
    QStringList opened;
    WordProcessor::setOpener([&opened](const QUrl &url) {
        opened.append(url.toLocalFile());
        return true;
    });
    QWidget *button = bar->widgetForAction(reportAction);
    ASSERT_TRUE(button && button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(opened.isEmpty());

    // The first value drawn, the report has something to show.
    insert("INSERT INTO MEData (PointID, MeasDate, TransDate, MEValue) VALUES (?, 45000, 45000, 3)", {tank});
    empty->RefreshDraw();
    EXPECT_TRUE(reportAction->isEnabled());
    EXPECT_FALSE(bar->actions().value(1)->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(opened.size(), 1);
    // Its values gone again, the button waits once more.
    EXPECT_TRUE(db->exec("DELETE FROM MEData WHERE PointID = ?", {tank}));
    empty->RefreshDraw();
    EXPECT_FALSE(reportAction->isEnabled());
    WordProcessor::setOpener({});
    delete empty->parentWidget();
    ModShare::CloseTranslation();
}

TEST_F(METrendTest, PointingAtAMarkerShowsItsValueAndLeavesTheCursor)
{
    frmMETrend *window = showFromEditor('H', gauge);
    ASSERT_TRUE(window);
    ASSERT_EQ(window->CursorIndex(), 4);
    QLabel *marker = window->markerControls().value(1);   // 9.5 bar
    ASSERT_TRUE(marker);
    QTest::mouseMove(window->pictureWidget(), QPoint(2, 2));
    QTest::mouseMove(marker, marker->rect().center());
    EXPECT_TRUE(window->cursorLabel()->isVisible());
    EXPECT_TRUE(window->cursorLabel()->text().endsWith(QStringLiteral("9.5 bar")))
        << window->cursorLabel()->text().toStdString();
    EXPECT_EQ(window->CursorIndex(), 4);
    // Off the marker, over the plot, the label of a value inside the plot goes.
    QTest::mouseMove(window->pictureWidget(), QPoint(2, 2));
    EXPECT_FALSE(window->cursorLabel()->isVisible());
}

// Values whose point settings the database cannot give are not drawn without their limits and
// are not "No data": the window says why in place of its plot and reads again at the next key.
TEST_F(METrendTest, ValuesWhoseSettingsCannotBeReadAreNotDrawnWithoutLimits)
{
    ASSERT_TRUE(db->exec("ALTER TABLE Point RENAME COLUMN Z1 TO Z1Gone"));
    frmMETrend *opened = METrendWindows::OpenMETrendWindow(main.get(), gauge);
    EXPECT_EQ(opened->NrRecords(), 0);
    EXPECT_FALSE(opened->pictureWidget()->isVisible());
    EXPECT_TRUE(opened->lockedText().contains("Z1")) << opened->lockedText().toStdString();
    EXPECT_EQ(opened->windowTitle(), QStringLiteral("Mill\\Fan 1\\Gauge"));

    ASSERT_TRUE(db->exec("ALTER TABLE Point RENAME COLUMN Z1Gone TO Z1"));
    UserEvents::settle();
    QTest::keyClick(opened, Qt::Key_Left);
    EXPECT_EQ(opened->lockedText(), QString());
    EXPECT_EQ(opened->NrRecords(), 5);
    EXPECT_TRUE(opened->loadedTrend().limits.anySet());
}

// A point whose values were not read makes no report of what the window does not hold: the main
// window's report command on it says why; once the values are read it makes the report.
TEST_F(METrendTest, AReportOfValuesThatWereNotReadSaysWhyAndOpensNothing)
{
    ASSERT_EQ(ReportOutputs::useDesign(Reports::TrendDesign, "Design [MNam]"), QString());
    ASSERT_TRUE(db->exec("ALTER TABLE Point RENAME COLUMN Z1 TO Z1Gone"));
    frmMETrend *window = METrendWindows::OpenMETrendWindow(main.get(), gauge);
    const QString refusal = window->lockedText();
    ASSERT_TRUE(refusal.contains("Z1"));
    main->MDIClient()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(window->parentWidget()));
    ReportOutputs::WordOpens opened;
    prompts.expectMessage("The report could not be made:\n" + refusal, MsgButtons::OK, MsgIcon::Exclamation, 1,
                          MsgResult::OK);
    main->ABar2().click(QStringLiteral("butTReport2Word"));
    prompts.verifyDone();
    EXPECT_TRUE(opened.files.isEmpty());

    ASSERT_TRUE(db->exec("ALTER TABLE Point RENAME COLUMN Z1Gone TO Z1"));
    UserEvents::settle();
    QTest::keyClick(window, Qt::Key_Left);
    ASSERT_EQ(window->NrRecords(), 5);
    main->ABar2().click(QStringLiteral("butTReport2Word"));
    EXPECT_EQ(opened.files.size(), 1);
}

// The report's header holds the machine's data: a report whose machine another program keeps
// locked is not made without them. The user learns why and nothing is opened; once the lock is
// gone the report is made.
TEST_F(METrendTest, AReportWhoseMachineTheLockKeepsBackSaysWhyAndOpensNothing)
{
    ASSERT_EQ(ReportOutputs::useDesign(Reports::TrendDesign, "Design [MNam]"), QString());
    frmMETrend *window = showFromEditor('H', gauge);
    ASSERT_TRUE(window);
    ReportOutputs::WordOpens opened;
    QWidget *first = window->toolbar()->widgetForAction(window->toolbar()->actions().value(0));
    ASSERT_TRUE(first && first->isVisible());
    ASSERT_TRUE(db->execDirect("PRAGMA busy_timeout = 50"));

    FileLockHolder otherProgram;
    ASSERT_EQ(otherProgram.lockDatabase(db->connectionText()), QString());
    prompts.expectMessage("The report could not be made:\n"
                              + SqlConnection::LockedText(
                                  QDir::toNativeSeparators(db->connectionText())),
                          MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK);
    QTest::mouseClick(first, Qt::LeftButton);
    prompts.verifyDone();
    EXPECT_TRUE(opened.files.isEmpty()) << "a report without its machine's data is not opened";

    ASSERT_TRUE(otherProgram.release());
    UserEvents::settle();
    QTest::mouseClick(first, Qt::LeftButton);
    EXPECT_EQ(opened.files.size(), 1);
}
