#include "trends/forms/frmTrend.h"

#include "measurements/measurement_fixture.h"
#include "platform/rtf/rich_text.h"
#include "reports/report_header.h"
#include "support/report_outputs.h"
#include "support/scripted_prompter.h"
#include "platform/sql/sql_connection.h"
#include "shared/globals.h"
#include "platform/sql/lock_wait.h"
#include "support/file_lock_holder.h"
#include "support/locale_guard.h"
#include "support/test_environment.h"
#include "support/user_events.h"
#include "platform/windows/twips.h"
#include "trends/trend_commands.h"
#include "wait_noting_connection.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTextDocument>
#include <QToolBar>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A trend window reading a real measurement database through the main connection.
class TrendWindowDatabase : public MeasurementFixture {
protected:
    LocaleGuard english{QLocale(QLocale::English, QLocale::UnitedStates)};

    void SetUp() override
    {
        MeasurementFixture::SetUp();
        openAsMainConnection();
    }
};

TEST_F(TrendWindowDatabase, OpensOnADirectionAndShowsItsNewestMeasurements)
{
    setLimits(directionId, 2, 4, 0, 0, 0, 0);
    addData(directionId, {45000, 1.0f});
    addData(directionId, {45001, 3.2f});
    const int newest = addData(directionId, {45002, 5.0f});
    storeLines(newest, {2, 25, 0, 50, 3, 100});

    QPointer<frmTrend> w = Trends::OpenTrendWindow(nullptr, directionId);
    ASSERT_TRUE(w);
    w->resize(1200, 400);
    EXPECT_TRUE(w->TrendLoaded());
    EXPECT_EQ(w->windowTitle(), "Overall Plant\\Fan\\P\\H");
    EXPECT_EQ(w->trendState().data.OverallCount, 3);
    EXPECT_FLOAT_EQ(w->RangeRMS(), 5);
    EXPECT_EQ(w->CursorDataID(), newest);
    EXPECT_TRUE(w->AlarmLimitsSet());

    const TrendSpectrum::TableLayout &table = w->lastTable();
    ASSERT_TRUE(table.hasRows);
    EXPECT_EQ(table.rows[0].amplitude, "3.000");
    EXPECT_EQ(table.rows[0].frequency, "100.00");
    EXPECT_EQ(table.rows[0].share, "36.0");
    EXPECT_EQ(table.rows[1].frequency, "25.00");
    w->close();
}

TEST_F(TrendWindowDatabase, DirectionGoneOrWithoutMeasurements)
{
    QPointer<frmTrend> w = Trends::OpenTrendWindow(nullptr, directionId);
    EXPECT_FALSE(w->TrendLoaded());
    w->DirectionID = 9999;
    w->RefreshTREND();
    EXPECT_FALSE(w->TrendLoaded());
    EXPECT_EQ(w->CursorDataID(), 0);
    w->close();
}

// A refresh that finds the database locked by another program (as the editor's closing asks of
// every trend window) leaves the trend shown as it was, rather than "No data" until the window
// is opened again; once the lock is gone, a refresh reads the database again.
TEST_F(TrendWindowDatabase, ARefreshOfALockedDatabaseKeepsTheTrendShown)
{
    addData(directionId, {45000, 1.0f});
    addData(directionId, {45001, 3.2f});
    QPointer<frmTrend> w = Trends::OpenTrendWindow(nullptr, directionId);
    ASSERT_TRUE(w && w->TrendLoaded());
    const QString title = w->windowTitle();
    Connection &main = *globals().MainConnection;
    ASSERT_TRUE(main.execDirect("PRAGMA busy_timeout = 50"));
    FileLockHolder otherProgram;
    ASSERT_EQ(otherProgram.lockDatabase(main.connectionText()), QString());

    w->RefreshTREND();
    EXPECT_TRUE(w->TrendLoaded());
    EXPECT_EQ(w->windowTitle(), title);
    EXPECT_FALSE(w->pictureWidget()->isHidden());
    EXPECT_EQ(w->trendState().data.OverallCount, 2);

    ASSERT_TRUE(otherProgram.release());
    addData(directionId, {45002, 5.0f});
    w->RefreshTREND();
    EXPECT_TRUE(w->TrendLoaded());
    EXPECT_EQ(w->trendState().data.OverallCount, 3);
    w->close();
}

// Opened while another program holds the database locked (as the editor, the quick view, the
// selection view and the machine plots open it), a trend window says in place of its plot that
// the database is locked, not "No data", and builds no title from names it could not read. The
// user's next click or key in the window, or its refresh, reads it again: while the lock holds
// at the cost of one wait, and once the lock is gone the trend shows.
TEST_F(TrendWindowDatabase, AWindowOpenedUnderALockSaysSoAndReadsAgainAtTheNextAction)
{
    addData(directionId, {45000, 1.0f});
    addData(directionId, {45001, 3.2f});
    const struct {
        const char *what;
        std::function<void(frmTrend &)> act;
    } actions[] = {
        {"a click where the plot would be", [](frmTrend &w) { QTest::mouseClick(&w, Qt::LeftButton, {}, w.rect().center()); }},
        {"a click on its toolbar", [](frmTrend &w) { QTest::mouseClick(w.toolbar(), Qt::LeftButton, {}, QPoint(2, 2)); }},
        {"a key", [](frmTrend &w) { QTest::keyClick(&w, Qt::Key_Left); }},
        {"its refresh", [](frmTrend &) { MainCommands::RefreshAllForms(); }},
    };
    WaitNotingConnection database;
    QList<bool> &mayWait = database.mayWait;
    const QString locked = database.lockedText();

    for (const auto &action : actions) {
        SCOPED_TRACE(action.what);
        LockWait::Reset();
        FileLockHolder otherProgram;
        ASSERT_EQ(otherProgram.lockDatabase(database.file()), QString());
        QPointer<frmTrend> w = Trends::OpenTrendWindow(nullptr, directionId);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        EXPECT_FALSE(w->TrendLoaded());
        EXPECT_EQ(w->lockedText(), locked);
        EXPECT_EQ(w->windowTitle(), "Overall (not read: the database is locked)");
        EXPECT_TRUE(w->pictureWidget()->isHidden());

        // While the lock holds, the action waits once and the window still says why.
        QCoreApplication::processEvents();
        mayWait.clear();
        action.act(*w);
        EXPECT_EQ(mayWait.count(true), 1) << "of " << mayWait.size() << " statements";
        EXPECT_EQ(w->lockedText(), locked);
        EXPECT_EQ(w->windowTitle(), "Overall (not read: the database is locked)");

        ASSERT_TRUE(otherProgram.release());
        QCoreApplication::processEvents();
        action.act(*w);
        EXPECT_TRUE(w->TrendLoaded());
        EXPECT_EQ(w->lockedText(), QString());
        EXPECT_EQ(w->windowTitle(), "Overall Plant\\Fan\\P\\H");
        EXPECT_EQ(w->trendState().data.OverallCount, 2);
        EXPECT_FALSE(w->pictureWidget()->isHidden());

        // The trend shown, a click reads nothing more.
        QCoreApplication::processEvents();
        mayWait.clear();
        QTest::mouseClick(w->toolbar(), Qt::LeftButton, {}, QPoint(2, 2));
        EXPECT_EQ(mayWait.size(), 0);
        w->close();
    }
}

// The editor's Show on a direction whose window the lock kept the trend from brings that window
// forward and reads it again: it shows the trend once the lock is gone.
TEST_F(TrendWindowDatabase, ShowOnAWindowTheLockKeptTheTrendFromReadsItAgain)
{
    addData(directionId, {45000, 1.0f});
    WaitNotingConnection database;
    FileLockHolder otherProgram;
    ASSERT_EQ(otherProgram.lockDatabase(database.file()), QString());
    QPointer<frmTrend> w = Trends::ShowTrendWindow(nullptr, directionId);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->lockedText(), database.lockedText());

    ASSERT_TRUE(otherProgram.release());
    QCoreApplication::processEvents();
    EXPECT_EQ(Trends::ShowTrendWindow(nullptr, directionId), w.data());
    EXPECT_TRUE(w->TrendLoaded());
    EXPECT_EQ(w->lockedText(), QString());

    // Shown, the window is brought forward without reading.
    QCoreApplication::processEvents();
    database.mayWait.clear();
    EXPECT_EQ(Trends::ShowTrendWindow(nullptr, directionId), w.data());
    EXPECT_TRUE(database.mayWait.isEmpty());
    w->close();
}

// A direction whose limits cannot be read (a stored setting out of its range) is not drawn as
// if it had none: the window says why in place of its plot, under the direction's title, and the
// user's next click reads again; once the setting is mended the trend shows with its limits.
TEST_F(TrendWindowDatabase, ATrendWhoseLimitsCannotBeReadSaysSoAndReadsAgainAtTheNextClick)
{
    addData(directionId, {45000, 1.0f});
    addData(directionId, {45001, 3.2f});
    setLimits(directionId, 2, 4, 0, 0, 0, 0, 300);
    QPointer<frmTrend> w = Trends::OpenTrendWindow(nullptr, directionId);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_FALSE(w->TrendLoaded());
    EXPECT_EQ(w->lockedText(), QString("The alarm limits of the direction could not be read: A setting of "
                                       "direction %1 is out of its range.")
                                   .arg(directionId));
    EXPECT_EQ(w->windowTitle(), "Overall Plant\\Fan\\P\\H");
    EXPECT_TRUE(w->pictureWidget()->isHidden());

    setLimits(directionId, 2, 4, 0, 0, 0, 0, 1);
    QCoreApplication::processEvents();
    QTest::mouseClick(w->toolbar(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_TRUE(w->TrendLoaded());
    EXPECT_EQ(w->lockedText(), QString());
    EXPECT_TRUE(w->AlarmLimitsSet());
    EXPECT_EQ(w->trendState().data.OverallCount, 2);
    w->close();
}

// One arrow key or one click is one action of the user, though on a screen its press and its
// release come as events of their own with the event loop running between them: under another
// program's lock it waits once. The first action meets the lock as it moves the cursor, and the
// lines table says that the spectrum was not read; the release of a key asks nothing again that
// its press was refused. The next action reads it again, and waits once more; once the lock is
// gone the next action shows the spectrum under the cursor.
TEST_F(TrendWindowDatabase, OneKeyOrClickUnderALockWaitsOnceThoughEventsRunBeforeItsRelease)
{
    for (int day = 0; day < 6; ++day)
        storeLines(addData(directionId, {45000.0 + day, 1.0f + day}), {2, 25, 1, 50});
    const auto marker = [](frmTrend &w) { return w.markerControls().at(2); };
    const auto inPlot = [](frmTrend &w) {
        const TrendPlot::Geometry &g = w.lastGeometry();
        return QPoint(Twips::pixelsX(g.x(4)), Twips::pixelsY(g.bottom() - 100));
    };
    const struct {
        const char *what;
        std::function<void(frmTrend &)> press, release;
        bool releaseMoves;   // the release, not the press, puts the cursor on a measurement
    } actions[] = {
        {"an arrow key", [](frmTrend &w) { QTest::keyPress(&w, Qt::Key_Left); },
         [](frmTrend &w) { QTest::keyRelease(&w, Qt::Key_Left); }, false},
        {"an arrow key held",
         [](frmTrend &w) {
             QTest::keyPress(&w, Qt::Key_Left);
             // A held key repeats as pairs of release and press.
             for (int repeat = 0; repeat < 2; ++repeat) {
                 UserEvents::settle();
                 QKeyEvent release(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier, QString(), true);
                 QApplication::sendEvent(&w, &release);
                 QKeyEvent press(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier, QString(), true);
                 QApplication::sendEvent(&w, &press);
             }
         },
         [](frmTrend &w) { QTest::keyRelease(&w, Qt::Key_Left); }, false},
        {"a click on a marker",
         [&marker](frmTrend &w) { QTest::mousePress(marker(w), Qt::LeftButton, {}, marker(w)->rect().center()); },
         [&marker](frmTrend &w) { QTest::mouseRelease(marker(w), Qt::LeftButton, {}, marker(w)->rect().center()); },
         true},
        {"a click into the plot",
         [&inPlot](frmTrend &w) { QTest::mousePress(w.pictureWidget(), Qt::LeftButton, {}, inPlot(w)); },
         [&inPlot](frmTrend &w) { QTest::mouseRelease(w.pictureWidget(), Qt::LeftButton, {}, inPlot(w)); }, false},
    };
    WaitNotingConnection database;
    QList<bool> &mayWait = database.mayWait;

    for (const auto &action : actions) {
        SCOPED_TRACE(action.what);
        QPointer<frmTrend> w = Trends::OpenTrendWindow(nullptr, directionId);
        w->resize(1200, 400);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        UserEvents::settle();
        ASSERT_TRUE(w->TrendLoaded());
        ASSERT_TRUE(w->lastTable().hasRows);
        const qint32 before = w->CursorDataID();

        FileLockHolder otherProgram;
        ASSERT_EQ(otherProgram.lockDatabase(database.file()), QString());
        for (const char *which : {"the first action", "the next action"}) {
            SCOPED_TRACE(which);
            mayWait.clear();
            action.press(*w);
            UserEvents::settle();
            const qsizetype sentByPress = mayWait.size();
            action.release(*w);
            UserEvents::settle();
            EXPECT_EQ(mayWait.count(true), 1) << "of " << mayWait.size() << " statements";
            if (!action.releaseMoves) {
                EXPECT_EQ(mayWait.size(), sentByPress) << "the release asks again";
            }
            EXPECT_FALSE(w->lastTable().hasRows);
        }
        EXPECT_NE(w->CursorDataID(), before) << "the cursor moved";

        ASSERT_TRUE(otherProgram.release());
        action.press(*w);
        UserEvents::settle();
        action.release(*w);
        UserEvents::settle();
        EXPECT_TRUE(w->lastTable().hasRows);
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace

// The trend report's header holds the machine's data: a report whose machine another program
// keeps locked is not made without them. The user learns why and nothing is opened; once the
// lock is gone the report is made with them.
TEST_F(TrendWindowDatabase, AReportWhoseMachineTheLockKeepsBackSaysWhyAndOpensNothing)
{
    ASSERT_EQ(ReportOutputs::useDesign(Reports::TrendDesign, "Design [MNam]"), QString());
    addData(directionId, {45000, 1.0f});
    QPointer<frmTrend> w = Trends::OpenTrendWindow(nullptr, directionId);
    ASSERT_TRUE(w && w->TrendLoaded());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    Connection &main = *globals().MainConnection;
    ASSERT_TRUE(main.execDirect("PRAGMA busy_timeout = 50"));
    ReportOutputs::WordOpens opened;
    QWidget *reportButton = w->toolbar()->widgetForAction(w->toolbar()->actions().at(4));
    ASSERT_TRUE(reportButton);

    FileLockHolder otherProgram;
    ASSERT_EQ(otherProgram.lockDatabase(main.connectionText()), QString());
    {
        ScopedPrompter prompts;
        prompts.expectMessage("The report could not be made:\n"
                                  + SqlConnection::LockedText(
                                      QDir::toNativeSeparators(main.connectionText())),
                              MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK);
        QTest::mouseClick(reportButton, Qt::LeftButton);
        prompts.verifyDone();
    }
    EXPECT_TRUE(opened.files.isEmpty()) << "a report without its machine's data is not opened";

    ASSERT_TRUE(otherProgram.release());
    QTest::mouseClick(reportButton, Qt::LeftButton);
    ASSERT_EQ(opened.files.size(), 1);
    QFile file(opened.files[0]);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QTextDocument doc;
    RichText::setRtf(doc, QString::fromLatin1(file.readAll()));
    EXPECT_TRUE(doc.toPlainText().contains("Design Fan")) << doc.toPlainText().toStdString();
    w->close();
}
