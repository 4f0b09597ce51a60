// The lines table of a trend window at the size it opens with on a 1024 x 768 screen, while
// another program holds the database locked: the words that say the lines were not read stand
// in sight without scrolling, and scrolling the table reads nothing, so it costs no wait.
#include "trends/forms/frmTrend.h"

#include "measurements/measurement_fixture.h"
#include "platform/sql/lock_wait.h"
#include "platform/windows/twips.h"
#include "support/file_lock_holder.h"
#include "support/locale_guard.h"
#include "support/user_events.h"
#include "trends_in_main_window.h"
#include "wait_noting_connection.h"

#include <QImage>
#include <QMdiArea>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

class TrendLinesUnderALock : public TrendsInMainWindow<MeasurementFixture> {
protected:
    LocaleGuard english{QLocale(QLocale::English, QLocale::UnitedStates)};

    void SetUp() override
    {
        TrendsInMainWindow::SetUp();
        openAsMainConnection();
        for (int day = 0; day < 6; ++day)
            storeLines(addData(directionId, {45000.0 + day, 1.0f + day}), {2, 25, 1, 50});
    }

    // The main window on a 1024 x 768 screen: as it stands, or maximised.
    struct Screen {
        const char *what;
        QSize mainWindow;   // the main window's size, or none
        QSize area;         // else its child area's
    };
    static std::vector<Screen> screens()
    {
        return {{"a main window of 1024 x 768", {1024, 768}, {}}, {"maximised on 1024 x 768", {}, {1024, 668}}};
    }
    void showOn(const Screen &screen)
    {
        if (screen.mainWindow.isValid()) {
            window->resize(screen.mainWindow);
            QCoreApplication::processEvents();
        } else {
            sizeChildArea(screen.area);
        }
    }

    // A trend window of the direction at the size it opens with, its lines read, and then the
    // cursor moved by an arrow key while another program holds the database.
    frmTrend *openAndMoveUnder(FileLockHolder &otherProgram, const QString &file)
    {
        frmTrend *w = Trends::OpenTrendWindow(window.get(), directionId);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        UserEvents::settle();
        EXPECT_TRUE(w->lastTable().hasRows);
        EXPECT_EQ(otherProgram.lockDatabase(file), QString());
        QTest::keyPress(w, Qt::Key_Left);
        UserEvents::settle();
        QTest::keyRelease(w, Qt::Key_Left);
        UserEvents::settle();
        EXPECT_FALSE(w->lastTable().hasRows);
        return w;
    }

    // Where the words stand in the picture, in its pixels, clear of the lines above and below;
    // empty while the table shows no room for them.
    static QRect wordsPlace(const frmTrend &w)
    {
        const TrendSpectrum::TableLayout &t = w.lastTable();
        if (!t.rowTop(0))
            return {};
        return QRect(QPoint(Twips::pixelsX(t.left) + 2, Twips::pixelsY(*t.rowTop(0)) + 3),
                     QPoint(Twips::pixelsX(t.right) - 2, Twips::pixelsY(*t.rowTop(0) + t.rowHeight) - 3));
    }

    // The dark pixels of the picture in a place of it.
    static int ink(frmTrend &w, const QRect &place)
    {
        const QImage picture = w.screenPicture().Image();
        int dark = 0;
        for (int y = place.top(); y <= place.bottom(); ++y)
            for (int x = place.left(); x <= place.right(); ++x)
                dark += qGray(picture.pixel(x, y)) < 100 ? 1 : 0;
        return dark;
    }

    // A click on the arrow at the lower end of the scroll bar, or at its upper end.
    static void clickArrow(QScrollBar *bar, bool down)
    {
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, down ? bar->height() - 3 : 3));
        UserEvents::settle();
    }
};

// After an arrow key met the lock, the table says where its lines would stand that they were not
// read: at the size the window opens with, that place shows without scrolling, inside the
// picture, the window and the child area, and the words are written there. Where the table
// scrolls, the words stand above the part that scrolls.
TEST_F(TrendLinesUnderALock, TheWordsThatTheLinesWereNotReadShowAtTheOpeningSize)
{
    WaitNotingConnection database;
    for (const Screen &screen : screens()) {
        SCOPED_TRACE(screen.what);
        LockWait::Reset();
        showOn(screen);
        FileLockHolder otherProgram;
        frmTrend *w = openAndMoveUnder(otherProgram, database.file());
        const TrendSpectrum::TableLayout &t = w->lastTable();
        EXPECT_EQ(t.scrollValue, 0);
        const QRect words = wordsPlace(*w);
        ASSERT_FALSE(words.isEmpty()) << "the words are scrolled out of sight";
        if (t.scrolls) {
            EXPECT_LE(Twips::pixelsY(*t.rowTop(0) + t.rowHeight), Twips::pixelsY(t.scrollTop) + 1)
                << "the words scroll";
        }
        EXPECT_TRUE(w->pictureWidget()->rect().contains(words));
        const QWidget *area = window->MDIClient()->viewport();
        const QRect seen(area->mapToGlobal(QPoint(0, 0)), area->size());
        EXPECT_TRUE(seen.contains(QRect(w->pictureWidget()->mapToGlobal(words.topLeft()), words.size())));
        EXPECT_GT(ink(*w, words), 20) << "nothing written there";
        w->parentWidget()->close();
        UserEvents::settle();
    }
}

// Clicks on the scroll bar's arrows move what the table shows and read nothing: no statement, so
// no wait for the lock, and the words stay in sight. Once the lock is gone scrolling still reads
// nothing; the next key reads the lines.
TEST_F(TrendLinesUnderALock, ScrollingTheTableReadsNothing)
{
    WaitNotingConnection database;
    QList<bool> &mayWait = database.mayWait;
    showOn(screens().back());
    FileLockHolder otherProgram;
    frmTrend *w = openAndMoveUnder(otherProgram, database.file());
    QScrollBar *bar = w->linesScrollBar();
    ASSERT_TRUE(bar->isVisible());

    const struct {
        const char *what;
        bool down;
    } clicks[] = {{"down", true}, {"down again", true}, {"down at the end", true}, {"up", false}};
    for (const auto &click : clicks) {
        SCOPED_TRACE(click.what);
        mayWait.clear();
        clickArrow(bar, click.down);
        EXPECT_EQ(mayWait.size(), 0) << "the click read the database";
        EXPECT_FALSE(w->lastTable().hasRows);
        EXPECT_FALSE(wordsPlace(*w).isEmpty()) << "the words scrolled out of sight";
    }
    // Three steps down, as far as they go, and one back up.
    EXPECT_EQ(w->lastTable().scrollValue, std::min(3, bar->maximum()) - 1) << "the clicks scrolled the table";

    ASSERT_TRUE(otherProgram.release());
    mayWait.clear();
    clickArrow(bar, true);
    EXPECT_EQ(mayWait.size(), 0);
    QTest::keyClick(w, Qt::Key_Right);
    UserEvents::settle();
    EXPECT_TRUE(w->lastTable().hasRows);
}

} // namespace
