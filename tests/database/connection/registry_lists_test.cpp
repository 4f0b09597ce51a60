/*
 * Tests the lists that windows build from the registry. FillDatabaseList gives one row per
 * registration, keyed "A" plus the RegisterID. Its sub-items are the database name, the engine's
 * server name, the RegisterID and the ServerID, and only the row matching
 * globals().ActiveRegisterID gets the active image. FillActiveDatabaseList gives name and id pairs
 * for a combo, and DatabaseListColumns gives fixed captions and width shares. FillDatabaseList and
 * ReadEngines give nullopt rather than an empty list when the registry is closed, null or locked
 * by another program.
 */
#include "support/connection_fixtures.h"
#include "database/connection/add_connection.h"
#include "database/connection/registry_file.h"
#include "database/connection/registry_lists.h"
#include "platform/sql/sql_connection.h"
#include "shared/globals.h"
#include "support/file_lock_holder.h"
#include "support/qstring_printer.h"

#include <QDir>
#include <functional>
#include <optional>

#include <gtest/gtest.h>

namespace {

using namespace modDatabaseDAO;

class RegistryListsTest : public testing::Test {
protected:
    void SetUp() override { ConnectionFixtures::createAndOpenRegistry(); }
    Connection *registry() { return globals().SettingsDatabase.get(); }
};

TEST_F(RegistryListsTest, ANewRegistryListsTheDemoDatabaseMarkedActive)
{
    // With ActiveRegisterID set to 1, the demo row is the one that gets the active image.
    globals().ActiveRegisterID = 1;
    const auto rows = FillDatabaseList(registry()).value_or(QVector<DatabaseListRow>{});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].key, QStringLiteral("A1"));
    EXPECT_EQ(rows[0].text, QStringLiteral("TDemo"));
    // The third sub-item is the engine's server name, here "MS Access" for ServerID 4.
    EXPECT_EQ(rows[0].subItems,
              (QStringList{ConnectionFixtures::demoPath(), QStringLiteral("MS Access"),
                           QStringLiteral("1"), QStringLiteral("4")}));
    EXPECT_EQ(rows[0].smallImage, kActiveDatabaseImage);
}

TEST_F(RegistryListsTest, OnlyTheActiveRegistrationCarriesTheMark)
{
    const int second = ConnectionFixtures::addRegistration(
        QStringLiteral("Plant B"), 2, QStringLiteral("PlantB"), QStringLiteral("SRV1"));
    // 99 matches no registration, so neither row is marked.
    for (int active : {1, second, 99}) {
        globals().ActiveRegisterID = active;
        const auto rows = FillDatabaseList(registry()).value_or(QVector<DatabaseListRow>{});
        ASSERT_EQ(rows.size(), 2);
        for (const DatabaseListRow &row : rows) {
            const bool isActive = row.key == QStringLiteral("A%1").arg(active);
            EXPECT_EQ(row.smallImage, isActive ? kActiveDatabaseImage : kDatabaseImage)
                << row.key.toStdString() << " with " << active << " active";
        }
    }
    globals().ActiveRegisterID = second;
    const auto rows = FillDatabaseList(registry()).value_or(QVector<DatabaseListRow>{});
    ASSERT_EQ(rows.size(), 2);
    // The server name comes from the engine, "SQL Server" for ServerID 2, not from the stored
    // Service "SRV1".
    EXPECT_EQ(rows[1].subItems, (QStringList{QStringLiteral("PlantB"), QStringLiteral("SQL Server"),
                                             QString::number(second), QStringLiteral("2")}));
}

TEST_F(RegistryListsTest, TheComboListsNamesWithTheirIds)
{
    const int second = ConnectionFixtures::addRegistration(
        QStringLiteral("Plant B"), 3, QStringLiteral("PLANTB"), QStringLiteral("orcl"));
    // Entries follow registry order, and itemData carries each RegisterID.
    const auto entries = FillActiveDatabaseList(registry());
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].text, QStringLiteral("TDemo"));
    EXPECT_EQ(entries[0].itemData, 1);
    EXPECT_EQ(entries[1].text, QStringLiteral("Plant B"));
    EXPECT_EQ(entries[1].itemData, second);
}

// An empty registry lists no row; a registry that is not there or cannot be read gives no list
// at all, so that a window can tell the two apart.
TEST_F(RegistryListsTest, NoRegistrationsGiveAnEmptyListAndNoRegistryNone)
{
    ASSERT_TRUE(registry()->exec(QStringLiteral("DELETE FROM Register")));
    const auto empty = FillDatabaseList(registry());
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_TRUE(FillActiveDatabaseList(registry()).isEmpty());
    // After the connection is closed, FillDatabaseList gives nullopt. FillActiveDatabaseList
    // cannot show the difference and just gives an empty list.
    registry()->close();
    EXPECT_FALSE(FillDatabaseList(registry()).has_value());
    EXPECT_FALSE(FillDatabaseList(nullptr).has_value());
    EXPECT_TRUE(FillActiveDatabaseList(nullptr).isEmpty());
    // The columns stand whatever the registry holds.
    EXPECT_EQ(DatabaseListColumns().size(), 5);
}

// Another program holds the registry locked: each list of it gives nothing rather than an empty
// list, and the registry says that it is locked; once the lock is gone, the rows come.
TEST_F(RegistryListsTest, AListTheLockKeptBackIsNoneNotAnEmptyOne)
{
    // A 50 ms busy timeout makes reads give up quickly while the lock is held instead of waiting.
    ASSERT_TRUE(registry()->execDirect(QStringLiteral("PRAGMA busy_timeout = 50")));
    const struct {
        const char *list;
        std::function<std::optional<qsizetype>()> read;   // the rows read, nothing when unread
    } cases[] = {
        {"registrations", [this] {
             const auto rows = FillDatabaseList(registry());
             return rows ? std::optional<qsizetype>(rows->size()) : std::nullopt;
         }},
        {"engines", [this] {
             const auto engines = AddConnection::ReadEngines(registry());
             return engines ? std::optional<qsizetype>(engines->size()) : std::nullopt;
         }},
    };
    // The expected error names the registry path with native separators.
    const QString locked = SqlConnection::LockedText(QDir::toNativeSeparators(RegistryFile::path()));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.list);
        FileLockHolder otherProgram;
        // An empty string from lockDatabase means the lock was taken.
        ASSERT_EQ(otherProgram.lockDatabase(RegistryFile::path()), QString());
        EXPECT_FALSE(c.read().has_value());
        EXPECT_TRUE(registry()->lastErrorIsLocked());
        EXPECT_EQ(registry()->lastError(), locked);
        ASSERT_TRUE(otherProgram.release());
        // After release the same read yields rows. value_or(0) turns a failed read into a failed
        // check.
        EXPECT_GT(c.read().value_or(0), 0);
    }
}

TEST(DatabaseListColumns, CaptionsAndShares)
{
    const auto columns = DatabaseListColumns();
    const QString captions[] = {"Tavrel Name", "Database name", "Server name", "RegisterID",
                                "ServerID"};
    // The last two columns, RegisterID and ServerID, get no width share.
    const double shares[] = {0.4, 0.3, 0.25, 0, 0};
    ASSERT_EQ(columns.size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(columns[i].caption, captions[i]);
        EXPECT_DOUBLE_EQ(columns[i].widthShare, shares[i]);
    }
}

} // namespace
