/*
 * Tests the registration edits against a freshly created registry that already holds the demo
 * registration numbered 1. Store inserts a registration or overwrites one whose display name
 * matches without regard to case. Rename appends "(ORV)" until no other registration has the name.
 * DeleteRegisterDatabase removes a row, and when asked it first drops the database, but only for
 * registrations on the local server. RecordingServers captures the connection strings and
 * statements sent to that server, ScopedPrompter checks the messages shown, and a drop that fails
 * leaves the row in place.
 */
#include "database/connection/registry_edits.h"

#include "database/server_password.h"
#include "platform/system/settings.h"
#include "shared/globals.h"
#include "support/connection_fixtures.h"
#include "support/qstring_printer.h"
#include "support/recording_servers.h"
#include "support/scripted_prompter.h"

#include <gtest/gtest.h>

namespace {

using namespace Registrations;
using ConnectionFixtures::addRegistration;

class RegistryEditsTest : public testing::Test {
protected:
    // Each test starts from a newly built registry, so it sees only the demo row plus what the
    // test itself adds.
    void SetUp() override { ConnectionFixtures::createAndOpenRegistry(); }

    // The code under test and the helpers below share this one connection from globals.
    Connection &registry() { return *globals().SettingsDatabase; }

    // Display name, ServerID, Name and Service of a registration; empty when it is gone.
    QStringList row(std::int32_t registerId)
    {
        // The query takes RegisterID as a bound parameter, and a failed query gives the same empty
        // list as a missing row.
        const auto rows = registry().query(
            QStringLiteral("SELECT LumavexName, ServerID, Name, Service FROM Register "
                           "WHERE RegisterID = ?"),
            {registerId});
        if (!rows || rows->isEmpty())
            return {};
        return {rows->value(0, 0).toString(), rows->value(0, 1).toString(),
                rows->value(0, 2).toString(), rows->value(0, 3).toString()};
    }
    // Tests compare counts to show that Store overwrote a row rather than adding one, and that a
    // failed Rename added nothing.
    int count() { return registry().scalar(QStringLiteral("SELECT COUNT(*) FROM Register")).toInt(); }
};

TEST_F(RegistryEditsTest, ANewDisplayNameAddsARegistrationNumberedByTheRegistry)
{
    // The record is ServerID, display name, Name and Service, in the order row() reports them. The
    // apostrophes must come back unchanged.
    const auto id = Store(registry(), {3, QStringLiteral("O'Brien's plant"),
                                       QStringLiteral("scott"), QStringLiteral("ORCL")});
    ASSERT_TRUE(id);
    EXPECT_GT(*id, 1);
    EXPECT_EQ(row(*id), (QStringList{"O'Brien's plant", "3", "scott", "ORCL"}));
    // The lookup ignores case, so a differently cased name finds the same id. An unknown name
    // gives nullopt.
    EXPECT_EQ(FindByDisplayName(registry(), QStringLiteral("o'brien's PLANT")), id);
    EXPECT_EQ(FindByDisplayName(registry(), QStringLiteral("Nobody")), std::nullopt);
}

TEST_F(RegistryEditsTest, AKnownDisplayNameIsOverwrittenInPlaceKeepingItsNumber)
{
    const int plant = addRegistration(QStringLiteral("Plant"), 4, QStringLiteral("/a.lv3"),
                                      QStringLiteral("MS Access"));
    const int before = count();
    // "PLANT" matches "Plant" without regard to case, so the row keeps its id and the count stays
    // the same. Every field, including the display name's case, is replaced.
    const auto id = Store(registry(), {2, QStringLiteral("PLANT"), QStringLiteral("Lines"),
                                       QStringLiteral("SRV1")});
    EXPECT_EQ(id, plant);
    EXPECT_EQ(count(), before);
    EXPECT_EQ(row(plant), (QStringList{"PLANT", "2", "Lines", "SRV1"}));
}

TEST_F(RegistryEditsTest, BlankNamesAreStoredAsOneBlank)
{
    // A name of only spaces and an empty name are both stored as one space. Service is kept as
    // given.
    const auto id = Store(registry(), {4, QStringLiteral("  "), QString(), QStringLiteral("MS Access")});
    ASSERT_TRUE(id);
    EXPECT_EQ(row(*id), (QStringList{" ", "4", " ", "MS Access"}));
}

TEST_F(RegistryEditsTest, ARenameToATakenNameGetsTheSuffixAsOftenAsNeeded)
{
    const int plant = addRegistration(QStringLiteral("Plant"), 4, QStringLiteral("/p.lv3"), {});
    const int pump = addRegistration(QStringLiteral("Pump"), 4, QStringLiteral("/q.lv3"), {});
    const int other = addRegistration(QStringLiteral("Other"), 4, QStringLiteral("/r.lv3"), {});

    // Each clash appends "(ORV)" and checks again. "plant" clashes with "Plant", and then
    // "plant(ORV)" clashes with Pump's new "Plant(ORV)", so it needs two suffixes.
    EXPECT_EQ(Rename(registry(), pump, QStringLiteral("Plant")), QStringLiteral("Plant(ORV)"));
    EXPECT_EQ(Rename(registry(), other, QStringLiteral("plant")),
              QStringLiteral("plant(ORV)(ORV)"));
    // Its own name is no other registration's.
    EXPECT_EQ(Rename(registry(), plant, QStringLiteral("Plant")), QStringLiteral("Plant"));
    // Spaces around a name are kept, not trimmed. Only a name of nothing but spaces is reduced to
    // one space, as the next check shows.
    EXPECT_EQ(Rename(registry(), plant, QStringLiteral(" Plant ")), QStringLiteral(" Plant "));
    EXPECT_EQ(Rename(registry(), plant, QStringLiteral("   ")), QStringLiteral(" "));
    // The renames are written to the registry, not only returned.
    EXPECT_EQ(row(pump).value(0), QStringLiteral("Plant(ORV)"));
    EXPECT_EQ(row(other).value(0), QStringLiteral("plant(ORV)(ORV)"));
}

TEST_F(RegistryEditsTest, ARegistrationThatIsGoneIsNotRenamed)
{
    const int before = count();
    // An id with no row gives nullopt, and nothing is inserted in its place.
    EXPECT_EQ(Rename(registry(), 999, QStringLiteral("Ghost")), std::nullopt);
    EXPECT_EQ(count(), before);
}

TEST_F(RegistryEditsTest, RemovingWithoutDropLeavesEveryServerAlone)
{
    ScopedPrompter prompts;
    RecordingServers servers(ServerKind::LocalSqlServer);
    const int local = addRegistration(QStringLiteral("Local"), 1, QStringLiteral("Plant1"), {});
    // With the drop flag false, the row is removed and no server connection is opened, so texts
    // stays empty.
    EXPECT_TRUE(DeleteRegisterDatabase(&registry(), local, false));
    EXPECT_TRUE(row(local).isEmpty());
    EXPECT_TRUE(servers.texts.isEmpty());
    // A second delete of the same id fails, and so does a null registry.
    EXPECT_FALSE(DeleteRegisterDatabase(&registry(), local, false)) << "gone already";
    EXPECT_FALSE(DeleteRegisterDatabase(nullptr, local, false));
}

TEST_F(RegistryEditsTest, ADropGoesToTheLocalServerWithTheProgramsLoginAndAQuotedName)
{
    // The saved server password becomes PWD in the connection string. Because the value holds a
    // semicolon, it must come out wrapped in braces.
    Settings::SaveSetting(QStringLiteral("Tavrel"), QStringLiteral("Database"),
                          QStringLiteral("ServerPassword"), QStringLiteral("s;cret"));
    ScopedPrompter prompts;
    RecordingServers servers(ServerKind::LocalSqlServer);
    const int local = addRegistration(QStringLiteral("Local"), 1,
                                      QStringLiteral("Plant]; DROP DATABASE master --"), {});
    const int oracle = addRegistration(QStringLiteral("Ora"), 3, QStringLiteral("scott"), {});

    EXPECT_TRUE(DeleteRegisterDatabase(&registry(), local, true));
    // The drop connects to the master database on the (Local) server with UID ORV and no DSN.
    EXPECT_EQ(servers.texts, QStringList{"DRIVER={SQL Server};SERVER=(Local);DSN=;DATABASE=master;"
                                         "UID=ORV;PWD={s;cret}"});
    // The name is bracketed and its ']' is doubled, so the whole text stays one identifier in a
    // single DROP DATABASE statement.
    EXPECT_EQ(servers.server.statementTexts(),
              QStringList{"DROP DATABASE [Plant]]; DROP DATABASE master --]"});
    EXPECT_TRUE(row(local).isEmpty());

    // Only the local server's databases are dropped.
    EXPECT_TRUE(DeleteRegisterDatabase(&registry(), oracle, true));
    // The Oracle registration (ServerID 3) is removed without any connection, so only the earlier
    // text is recorded.
    EXPECT_EQ(servers.texts.size(), 1);
}

TEST_F(RegistryEditsTest, AFailedDropIsShownAndTheRegistrationStays)
{
    ScopedPrompter prompts;
    RecordingServers servers(ServerKind::LocalSqlServer);
    const int local = addRegistration(QStringLiteral("Local"), 1, QStringLiteral("Plant1"), {});
    // Statements containing DROP now fail with this text. The prompt must show it once with an OK
    // button and an exclamation icon, tagged DeleteRegisterDatabase.
    servers.server.failWhen(QStringLiteral("DROP"), QStringLiteral("Database in use."));
    prompts.expectMessage(QStringLiteral("Database in use."), MsgButtons::OK, MsgIcon::Exclamation,
                          1, MsgResult::OK, QStringLiteral("DeleteRegisterDatabase"));
    EXPECT_FALSE(DeleteRegisterDatabase(&registry(), local, true));
    EXPECT_FALSE(row(local).isEmpty());

    // Setting refusal makes the connection itself fail. The login message is shown the same way,
    // and the row again stays.
    servers.refusal = QStringLiteral("Login failed.");
    prompts.expectMessage(QStringLiteral("Login failed."), MsgButtons::OK, MsgIcon::Exclamation, 1,
                          MsgResult::OK, QStringLiteral("DeleteRegisterDatabase"));
    EXPECT_FALSE(DeleteRegisterDatabase(&registry(), local, true));
    EXPECT_FALSE(row(local).isEmpty());
}

} // namespace
