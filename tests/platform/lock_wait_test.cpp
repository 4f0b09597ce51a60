// A database that another program holds locked: how long statements wait for it, and what the
// failure says.
#include "platform/sql/lock_wait.h"
#include "platform/sql/sql_connection.h"
#include "support/file_lock_holder.h"
#include "support/qstring_printer.h"
#include "support/test_environment.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

class LockedDatabase : public testing::Test {
protected:
    QString path = TestEnvironment::programFolder() + QStringLiteral("/site.lv3");
    std::unique_ptr<SqlConnection> db;
    FileLockHolder otherProgram;

    void SetUp() override
    {
        QString error;
        db = SqlConnection::openSqlite(path, &error, true);
        ASSERT_TRUE(db) << error.toStdString();
        ASSERT_TRUE(db->execDirect(QStringLiteral("CREATE TABLE Plant (PlantID INTEGER PRIMARY KEY, Name TEXT)")));
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO Plant (Name) VALUES ('North')")));
    }

    void lockByAnotherProgram() { ASSERT_EQ(otherProgram.lockDatabase(path), QString()); }

    // The wait the engine has now, as a statement of the connection would get it (a read, which
    // the other program must let through).
    int engineWait() { return db->scalar(QStringLiteral("PRAGMA busy_timeout")).toInt(); }

    bool readPlants() { return db->query(QStringLiteral("SELECT Name FROM Plant")).has_value(); }
    bool addPlant() { return db->exec(QStringLiteral("INSERT INTO Plant (Name) VALUES ('South')")); }
};

} // namespace

TEST(LockFailure, TheEnginesNumbersThatMeanALockOfAnotherProgram)
{
    const struct {
        ServerKind kind;
        const char *code;
        bool locked;
    } cases[] = {
        {ServerKind::MsAccess, "5", true},      // busy
        {ServerKind::MsAccess, "517", true},    // busy, its snapshot out of date
        {ServerKind::MsAccess, "6", false},     // a table of the same connection
        {ServerKind::MsAccess, "8", false},     // read-only
        {ServerKind::MsAccess, "", false},
        {ServerKind::LocalSqlServer, "1222", true},   // lock request time-out
        {ServerKind::NetworkSqlServer, "1222", true},
        {ServerKind::NetworkSqlServer, "1205", false},   // chosen as a deadlock victim
        // The numbers of several records, joined as Qt's ODBC driver joins them: the lock
        // time-out of a write comes with "The statement has been terminated." (3621).
        {ServerKind::NetworkSqlServer, "1222;3621", true},
        {ServerKind::LocalSqlServer, "3621;1222", true},
        {ServerKind::NetworkSqlServer, "2627;3621", false},   // a key violation
        {ServerKind::NetworkSqlServer, "3621", false},
        {ServerKind::MsAccess, "1;5", true},
        {ServerKind::Oracle, "1222;3621", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SqlConnection::IsLockFailure(c.kind, QString::fromLatin1(c.code)), c.locked)
            << int(c.kind) << " " << c.code;
}

TEST(LockFailure, EachEngineIsToldItsWaitInItsOwnWords)
{
    const struct {
        ServerKind kind;
        const char *read;
        const char *set;
    } cases[] = {
        {ServerKind::MsAccess, "PRAGMA busy_timeout", "PRAGMA busy_timeout = 250"},
        {ServerKind::LocalSqlServer, "SELECT @@LOCK_TIMEOUT", "SET LOCK_TIMEOUT 250"},
        {ServerKind::NetworkSqlServer, "SELECT @@LOCK_TIMEOUT", "SET LOCK_TIMEOUT 250"},
        // Oracle's readers do not wait for a lock, and it has no wait of the session to set.
        {ServerKind::Oracle, "", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(SqlConnection::ReadLockWaitText(c.kind), QString::fromLatin1(c.read));
        EXPECT_EQ(SqlConnection::SetLockWaitText(c.kind, 250), QString::fromLatin1(c.set));
    }
}

// The engine's words ("database is locked Unable to fetch row") run together and name nothing.
TEST_F(LockedDatabase, AReadOfALockedDatabaseSaysSoAndNamesTheDatabase)
{
    ASSERT_TRUE(db->execDirect(QStringLiteral("PRAGMA busy_timeout = 20")));
    lockByAnotherProgram();
    EXPECT_FALSE(readPlants());
    EXPECT_TRUE(db->lastErrorIsLocked());
    EXPECT_TRUE(db->lastErrorIsDatabaseWide());
    EXPECT_EQ(db->lastError(), QStringLiteral("The database \"%1\" is locked by another program.")
                                   .arg(QDir::toNativeSeparators(path)));

    ASSERT_TRUE(otherProgram.release());
    EXPECT_TRUE(readPlants());
    EXPECT_FALSE(db->lastErrorIsLocked());
    EXPECT_EQ(db->lastError(), QString());
}

// A user's action waits for the lock once: after the first statement gave up, those that follow
// in the same turn of the event loop give up at once; the next turn waits again, for as long as
// the connection was set to wait.
TEST_F(LockedDatabase, AnActionWaitsForALockOnlyOnce)
{
    ASSERT_TRUE(db->execDirect(QStringLiteral("PRAGMA busy_timeout = 250")));
    ASSERT_EQ(engineWait(), 250);
    // The other program writes: reads go on, writes wait for it.
    ASSERT_EQ(otherProgram.reserveDatabase(path), QString());
    EXPECT_FALSE(addPlant());
    EXPECT_TRUE(db->lastErrorIsLocked());
    EXPECT_FALSE(LockWait::WaitAllowed());
    EXPECT_EQ(engineWait(), 0) << "a second statement of the action would wait again";
    EXPECT_FALSE(addPlant());
    EXPECT_TRUE(db->lastErrorIsLocked());

    QCoreApplication::processEvents();
    EXPECT_TRUE(LockWait::WaitAllowed());
    EXPECT_EQ(engineWait(), 250);
}

// A user's action runs from the press of a key or a mouse button to the release of what it
// pressed, though the event loop runs between them as it does on a screen: once a statement of
// it met the lock, the rest of it does not wait, its release included, and a key's repeats are
// part of it. The next press begins the next action, which waits again, and so does a press
// while another key is held (the older key's action is over); a key or button let go while
// another program had the user's attention ends its action. A modifier alone begins nothing;
// without any press the event loop gives the wait back at once. A timer's read, which never
// waits, takes nothing from the action it comes in the middle of.
TEST_F(LockedDatabase, AUserActionWaitsOnceFromItsPressToItsRelease)
{
    enum Step { LeftDown, LeftRepeat, LeftUp, RightDown, RightUp, ShiftDown, ShiftUp, ButtonDown,
                ButtonDoubleClick, ButtonUp, Deactivated, Tick, Turn, Waits, DoesNotWait };
    const struct {
        const char *what;
        std::vector<Step> steps;
    } cases[] = {
        {"a key", {LeftDown, Waits, Turn, DoesNotWait, LeftUp, DoesNotWait, Turn, Waits}},
        {"a key held", {LeftDown, Turn, Waits, Turn, LeftRepeat, DoesNotWait, Turn, LeftRepeat, Turn,
                        DoesNotWait, LeftUp, Turn, Waits}},
        {"a click", {ButtonDown, Waits, Turn, DoesNotWait, ButtonUp, DoesNotWait, Turn, Waits}},
        {"a double click", {ButtonDown, ButtonUp, Waits, ButtonDown, ButtonDoubleClick, Waits, Turn,
                            DoesNotWait, ButtonUp, Turn, Waits}},
        {"the next key", {LeftDown, Waits, LeftUp, RightDown, Waits, Turn, DoesNotWait, RightUp, Turn}},
        {"a key while another is held", {LeftDown, Waits, Turn, RightDown, Waits, Turn, DoesNotWait, RightUp,
                                         Turn, Waits, Turn, LeftUp, Waits}},
        {"a modifier", {ShiftDown, Waits, Turn, Waits, ShiftUp, Turn, Waits}},
        {"a key let go elsewhere", {LeftDown, Waits, Turn, Deactivated, Turn, Waits}},
        {"no press", {Waits, DoesNotWait, Turn, Waits, LeftUp, DoesNotWait, Turn, Waits}},
        {"a tick in a click", {ButtonDown, Turn, Tick, Turn, ButtonUp, Waits, DoesNotWait, Turn, Waits}},
        {"a tick in a held key", {LeftDown, Tick, Turn, Waits, Tick, Turn, DoesNotWait, LeftUp, Turn,
                                  Tick, Waits}},
        {"ticks between a key and a click", {RightDown, Waits, RightUp, Turn, Tick, Turn, Tick,
                                             ButtonDown, Tick, Turn, ButtonUp, Waits}},
    };
    ASSERT_TRUE(db->execDirect(QStringLiteral("PRAGMA busy_timeout = 20")));
    ASSERT_EQ(otherProgram.reserveDatabase(path), QString());
    QObject window;
    const auto key = [&window](QEvent::Type type, Qt::Key code, bool repeat = false) {
        QKeyEvent event(type, code, Qt::NoModifier, QString(), repeat);
        QCoreApplication::sendEvent(&window, &event);
    };
    const auto button = [&window](QEvent::Type type) {
        const bool down = type != QEvent::MouseButtonRelease;
        QMouseEvent event(type, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                          down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &event);
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        LockWait::Reset();
        QCoreApplication::processEvents();
        for (size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE(i);
            switch (c.steps[i]) {
            case LeftDown: key(QEvent::KeyPress, Qt::Key_Left); break;
            case LeftRepeat:
                key(QEvent::KeyRelease, Qt::Key_Left, true);
                key(QEvent::KeyPress, Qt::Key_Left, true);
                break;
            case LeftUp: key(QEvent::KeyRelease, Qt::Key_Left); break;
            case RightDown: key(QEvent::KeyPress, Qt::Key_Right); break;
            case RightUp: key(QEvent::KeyRelease, Qt::Key_Right); break;
            case ShiftDown: key(QEvent::KeyPress, Qt::Key_Shift); break;
            case ShiftUp: key(QEvent::KeyRelease, Qt::Key_Shift); break;
            case ButtonDown: button(QEvent::MouseButtonPress); break;
            case ButtonDoubleClick: button(QEvent::MouseButtonDblClick); break;
            case ButtonUp: button(QEvent::MouseButtonRelease); break;
            case Deactivated: {
                QApplicationStateChangeEvent event(Qt::ApplicationInactive);
                QCoreApplication::sendEvent(QCoreApplication::instance(), &event);
                break;
            }
            case Tick: {
                // A timer's statement: it gives up on the lock at once.
                LockWait::BackgroundRead timer;
                EXPECT_FALSE(LockWait::WaitAllowed());
                EXPECT_FALSE(addPlant());
                EXPECT_TRUE(db->lastErrorIsLocked());
                break;
            }
            case Turn: QCoreApplication::processEvents(); break;
            case Waits:
            case DoesNotWait:
                EXPECT_EQ(LockWait::WaitAllowed(), c.steps[i] == Waits);
                EXPECT_FALSE(addPlant());
                EXPECT_TRUE(db->lastErrorIsLocked());
                break;
            }
        }
    }
    LockWait::Reset();
}

// A timer's read does not wait at all, and leaves the connection's own wait as it found it.
TEST_F(LockedDatabase, ATimersReadDoesNotWait)
{
    ASSERT_TRUE(db->execDirect(QStringLiteral("PRAGMA busy_timeout = 60000")));
    lockByAnotherProgram();
    QElapsedTimer clock;
    clock.start();
    {
        LockWait::NoWait noWait;
        EXPECT_FALSE(readPlants());
        EXPECT_TRUE(db->lastErrorIsLocked());
        // Kept statements go the same way.
        EXPECT_FALSE(db->prepared(QStringLiteral("SELECT Name FROM Plant WHERE PlantID = ?")).query({1}));
        EXPECT_TRUE(db->lastErrorIsLocked());
        EXPECT_EQ(engineWait(), 0);
    }
    // Far less than the minute it was set to wait, however busy the machine.
    EXPECT_LT(clock.elapsed(), 30000);
    ASSERT_TRUE(otherProgram.release());
    QCoreApplication::processEvents();
    EXPECT_EQ(engineWait(), 60000);
}

// A connection opened while no waiting is allowed waits once it is allowed again.
TEST_F(LockedDatabase, AConnectionOpenedInsideANoWaitWaitsAfterIt)
{
    std::unique_ptr<SqlConnection> other;
    {
        LockWait::NoWait noWait;
        QString error;
        other = SqlConnection::openSqlite(path, &error);
        ASSERT_TRUE(other) << error.toStdString();
        EXPECT_EQ(other->scalar(QStringLiteral("PRAGMA busy_timeout")).toInt(), 0);
    }
    EXPECT_EQ(other->scalar(QStringLiteral("PRAGMA busy_timeout")).toInt(), SqlConnection::BusyTimeoutMs);
}
