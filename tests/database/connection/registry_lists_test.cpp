#include "support/connection_fixtures.h"
#include "database/connection/registry_lists.h"
#include "shell/globals.h"
#include "support/qstring_printer.h"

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
    globals().ActiveRegisterID = 1;
    const auto rows = FillDatabaseList(registry());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].key, QStringLiteral("A1"));
    EXPECT_EQ(rows[0].text, QStringLiteral("TDemo"));
    EXPECT_EQ(rows[0].subItems,
              (QStringList{ConnectionFixtures::demoPath(), QStringLiteral("MS Access"),
                           QStringLiteral("1"), QStringLiteral("4")}));
    EXPECT_EQ(rows[0].smallImage, kActiveDatabaseImage);
}

TEST_F(RegistryListsTest, OnlyTheActiveRegistrationCarriesTheMark)
{
    const int second = ConnectionFixtures::addRegistration(
        QStringLiteral("Plant B"), 2, QStringLiteral("PlantB"), QStringLiteral("SRV1"));
    for (int active : {1, second, 99}) {
        globals().ActiveRegisterID = active;
        const auto rows = FillDatabaseList(registry());
        ASSERT_EQ(rows.size(), 2);
        for (const DatabaseListRow &row : rows) {
            const bool isActive = row.key == QStringLiteral("A%1").arg(active);
            EXPECT_EQ(row.smallImage, isActive ? kActiveDatabaseImage : kDatabaseImage)
                << row.key.toStdString() << " with " << active << " active";
        }
    }
    globals().ActiveRegisterID = second;
    const auto rows = FillDatabaseList(registry());
    EXPECT_EQ(rows[1].subItems, (QStringList{QStringLiteral("PlantB"), QStringLiteral("SQL Server"),
                                             QString::number(second), QStringLiteral("2")}));
}

TEST_F(RegistryListsTest, TheComboListsNamesWithTheirIds)
{
    const int second = ConnectionFixtures::addRegistration(
        QStringLiteral("Plant B"), 3, QStringLiteral("PLANTB"), QStringLiteral("orcl"));
    const auto entries = FillActiveDatabaseList(registry());
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].text, QStringLiteral("TDemo"));
    EXPECT_EQ(entries[0].itemData, 1);
    EXPECT_EQ(entries[1].text, QStringLiteral("Plant B"));
    EXPECT_EQ(entries[1].itemData, second);
}

TEST_F(RegistryListsTest, NoRegistrationsOrNoRegistryGiveEmptyLists)
{
    ASSERT_TRUE(registry()->exec(QStringLiteral("DELETE FROM Register")));
    EXPECT_TRUE(FillDatabaseList(registry()).isEmpty());
    EXPECT_TRUE(FillActiveDatabaseList(registry()).isEmpty());
    registry()->close();
    EXPECT_TRUE(FillDatabaseList(registry()).isEmpty());
    EXPECT_TRUE(FillDatabaseList(nullptr).isEmpty());
    EXPECT_TRUE(FillActiveDatabaseList(nullptr).isEmpty());
    // The columns stand whatever the registry holds.
    EXPECT_EQ(DatabaseListColumns().size(), 5);
}

TEST(DatabaseListColumns, CaptionsAndShares)
{
    const auto columns = DatabaseListColumns();
    const QString captions[] = {"Tavrel Name", "Database name", "Server name", "RegisterID",
                                "ServerID"};
    const double shares[] = {0.4, 0.3, 0.25, 0, 0};
    ASSERT_EQ(columns.size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(columns[i].caption, captions[i]);
        EXPECT_DOUBLE_EQ(columns[i].widthShare, shares[i]);
    }
}

} // namespace
