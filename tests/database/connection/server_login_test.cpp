#include "database/connection/connection_texts.h"
#include "database/connection/server_login.h"
#include "platform/machine_registry.h"
#include "platform/settings.h"
#include "support/qstring_printer.h"
#include "support/recording_connection.h"

#include <gtest/gtest.h>

namespace {

using namespace ModShareConnection;

TEST(MachineRegistry, EveryValueReadsAsMissing)
{
    QString result = QStringLiteral("caller's text");
    const QString key = QStringLiteral("SOFTWARE\\Microsoft\\MSSQLServer\\Setup");
    EXPECT_FALSE(ModShare::ReadRegistryValue(MachineRegistry::HKEY_LOCAL_MACHINE, key,
                                             QStringLiteral("SQLPATH"), result));
    EXPECT_TRUE(result.isEmpty());
}

TEST(ControlSqlServerService, NoLocalServerMeansNothingIsStarted)
{
    for (int request : {1, 6, 0, 2})
        EXPECT_FALSE(ControlSqlServerService(request)) << request;
}

TEST(ServerLoginSid, SixteenBytesOfTheFixedText)
{
    const QByteArray sid = ServerLoginSid();
    ASSERT_EQ(sid.size(), 16);
    EXPECT_EQ(sid, QByteArrayLiteral("LGWUX KWAHMFDHRA"));
    EXPECT_EQ(sid.at(5), ' ');
}

// Hands every call to a recording connection that the test keeps, so the statements can be
// read after the procedure has dropped its connection.
class Forwarding final : public Connection {
public:
    explicit Forwarding(RecordingConnection &target) : target(target) {}
    ServerKind kind() const override { return target.kind(); }
    QString connectionText() const override { return target.connectionText(); }
    bool isOpen() const override { return target.isOpen(); }
    void close() override { target.close(); }
    bool exec(const QString &sql, const QVariantList &params) override
    {
        return target.exec(sql, params);
    }
    bool execDirect(const QString &sql) override { return target.execDirect(sql); }
    std::optional<ResultSet> query(const QString &sql, const QVariantList &params) override
    {
        return target.query(sql, params);
    }
    QVariant lastInsertId() override { return target.lastInsertId(); }
    QString lastError() const override { return target.lastError(); }

protected:
    bool beginTransaction() override { return beginTransactionOn(target); }
    bool commit() override { return commitOn(target); }
    bool rollback() override { return rollbackOn(target); }

private:
    RecordingConnection &target;
};

class ServerLoginTest : public testing::Test {
protected:
    void SetUp() override
    {
        SetConnectionOpener([this](ServerKind, const QString &text, QString *error)
                                -> std::unique_ptr<Connection> {
            texts << text;
            if (unreachable) {
                *error = QStringLiteral("Server does not exist or access denied.");
                return nullptr;
            }
            return std::make_unique<Forwarding>(server);
        });
    }
    void TearDown() override { SetConnectionOpener({}); }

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

    RecordingConnection server{ServerKind::NetworkSqlServer};
    QStringList texts;
    bool unreachable = false;
};

const QString kFirstTest = QStringLiteral("SELECT name FROM sysusers WHERE name ='ORV'");
const QString kSecondTest = QStringLiteral("SELECT name FROM sysusers  WHERE name ='ORV' ");

TEST_F(ServerLoginTest, ANewServerGetsTheLoginAndItsUser)
{
    Settings::SaveSetting(QStringLiteral("Tavrel"), QStringLiteral("Database"),
                          QStringLiteral("ServerPassword"), QStringLiteral("Site7pw"));
    EXPECT_TRUE(login());
    const QString adminText =
        QStringLiteral("DRIVER={SQL Server};SERVER=SRV1;DSN=;DATABASE=MASTER;UID=sa;PWD=admin pw");
    EXPECT_EQ(texts, QStringList{adminText});
    EXPECT_EQ(server.statementTexts(),
              (QStringList{kFirstTest, "EXEC sp_addlogin ?, ?, ?, ?, ?",
                           "EXEC sp_addsrvrolemember 'ORV','sysadmin'", kSecondTest,
                           "EXEC sp_grantdbaccess 'ORV','ORV'",
                           "EXEC sp_addrolemember 'db_accessadmin','ORV'"}));
    // The password and the identifier travel as bound values, never inside the text.
    EXPECT_EQ(server.statements().at(1).params,
              (QVariantList{QStringLiteral("ORV"), QStringLiteral("Site7pw"),
                            QStringLiteral("MASTER"), QStringLiteral("us_english"),
                            QByteArrayLiteral("LGWUX KWAHMFDHRA")}));
    EXPECT_FALSE(server.isOpen());
}

TEST_F(ServerLoginTest, AServerThatHasTheUserIsLeftAsItIs)
{
    userExists();
    EXPECT_TRUE(login());
    EXPECT_EQ(server.statementTexts(), (QStringList{kFirstTest, kSecondTest}));
}

TEST_F(ServerLoginTest, AFailingStepLetsTheOthersRunAndAnswersFalse)
{
    server.failWhen(QStringLiteral("sp_addlogin"), QStringLiteral("The login already exists."));
    EXPECT_FALSE(login());
    EXPECT_EQ(server.statementTexts().size(), 6);
}

TEST_F(ServerLoginTest, AFailingUserTestAnswersFalse)
{
    server.failWhen(QStringLiteral("sysusers"), QStringLiteral("Invalid object name."));
    EXPECT_FALSE(login());
    EXPECT_EQ(server.statementTexts(), (QStringList{kFirstTest, kSecondTest}));
}

TEST_F(ServerLoginTest, AnUnreachableServerChangesNothing)
{
    unreachable = true;
    EXPECT_FALSE(login());
    EXPECT_TRUE(server.log().isEmpty());
}

} // namespace
