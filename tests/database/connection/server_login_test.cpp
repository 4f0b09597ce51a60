/*
 * These tests check the program's login set-up on a SQL Server through recording servers, along
 * with two machine-level calls. CreateServerLogin opens a single connection to MASTER built from
 * the driver, server, user and password it is given. It then looks for the program's user in
 * sysusers; only when the lookup answers with no row does it add the login, with its values bound,
 * and give it the dbcreator role. A second lookup decides whether the database access and role
 * grants follow. A refused step does not stop the later ones, but the answer turns false, and an
 * optional out-text receives the first failure's reason.
 */
#include "database/connection/connection_texts.h"
#include "database/connection/server_login.h"
#include "platform/system/machine_registry.h"
#include "platform/system/settings.h"
#include "support/qstring_printer.h"
#include "support/recording_servers.h"

#include <gtest/gtest.h>

namespace {

using namespace ModShareConnection;

TEST(MachineRegistry, EveryValueReadsAsMissing)
{
    // The result starts with text so that the test can show a failed read empties it rather than
    // leaving it alone.
    QString result = QStringLiteral("caller's text");
    const QString key = QStringLiteral("SOFTWARE\\Microsoft\\MSSQLServer\\Setup");
    EXPECT_FALSE(ModShare::ReadRegistryValue(MachineRegistry::HKEY_LOCAL_MACHINE, key,
                                             QStringLiteral("SQLPATH"), result));
    EXPECT_TRUE(result.isEmpty());
}

TEST(ControlSqlServerService, NoLocalServerMeansNothingIsStarted)
{
    // Each request number in the list must answer false.
    for (int request : {1, 6, 0, 2})
        EXPECT_FALSE(ControlSqlServerService(request)) << request;
}

TEST(ServerLoginSid, SixteenBytesOfTheFixedText)
{
    // The id must be sixteen bytes, with a space at index 5. It equals the last bound value sent
    // with sp_addlogin.
    const QByteArray sid = ServerLoginSid();
    ASSERT_EQ(sid.size(), 16);
    EXPECT_EQ(sid, QByteArrayLiteral("LGWUX KWAHMFDHRA"));
    EXPECT_EQ(sid.at(5), ' ');
}

// userExists makes any query naming sysusers answer one row with the user's name, so both lookups
// find it. server and texts refer into servers: the connection every statement reaches and the
// connection texts it was opened with.
class ServerLoginTest : public testing::Test {
protected:
    void userExists()
    {
        ResultSet rows;
        rows.columns = {QStringLiteral("name")};
        rows.rows = {{QStringLiteral("ORV")}};
        server.onQuery(QStringLiteral("sysusers"), rows);
    }

    bool login()
    {
        return CreateServerLogin(QStringLiteral("{SQL Server}"), QStringLiteral("SRV1"),
                                 QStringLiteral("sa"), QStringLiteral("admin pw"));
    }

    RecordingServers servers;
    RecordingConnection &server = servers.server;
    QStringList &texts = servers.texts;
};

// The two lookups differ only in their spacing, which tells them apart in the log.
const QString kFirstTest = QStringLiteral("SELECT name FROM sysusers WHERE name ='ORV'");
const QString kSecondTest = QStringLiteral("SELECT name FROM sysusers  WHERE name ='ORV' ");

TEST_F(ServerLoginTest, ANewServerGetsTheLoginAndItsUser)
{
    // The saved setting becomes the new login's password, the second value bound to sp_addlogin.
    Settings::SaveSetting(QStringLiteral("Tavrel"), QStringLiteral("Database"),
                          QStringLiteral("ServerPassword"), QStringLiteral("Site7pw"));
    EXPECT_TRUE(login());
    const QString adminText =
        QStringLiteral("DRIVER={SQL Server};SERVER=SRV1;DSN=;DATABASE=MASTER;UID=sa;PWD=admin pw");
    // Exactly one connection is opened, to MASTER, with an empty DSN.
    EXPECT_EQ(texts, QStringList{adminText});
    EXPECT_EQ(server.statementTexts(),
              (QStringList{kFirstTest, "EXEC sp_addlogin ?, ?, ?, ?, ?",
                           "EXEC sp_addsrvrolemember 'ORV','dbcreator'", kSecondTest,
                           "EXEC sp_grantdbaccess 'ORV','ORV'",
                           "EXEC sp_addrolemember 'db_accessadmin','ORV'"}));
    // The password and the identifier travel as bound values, never inside the text.
    EXPECT_EQ(server.statements().at(1).params,
              (QVariantList{QStringLiteral("ORV"), QStringLiteral("Site7pw"),
                            QStringLiteral("MASTER"), QStringLiteral("us_english"),
                            QByteArrayLiteral("LGWUX KWAHMFDHRA")}));
    // The connection must be closed once the set-up ends.
    EXPECT_FALSE(server.isOpen());
}

TEST_F(ServerLoginTest, AServerThatHasTheUserIsLeftAsItIs)
{
    userExists();
    EXPECT_TRUE(login());
    // When the user already exists, only the two lookups are sent.
    EXPECT_EQ(server.statementTexts(), (QStringList{kFirstTest, kSecondTest}));
}

TEST_F(ServerLoginTest, AFailingStepLetsTheOthersRunAndAnswersFalse)
{
    server.failWhen(QStringLiteral("sp_addlogin"), QStringLiteral("The login already exists."));
    EXPECT_FALSE(login());
    // With sp_addlogin refused, all six statements are still sent, and the answer turns false.
    EXPECT_EQ(server.statementTexts().size(), 6);
}

TEST_F(ServerLoginTest, AFailingUserTestAnswersFalse)
{
    server.failWhen(QStringLiteral("sysusers"), QStringLiteral("Invalid object name."));
    EXPECT_FALSE(login());
    // With both lookups refused, nothing between or after them is sent.
    EXPECT_EQ(server.statementTexts(), (QStringList{kFirstTest, kSecondTest}));
}

// The program's login gets no more than the database-creator role, whichever way the run goes.
TEST(ServerLoginRole, NoRunGrantsTheSystemAdministratorRole)
{
    const struct {
        const char *name;
        const char *failingStep;   // empty: every step succeeds
    } cases[] = {{"every step succeeds", ""},
                 {"the login exists", "sp_addlogin"},
                 {"the user cannot be granted", "sp_grantdbaccess"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RecordingServers run;
        // Only a case that names a step refuses that step.
        if (*c.failingStep)
            run.server.failWhen(QString::fromLatin1(c.failingStep), QStringLiteral("refused"));
        // The answer must be true exactly when no step is refused.
        EXPECT_EQ(CreateServerLogin(QStringLiteral("{SQL Server}"), QStringLiteral("SRV1"),
                                    QStringLiteral("sa"), QStringLiteral("admin pw")),
                  !*c.failingStep);
        const QStringList sent = run.server.statementTexts();
        // The dbcreator grant is sent in every case, and no statement may name sysadmin in any
        // letter case.
        EXPECT_TRUE(sent.contains(QStringLiteral("EXEC sp_addsrvrolemember 'ORV','dbcreator'")));
        for (const QString &text : sent)
            EXPECT_FALSE(text.contains(QStringLiteral("sysadmin"), Qt::CaseInsensitive))
                << text.toStdString();
    }
}

TEST_F(ServerLoginTest, AnUnreachableServerChangesNothing)
{
    servers.refusal = QStringLiteral("Server does not exist or access denied.");
    EXPECT_FALSE(login());
    // When the connection is refused, no call reaches the server at all.
    EXPECT_TRUE(server.log().isEmpty());
}

// A failed login set-up tells the reason of its first failure; a good one leaves it alone.
TEST(ServerLoginReason, TheFirstFailuresReasonIsTold)
{
    const struct {
        const char *what;
        const char *refusal;
        const char *failingStep;
        bool done;
        const char *reason;
    } cases[] = {
        {"every step succeeds", "", "", true, "untouched"},
        {"the server cannot be reached", "Server does not exist or access denied.", "", false,
         "Server does not exist or access denied."},
        {"the first lookup fails, and the later steps too", "", "sysusers", false, "refused: sysusers"},
        {"making the login fails", "", "sp_addlogin", false, "refused: sp_addlogin"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        RecordingServers run;
        run.refusal = QString::fromLatin1(c.refusal);
        if (*c.failingStep) {
            // The named step is refused with its own text, and any statement holding "sp_" is
            // refused with another. The reason must therefore be the first refusal's text, not a
            // later one.
            run.server.failWhen(QString::fromLatin1(c.failingStep),
                                QStringLiteral("refused: ") + QString::fromLatin1(c.failingStep));
            run.server.failWhen(QStringLiteral("sp_"), QStringLiteral("a later refusal"));
        }
        // The reason starts as "untouched", so a success that never writes it shows that text
        // unchanged.
        QString reason = QStringLiteral("untouched");
        EXPECT_EQ(CreateServerLogin(QStringLiteral("{SQL Server}"), QStringLiteral("SRV1"),
                                    QStringLiteral("sa"), QStringLiteral("admin pw"), &reason),
                  c.done);
        EXPECT_EQ(reason, QString::fromLatin1(c.reason));
    }
}

} // namespace
