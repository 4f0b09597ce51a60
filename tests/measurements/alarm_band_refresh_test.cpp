/*
 * Drives modONLINE::RefreshAlarmStatus against a command bar built by modGeneral::BuildCommandBar
 * and an AlarmStatus table, then checks what the alarm band shows. The band and two of its tools
 * follow the Enable setting. The refresh tool shows pressed or not with a tooltip, caption and
 * icon, and the date label shows a date or an unread state. Open tree windows get their alarm
 * icons refreshed once per new LastUpDate stamp. Clearing ServerConnected or passing no connection
 * gives the "No database is open" state. A refused read clears whatever an earlier read showed,
 * and only a lock makes the call return false.
 */
#include "alarm_status_table.h"
#include "measurements/alarm_band_refresh.h"
#include "platform/windows/command_bar.h"
#include "platform/sql/sql_connection.h"
#include "platform/windows/forms_registry.h"
#include "platform/views/keyed_tree.h"
#include "platform/system/settings.h"
#include "shared/globals.h"
#include "shell/command_bar_layout.h"
#include "support/file_lock_holder.h"
#include "support/locale_guard.h"
#include "support/qstring_printer.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Registered as a form named "frmDatabaseEdit" and counts calls to RefreshTreeAlarmIcons, so tests
// can see when the refresh renews tree icons.
class TreeWindow : public QObject, public AlarmIconTreeWindow {
public:
    TreeWindow() { Forms::add(this, QStringLiteral("frmDatabaseEdit")); }
    int refreshes = 0;
    void RefreshTreeAlarmIcons() override { ++refreshes; }
};

class AlarmBandRefreshTest : public AlarmStatusFile {
protected:
    CommandBar bar;
    // Pins English US so the date caption reads "05-Mar-08\n2:30:00 PM" on every machine.
    LocaleGuard english{QLocale(QLocale::English, QLocale::UnitedStates)};

    void SetUp() override
    {
        AlarmStatusFile::SetUp();
        modGeneral::BuildCommandBar(bar);
        // Tests start connected; those that need the no-database state clear this flag themselves.
        globals().ServerConnected = true;
    }

    CommandTool &tool(const char *name) { return *bar.tool(QString::fromLatin1(name)); }
    bool bandShown() { return bar.band(QStringLiteral("bandToolAlarm"))->visible(); }
    void enable(const char *value)
    {
        Settings::SaveSetting(QStringLiteral("Tavrel"), QStringLiteral("AlarmStatus"),
                              QStringLiteral("Enable"), QString::fromLatin1(value));
    }
    // Expects success; the tests that expect a false result call RefreshAlarmStatus directly.
    void refresh() { EXPECT_TRUE(modONLINE::RefreshAlarmStatus(bar, db.get())); }
};

} // namespace

// Without a database (a change or a reopen that failed) the refresh tool is disabled, and the
// band keeps nothing that it read of the database before: its date says that none was read.
TEST_F(AlarmBandRefreshTest, WithoutADatabaseTheRefreshToolIsDisabledAndNoDateStays)
{
    ASSERT_TRUE(db->execDirect(QStringLiteral(
        "INSERT INTO AlarmStatus (LastUpDate, FlagMustUpdate) VALUES (39512.6041666667, 0)")));
    refresh();
    ASSERT_EQ(tool("lblADate").caption(), QStringLiteral("05-Mar-08\n2:30:00 PM"));
    ASSERT_TRUE(tool("butARefresh").checked());

    // The same connection is still passed, but with ServerConnected cleared the band drops back to
    // the unread state with a disabled refresh tool.
    globals().ServerConnected = false;
    refresh();
    EXPECT_FALSE(tool("butARefresh").enabled());
    EXPECT_FALSE(tool("butARefresh").checked());
    EXPECT_EQ(tool("butARefresh").tipText(),
              QStringLiteral("Alarm status not read: No database is open."));
    EXPECT_FALSE(tool("butDARefresh").enabled());
    EXPECT_FALSE(tool("butDARefresh").checked());
    EXPECT_FALSE(tool("lblADate").enabled());
    EXPECT_EQ(tool("lblADate").caption(), QStringLiteral("Not read"));
    EXPECT_TRUE(bandShown());
}

TEST_F(AlarmBandRefreshTest, TheBandIsHiddenUnlessEnableIsAboveZero)
{
    struct Case {
        const char *enable;
        bool shown;
    };
    // "0.4" hides the band and "0.6" shows it. Non-numeric or empty text hides it, and so do zero
    // and negative values.
    const Case cases[] = {{"1", true}, {"2", true}, {"0", false}, {"-1", false},
                          {"0.4", false}, {"0.6", true}, {"on", false}, {"", false}};
    for (const Case &c : cases) {
        enable(c.enable);
        refresh();
        EXPECT_EQ(bandShown(), c.shown) << c.enable;
        EXPECT_EQ(tool("butDARefresh").visible(), c.shown) << c.enable;
        EXPECT_EQ(tool("Tool163").visible(), c.shown) << c.enable;
    }
}

TEST_F(AlarmBandRefreshTest, AMissingRecordAsksForAnUpdate)
{
    // The label is set to "old" first so the test can show that a missing record clears it to
    // empty text.
    tool("lblADate").setCaption(QStringLiteral("old"));
    refresh();
    EXPECT_TRUE(tool("butARefresh").enabled());
    EXPECT_FALSE(tool("butARefresh").checked());
    EXPECT_EQ(tool("butARefresh").tipText(), QStringLiteral("Alarm status update required"));
    EXPECT_FALSE(tool("lblADate").enabled());
    EXPECT_EQ(tool("lblADate").caption(), QString());
    EXPECT_TRUE(tool("butDARefresh").enabled());
    EXPECT_FALSE(tool("butDARefresh").checked());

    // Nothing to read through is no missing record.
    EXPECT_TRUE(modONLINE::RefreshAlarmStatus(bar, nullptr));
    EXPECT_EQ(tool("butARefresh").tipText(),
              QStringLiteral("Alarm status not read: No database is open."));
    EXPECT_FALSE(tool("butARefresh").enabled());
    EXPECT_EQ(tool("lblADate").caption(), QStringLiteral("Not read"));
}

// The band shows the record of one database; the next look, at the database opened since, is
// refused (another program's lock, or a table that is not there): the band says that it did not
// read it, with the reason in the refresh tool's tooltip, rather than keep the date and the state
// of the database before. Only the lock asks the caller to look again.
TEST_F(AlarmBandRefreshTest, ARecordNotReadLeavesNoDateOrStateOfAnEarlierRead)
{
    TreeWindow tree;
    struct Case {
        const char *name;
        bool locked;
    };
    const Case cases[] = {{"locked by another program", true}, {"table gone", false}};
    int made = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(db->execDirect(QStringLiteral("DELETE FROM AlarmStatus")));
        ASSERT_TRUE(db->execDirect(QStringLiteral(
            "INSERT INTO AlarmStatus (LastUpDate, FlagMustUpdate) VALUES (39512.6041666667, 0)")));
        // Resetting the seen stamp makes each case's first read count as new, so the tree count
        // taken below starts from a fresh refresh.
        globals().LastAlarmUpdateSeen = 0;
        refresh();
        ASSERT_EQ(tool("lblADate").caption(), QStringLiteral("05-Mar-08\n2:30:00 PM"));
        ASSERT_TRUE(tool("butARefresh").checked());
        const int refreshes = tree.refreshes;

        // A second database holds its own record at 40000, so a read that wrongly succeeded would
        // show a different date.
        auto opened = open(QStringLiteral("/opened%1.lv3").arg(++made));
        ASSERT_TRUE(createTable(*opened));
        ASSERT_TRUE(opened->execDirect(QStringLiteral(
            "INSERT INTO AlarmStatus (LastUpDate, FlagMustUpdate) VALUES (40000, 0)")));
        FileLockHolder otherProgram;
        if (c.locked) {
            // A short busy timeout makes the locked read fail quickly instead of waiting on the
            // other program's lock.
            ASSERT_TRUE(opened->execDirect(QStringLiteral("PRAGMA busy_timeout = 50")));
            ASSERT_EQ(otherProgram.lockDatabase(opened->connectionText()), QString());
        } else {
            ASSERT_TRUE(opened->execDirect(QStringLiteral("DROP TABLE AlarmStatus")));
        }
        // Only the locked case returns false; a missing table returns true.
        EXPECT_EQ(modONLINE::RefreshAlarmStatus(bar, opened.get()), !c.locked);
        const QString why = opened->lastError();
        if (c.locked) {
            EXPECT_EQ(why, SqlConnection::LockedText(
                               QDir::toNativeSeparators(opened->connectionText())));
        }
        // Only the lock adds the reason to the label; the tooltip carries the full error text in
        // both cases.
        const QString notRead = c.locked ? QStringLiteral("Not read: the database is locked")
                                         : QStringLiteral("Not read");
        EXPECT_EQ(tool("lblADate").caption(), notRead);
        EXPECT_FALSE(tool("lblADate").enabled());
        EXPECT_TRUE(tool("butARefresh").enabled());
        EXPECT_FALSE(tool("butARefresh").checked());
        EXPECT_EQ(tool("butARefresh").tipText(), QStringLiteral("Alarm status not read: ") + why);
        EXPECT_EQ(tool("butARefresh").caption(), QStringLiteral("Alarm status not read"));
        EXPECT_FALSE(tool("butDARefresh").checked());
        EXPECT_TRUE(bandShown());
        // A read that was refused does not refresh the trees.
        EXPECT_EQ(tree.refreshes, refreshes);
    }
}

TEST_F(AlarmBandRefreshTest, AnUpdatedRecordShowsPressedWithItsDateAndRefreshesTheTreesOncePerStamp)
{
    TreeWindow tree;
    ASSERT_TRUE(db->execDirect(QStringLiteral(
        "INSERT INTO AlarmStatus (LastUpDate, FlagMustUpdate) VALUES (39512.6041666667, 0)")));
    refresh();
    EXPECT_TRUE(tool("butARefresh").checked());
    EXPECT_EQ(tool("butARefresh").tipText(), QStringLiteral("No any changes in alarm status"));
    EXPECT_TRUE(tool("lblADate").enabled());
    EXPECT_EQ(tool("lblADate").caption(), QStringLiteral("05-Mar-08\n2:30:00 PM"));
    EXPECT_TRUE(tool("butDARefresh").checked());
    EXPECT_EQ(tree.refreshes, 1);

    refresh();
    // Reading the same stamp again does not refresh the trees a second time.
    EXPECT_EQ(tree.refreshes, 1) << "the same stamp again";

    ASSERT_TRUE(db->execDirect(QStringLiteral(
        "UPDATE AlarmStatus SET LastUpDate = 39513, FlagMustUpdate = 1")));
    // A new stamp with FlagMustUpdate set refreshes the trees again and releases the pressed tool.
    refresh();
    EXPECT_FALSE(tool("butARefresh").checked());
    EXPECT_EQ(tool("butARefresh").tipText(), QStringLiteral("Alarm status update required"));
    EXPECT_EQ(tree.refreshes, 2);
}

TEST_F(AlarmBandRefreshTest, TheRefreshToolShowsItsStateAsPictureAndText)
{
    // The tool already has a picture before the first refresh.
    EXPECT_FALSE(tool("butARefresh").iconName().isEmpty()) << "a picture before the first look";

    refresh();   // no record: an update is required
    const QString requiredIcon = tool("butARefresh").iconName();
    EXPECT_FALSE(requiredIcon.isEmpty());
    EXPECT_EQ(tool("butARefresh").caption(), QStringLiteral("Alarm status update required"));

    ASSERT_TRUE(db->execDirect(QStringLiteral(
        "INSERT INTO AlarmStatus (LastUpDate, FlagMustUpdate) VALUES (39512, 0)")));
    refresh();
    const QString upToDateIcon = tool("butARefresh").iconName();
    EXPECT_FALSE(upToDateIcon.isEmpty());
    // The up-to-date picture differs from the update-required picture, and setting FlagMustUpdate
    // brings the required picture back.
    EXPECT_NE(upToDateIcon, requiredIcon);
    EXPECT_EQ(tool("butARefresh").caption(), QStringLiteral("No any changes in alarm status"));

    ASSERT_TRUE(db->execDirect(QStringLiteral("UPDATE AlarmStatus SET FlagMustUpdate = 1")));
    refresh();
    EXPECT_EQ(tool("butARefresh").iconName(), requiredIcon);
    EXPECT_EQ(tool("butARefresh").caption(), QStringLiteral("Alarm status update required"));
}

TEST_F(AlarmBandRefreshTest, ANewStampRenewsTheIconsOfEveryTreeAWindowHolds)
{
    // The Plant row 7 with FlagAlarm 3 is what the node keyed "I7" is expected to pick up when the
    // icons are renewed.
    ASSERT_TRUE(db->execDirect(QStringLiteral(
        "CREATE TABLE Plant (PlantID INTEGER PRIMARY KEY, FlagAlarm INTEGER)")));
    ASSERT_TRUE(db->execDirect(QStringLiteral("INSERT INTO Plant VALUES (7, 3)")));
    // The connection moves into MainConnection, after which the fixture's db no longer holds it.
    globals().MainConnection = std::move(db);
    Connection *connection = globals().MainConnection.get();

    QObject window;
    Forms::add(&window, QStringLiteral("frmRouteEdit"));
    auto *tree = new KeyedTree(&window);
    tree->add({}, "R", "Demo", 1);
    tree->add("R", "I7", "Mill", 3);
    ASSERT_TRUE(connection->execDirect(QStringLiteral(
        "INSERT INTO AlarmStatus (LastUpDate, FlagMustUpdate) VALUES (39512, 0)")));
    EXPECT_TRUE(modONLINE::RefreshAlarmStatus(bar, connection));
    EXPECT_EQ(tree->node("I7").image(), 41) << "the plant's danger picture";
    EXPECT_EQ(tree->node("R").image(), 1);
    // The window is unregistered before it goes out of scope.
    Forms::remove(&window);
}
