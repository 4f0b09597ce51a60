// The reads a lock refused, in a small window of a list and two buttons driven by real clicks and
// keys: the note over the list, the read again at the next action, and the actions that read
// nothing.
#include "shared/forms/locked_reads.h"

#include "platform/sql/lock_wait.h"
#include "support/user_events.h"
#include "support/window_clicks.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

const QString Locked = QStringLiteral("The database \"site.lv3\" is locked by another program.");

class LockedReadsTest : public testing::Test {
protected:
    QWidget window;
    QListWidget *list = new QListWidget(&window);
    QLineEdit *box = new QLineEdit(&window);
    QPushButton *other = new QPushButton(QStringLiteral("Other"), &window);
    QPushButton *exit = new QPushButton(QStringLiteral("Exit"), &window);
    LockedReads *reads = new LockedReads(window);
    // What the "database" answers: refused while set.
    bool locked = true;
    int readsRun = 0;

    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&window);
        for (QWidget *w : {static_cast<QWidget *>(list), static_cast<QWidget *>(box),
                           static_cast<QWidget *>(other), static_cast<QWidget *>(exit)})
            layout->addWidget(w);
        window.resize(300, 400);
        ASSERT_TRUE(WindowClicks::showWindow(&window));
        reads->passOver(exit);
    }

    // The read of the list: the rows the database holds, or the lock's sentence, the engine
    // having given up on the lock as a statement does.
    LockedReads::Read listRead(const QStringList &rows)
    {
        return [this, rows] {
            ++readsRun;
            list->clear();
            if (locked) {
                LockWait::NoteLockFailure();
                return Locked;
            }
            list->addItems(rows);
            return QString();
        };
    }

    // A press of the left button, as a user's click starts; a new turn of the event loop first,
    // as between two clicks of a user.
    void pressOn(QWidget *widget)
    {
        LockWait::Reset();
        QTest::mouseClick(widget, Qt::LeftButton);
    }
};

} // namespace

TEST_F(LockedReadsTest, ARefusedReadSaysSoOverTheListAndReadsAgainAtTheNextClick)
{
    reads->run("list", listRead({"Monday", "Tuesday"}), list);
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(LockedReads::NoteOver(*list), Locked);
    EXPECT_TRUE(reads->pending());

    // Still locked: the click reads once more, and the note stays.
    pressOn(other);
    EXPECT_EQ(readsRun, 2);
    EXPECT_EQ(LockedReads::NoteOver(*list), Locked);

    locked = false;
    pressOn(list->viewport());
    EXPECT_EQ(readsRun, 3);
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(LockedReads::NoteOver(*list), QString());
    EXPECT_FALSE(reads->pending());

    // Once read, a click reads nothing.
    pressOn(other);
    EXPECT_EQ(readsRun, 3);
}

// Typing into a box is no action that reads: a wait would fall in the middle of the typing, and
// what is typed goes on to the box as it was typed. A key on the window's other controls reads.
TEST_F(LockedReadsTest, LeavingEscapeAModifierAloneAndTypingReadNothingAKeyOnTheListDoes)
{
    reads->run("list", listRead({"Monday"}), list);
    ASSERT_EQ(readsRun, 1);
    locked = false;
    pressOn(exit);
    LockWait::Reset();
    UserEvents::key(box, Qt::Key_Escape);
    UserEvents::key(box, Qt::Key_Control, {}, Qt::ControlModifier);
    EXPECT_EQ(readsRun, 1);
    EXPECT_TRUE(reads->pending());

    LockWait::Reset();
    UserEvents::key(box, Qt::Key_M, "m");
    EXPECT_EQ(readsRun, 1);
    EXPECT_EQ(box->text(), "m") << "the key goes on to where it was typed";

    LockWait::Reset();
    UserEvents::key(list, Qt::Key_Down);
    EXPECT_EQ(readsRun, 2);
    EXPECT_EQ(list->count(), 1);
}

// A read that met the lock spares the rest of the action the wait: neither the same click on its
// way to the parents nor its release, though the event loop runs before it as on a screen,
// reads again; the next click does.
TEST_F(LockedReadsTest, OneActionReadsOnceAndNotWhileAReadGaveUpInTheSameAction)
{
    reads->run("list", listRead({"Monday"}), list);
    pressOn(list->viewport());   // reaches the list's viewport, then the list, then the window
    EXPECT_EQ(readsRun, 2);

    QTest::mousePress(other, Qt::LeftButton);
    EXPECT_EQ(readsRun, 3);
    QCoreApplication::processEvents();
    QTest::mouseRelease(other, Qt::LeftButton);
    EXPECT_EQ(readsRun, 3);
    EXPECT_FALSE(LockWait::WaitAllowed()) << "the release is still the click's";
    QCoreApplication::processEvents();
    EXPECT_TRUE(LockWait::WaitAllowed());
    locked = false;
    QTest::mouseClick(other, Qt::LeftButton);
    EXPECT_EQ(readsRun, 4);
    EXPECT_FALSE(reads->pending());
}

TEST_F(LockedReadsTest, AWindowBusyWithOtherWorkReadsAtTheFirstActionAfterIt)
{
    bool busy = true;
    reads->setAllowed([&busy] { return !busy; });
    reads->run("list", listRead({"Monday"}), list);
    locked = false;
    pressOn(other);
    EXPECT_EQ(readsRun, 1);
    busy = false;
    pressOn(other);
    EXPECT_EQ(readsRun, 2);
    EXPECT_EQ(list->count(), 1);
}

// The click that answers a dialog the window owns is not an action in the window.
TEST_F(LockedReadsTest, AClickInADialogOfTheWindowReadsNothing)
{
    reads->run("list", listRead({"Monday"}), list);
    locked = false;
    QDialog dialog(&window);
    auto *ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ASSERT_TRUE(WindowClicks::showWindow(&dialog));
    pressOn(ok);
    EXPECT_EQ(readsRun, 1);
}

// Rows that need no database (a fixed first row) stay in sight above the note.
TEST_F(LockedReadsTest, TheNoteStandsUnderTheRowsTheListStillShows)
{
    reads->run("list", [this] {
        list->clear();
        list->addItem(QStringLiteral("No filter"));
        return Locked;
    }, list);
    const auto *note = list->viewport()->findChild<QLabel *>("lockedNote");
    ASSERT_TRUE(note);
    EXPECT_GE(note->y(), list->visualItemRect(list->item(0)).bottom());
    EXPECT_EQ(note->width(), list->viewport()->width());
    EXPECT_GE(note->height(), note->heightForWidth(note->width()));

    // A read of the same name in its place: once it reads, the note goes.
    reads->run("list", [] { return QString(); }, list);
    EXPECT_EQ(LockedReads::NoteOver(*list), QString());
    EXPECT_FALSE(reads->pending());
}

// A read that goes through (the window refilled a list after a change of its own) finds the lock
// gone, and what the lock kept back elsewhere in the window is read with it.
TEST_F(LockedReadsTest, AReadThatGoesThroughReadsWhatTheLockKeptBack)
{
    reads->run("list", listRead({"Monday"}), list);
    locked = false;
    reads->run("tree", [] { return QString(); });
    EXPECT_EQ(readsRun, 2);
    EXPECT_EQ(list->count(), 1);
    EXPECT_FALSE(reads->pending());
}
