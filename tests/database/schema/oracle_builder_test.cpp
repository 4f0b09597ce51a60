// The Oracle builder against a recording server: the statements it sends on which connection,
// the lines it writes, where each failure stops it and what it registers.
#include "database/schema/oracle_builder.h"
#include "database/schema/result_log.h"
#include "database/schema/statement_fixture.h"
#include "database/server_password.h"
#include "platform/system/program_folder.h"
#include "platform/system/settings.h"
#include "platform/sql/sql_connection.h"
#include "support/qstring_printer.h"
#include "support/recording_connection.h"
#include "support/scripted_prompter.h"

#include <QFile>
#include <QMap>
#include <gtest/gtest.h>

namespace {

// The statements of a build of the user "Plant2024" with the default password, in order.
QStringList expectedStatements() { return statementFixture("oracle_build_statements.txt"); }

// The sixteen table names in the order the builder creates them and writes its "Table '...'
// created" lines, so boxAfterTables(k) can rebuild the log after any k tables. The twelfth is
// spelled "ROute" because log lines are compared letter for letter.
const QStringList kTableLines = {"Plant",     "Machine",   "MachDesc", "NotePad", "Point",
                                 "Direction", "Data",      "GraphDatabase", "GPlant", "GMachine",
                                 "GDirection", "ROute",    "RPlant",   "RMachine", "RPoint",
                                 "RDirection"};

// Statements in the order sent: 3 tablespaces, the user, the grant, 17 for the 16 tables
// (NotePad adds its key in a second one), then 13 sequences each followed by its trigger.
constexpr int kCreateUser = 4;
// Statement numbers count from 1, as failAt and dropLinkAt do, so the grant is statement 5, right
// after CREATE USER at 4.
constexpr int kGrant = 5;
// Tables start at statement 6. NotePad is fourth in kTableLines, so its CREATE is statement 9 and
// its added key is statement 10.
constexpr int kFirstTable = 6;
constexpr int kNotePadKey = 10;
// Statements 6 to 22 are the seventeen table statements for sixteen tables.
constexpr int kLastTable = 22;
// 22 table and earlier statements plus 13 sequences and 13 triggers gives 48, the length the
// statement fixture must have.
constexpr int kStatementCount = 48;

// The administrator connection text the builder must form from fields: server, admin user and
// admin password, with an empty DSN.
const QString kAdminText =
    QStringLiteral("DRIVER={Microsoft ODBC for Oracle};SERVER=orcl;DSN=;UID=system;PWD=manager");
// The user connection uses the database name as UID and the default server password, the value
// serverPassword() returns before any setting is saved.
const QString kUserText =
    QStringLiteral("DRIVER={Microsoft ODBC for Oracle};SERVER=orcl;DSN=;UID=Plant2024;PWD=QJZ");

// Rebuilds the log as it stands after the user line and the first `tables` entries of kTableLines,
// each line ending in CRLF. boxAfterTables(0) is the user line alone, and boxAfterTables(2) adds
// the Plant and Machine lines.
QString boxAfterTables(int tables)
{
    QString box = QStringLiteral("User Plant2024 created ...\r\n");
    for (int i = 0; i < tables; ++i)
        box += QStringLiteral("Table '%1' created ...\r\n").arg(kTableLines.at(i));
    return box;
}
// Last line of every build that fails once the user exists; it is also the text of the prompt
// those builds show.
const QString kNotCreated = QStringLiteral("User Plant2024 not created\r\n");
// The whole log of a successful build; its final line, unlike the others, has no CRLF.
const QString kBuilt = boxAfterTables(16) + QStringLiteral("Triggers created ...\r\n")
    + QStringLiteral("Database Plant2024 successfully created");

// An Oracle server as the builder reaches it: every connection it opens sends its statements to
// one recording connection, so statements are numbered across the build.
class FakeOracle {
public:
    // One recording server shared by every opening, so its statement list and failAt numbering run
    // across both the administrator and the user connections.
    RecordingConnection server{ServerKind::Oracle};
    // Connection texts in opening order, including refused openings; an opening's 0-based id
    // indexes this list.
    QStringList openedTexts;
    // Parallel to openedTexts and kept in the owner rather than in each connection, so a test can
    // read it after the builder has destroyed its connections.
    QVector<bool> closed;
    QVector<int> sentBy;             // which opening sent each statement, from 0
    QMap<int, QString> refuseOpen;   // by opening, from 1
    // 0 never matches, because sentBy holds at least one entry whenever it is compared with
    // dropLinkAt.
    int dropLinkAt = 0;              // the failure of this statement also closes its connection

    // Gives the builder a factory. Each call records the text, then either fails with the error
    // registered for that opening number or returns a forwarding connection bound to the new
    // index.
    OracleBuilder::Connector connector()
    {
        return [this](const QString &text, QString *error) -> std::unique_ptr<Connection> {
            openedTexts << text;
            closed << false;
            // openedTexts was just appended to, so its size is this opening's 1-based number, the
            // key refuseOpen uses; for example, refuseOpen[2] refuses the user connection that
            // follows the administrator's.
            if (refuseOpen.contains(int(openedTexts.size()))) {
                *error = refuseOpen.value(int(openedTexts.size()));
                // A refused opening counts as closed, so the checks that every connection is
                // closed also hold for it.
                closed.back() = true;
                return nullptr;
            }
            // The id is 0-based, one less than the number refuseOpen is keyed by.
            return std::make_unique<Forwarding>(*this, int(openedTexts.size()) - 1);
        };
    }

private:
    // A Connection with no state of its own: whether it is open lives in the owner's closed
    // vector, and its statements go to the owner's recording server.
    class Forwarding final : public Connection {
    public:
        Forwarding(FakeOracle &owner, int id) : m_owner(owner), m_id(id) {}
        ServerKind kind() const override { return ServerKind::Oracle; }
        QString connectionText() const override { return m_owner.openedTexts.at(m_id); }
        // Reads the shared flag, so a close made by sent() or by the builder shows here at once.
        bool isOpen() const override { return !m_owner.closed.at(m_id); }
        void close() override { m_owner.closed[m_id] = true; }
        // Both statement paths pass through sent(), so sentBy numbers statements in the order the
        // recording server receives them.
        bool execStatement(const QString &sql, const QVariantList &params) override
        {
            return sent(m_owner.server.exec(sql, params));
        }
        bool execDirectStatement(const QString &sql) override { return sent(m_owner.server.execDirect(sql)); }
        // Queries bypass sent(), so they are neither entered in sentBy nor able to trigger
        // dropLinkAt.
        std::optional<ResultSet> runQuery(const QString &sql, const QVariantList &params) override
        {
            return m_owner.server.query(sql, params);
        }
        QVariant lastInsertId() override { return {}; }
        QString lastError() const override { return m_owner.server.lastError(); }

    protected:
        bool beginTransactionImpl() override { return false; }
        bool commitImpl() override { return false; }
        bool rollbackImpl() override { return false; }

    private:
        // Records which opening sent the statement. When this is the failing statement numbered
        // dropLinkAt, it closes the connection to act as a lost link; for example, dropLinkAt 3
        // with failAt(3) closes the administrator connection on the third tablespace.
        bool sent(bool ok)
        {
            m_owner.sentBy << m_id;
            if (!ok && m_owner.dropLinkAt == m_owner.sentBy.size())
                close();
            return ok;
        }
        FakeOracle &m_owner;
        int m_id;
    };
};

// Each test starts with an empty Register table, a FakeOracle, a memory log and a prompter on
// which the test declares the messages it expects.
class OracleBuild : public testing::Test {
protected:
    void SetUp() override { createRegistry(); }

    // Tavrel.dat with its Register table, as the connection registry lays it.
    static void createRegistry()
    {
        QString error;
        auto registry = SqlConnection::openSqlite(ProgramFolder::file(QStringLiteral("\\Tavrel.dat")),
                                                  &error, true);
        ASSERT_TRUE(registry) << error.toStdString();
        // ReadOnly defaults to 1 and Password has no default, the values the first test reads back
        // from the registered row.
        ASSERT_TRUE(registry->execDirect(QStringLiteral(
            "CREATE TABLE Register (RegisterID INTEGER PRIMARY KEY AUTOINCREMENT, "
            "LumavexName TEXT, ServerID INTEGER, Name TEXT DEFAULT '0' NOT NULL, "
            "Password TEXT, Service TEXT DEFAULT '0', ReadOnly INTEGER DEFAULT 1)")));
    }

    // Opens the registry anew, so it reads what the builder stored; returns nullopt if the file
    // cannot be opened.
    static std::optional<ResultSet> registerRows()
    {
        QString error;
        auto registry = SqlConnection::openSqlite(ProgramFolder::file(QStringLiteral("\\Tavrel.dat")),
                                                  &error);
        if (!registry)
            return std::nullopt;
        return registry->query(QStringLiteral(
            "SELECT LumavexName, ServerID, Name, Password, Service, ReadOnly FROM Register"));
    }

    // Falls back to "(none)", which lets a test tell a setting never written apart from an empty
    // path that was written.
    static QString plusPath()
    {
        return Settings::GetSetting(ProgramFolder::path(), QStringLiteral("Settings"),
                                    QStringLiteral("PlusPath"), QStringLiteral("(none)"));
    }

    // Every call opens new connections through the fixture's FakeOracle, so its counts would add
    // up over repeated builds in one test.
    int build() { return OracleBuilder::CreateOracleDatabase(fields, log, oracle.connector()); }

    // Default input: a plain valid name, an empty path, and engine code 3, which the registry must
    // store as ServerID.
    OracleBuilder::Fields fields{.server = QStringLiteral("orcl"),
                                 .adminUser = QStringLiteral("system"),
                                 .adminPassword = QStringLiteral("manager"),
                                 .databaseName = QStringLiteral("Plant2024"),
                                 .path = QString(),
                                 .alias = QStringLiteral("Main plant"),
                                 .engineCode = 3};
    FakeOracle oracle;
    MemoryResultLog log;
    ScopedPrompter prompts;
};

TEST_F(OracleBuild, CreatesUserTablesSequencesAndTriggersAndRegistersTheDatabase)
{
    // Preloaded text the builder must replace, since the final log equals kBuilt with no trace of
    // it.
    log.replace(QStringLiteral("Wait while creating the database..."));
    prompts.expectMessage(QStringLiteral("User Plant2024 successfully created"), MsgButtons::OK,
                          MsgIcon::None, 1, MsgResult::OK);
    ASSERT_EQ(build(), OracleBuilder::Created);

    // The fixture holds the exact text of all 48 statements; checking its size first catches a
    // fixture that does not match the constants.
    const QStringList expected = expectedStatements();
    ASSERT_EQ(expected.size(), kStatementCount);
    const QStringList sent = oracle.server.statementTexts();
    ASSERT_EQ(sent.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(sent.at(i), expected.at(i)) << "statement " << i + 1;
    // Nothing is prepared, so ":new" and ":old" reach the server as written.
    for (const auto &entry : oracle.server.statements())
        EXPECT_TRUE(entry.direct()) << entry.sql.toStdString();

    // The administrator lays the tablespaces, the user and the grant; the user the rest.
    EXPECT_EQ(oracle.openedTexts, QStringList({kAdminText, kUserText}));
    // Statements 1 to 5 (tablespaces, user, grant) come from opening 0, the administrator; from
    // statement 6 on they come from opening 1, the user.
    for (int i = 0; i < kStatementCount; ++i)
        EXPECT_EQ(oracle.sentBy.at(i), i < kFirstTable - 1 ? 0 : 1) << "statement " << i + 1;
    EXPECT_EQ(oracle.closed, QVector<bool>({true, true}));

    EXPECT_EQ(log.text(), kBuilt);

    // Name, alias, server and engine code reach the registry, Password stays NULL and ReadOnly
    // keeps its default of 1.
    const auto rows = registerRows();
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 1);
    EXPECT_EQ(rows->value(0, "LumavexName").toString(), QStringLiteral("Main plant"));
    EXPECT_EQ(rows->value(0, "ServerID").toInt(), 3);
    EXPECT_EQ(rows->value(0, "Name").toString(), QStringLiteral("Plant2024"));
    EXPECT_EQ(rows->value(0, "Service").toString(), QStringLiteral("orcl"));
    EXPECT_TRUE(rows->value(0, "Password").isNull());
    EXPECT_EQ(rows->value(0, "ReadOnly").toInt(), 1);
    // An empty path is still written, so plusPath returns "" rather than "(none)".
    EXPECT_EQ(plusPath(), QString());
}

TEST_F(OracleBuild, StopsWhereAFailureEndsTheBuildAndSendsNothingAfterIt)
{
    const QString error = QStringLiteral("[Microsoft][ODBC driver for Oracle][Oracle]ORA-01031: insufficient privileges");
    // Runs 48 separate builds, each failing only statement n. The Register table is shared by all
    // of them, since SetUp ran once for the whole test.
    for (int n = 1; n <= kStatementCount; ++n) {
        SCOPED_TRACE(testing::Message() << "statement " << n << " fails");
        FakeOracle server;
        server.server.failAt(n, error);
        MemoryResultLog box;
        ScopedPrompter shown;
        // A refused CREATE USER ends without any prompt. Earlier failures still end in the success
        // prompt, and later ones in kNotCreated.
        if (n != kCreateUser)
            shown.expectMessage(n >= kGrant ? kNotCreated
                                            : QStringLiteral("User Plant2024 successfully created"),
                                MsgButtons::OK, MsgIcon::None, 1, MsgResult::OK);
        const int result = OracleBuilder::CreateOracleDatabase(fields, box, server.connector());
        const int sent = int(server.server.statementTexts().size());

        if (n < kCreateUser) {
            // A tablespace that the server refuses, as one that exists already, is passed over.
            EXPECT_EQ(result, OracleBuilder::Created);
            EXPECT_EQ(sent, kStatementCount);
            EXPECT_EQ(box.text(), kBuilt);
        } else if (n == kCreateUser) {
            EXPECT_EQ(result, OracleBuilder::StoppedBeforeUser);
            EXPECT_EQ(sent, kCreateUser);
            EXPECT_EQ(box.text(), error);
        } else if (n <= kLastTable) {
            // A refused grant is found by the test after the first table.
            const int step = n == kGrant ? 0 : (n <= kNotePadKey - 1 ? n - kFirstTable : n - kFirstTable - 1);
            // The last statement sent. A refused grant still lets the first table through (6), and
            // a failing NotePad create still sends its key (10); otherwise the failing statement
            // is the last one sent.
            const int lastOfStep = n == kGrant ? kFirstTable : (step == 3 ? kNotePadKey : n);
            EXPECT_EQ(result, OracleBuilder::StoppedAfterUser);
            EXPECT_EQ(sent, lastOfStep);
            EXPECT_EQ(box.text(), boxAfterTables(step) + kNotCreated);
        } else {
            // The sequences and triggers are tested once, after all twenty-six.
            EXPECT_EQ(result, OracleBuilder::StoppedAfterUser);
            EXPECT_EQ(sent, kStatementCount);
            EXPECT_EQ(box.text(), boxAfterTables(16) + kNotCreated);
        }
        // Whatever happened, every connection is closed, and the database is registered only
        // when it was built.
        for (bool isClosed : server.closed)
            EXPECT_TRUE(isClosed);
    }
    // Rows accumulate over the loop, because each build registers into the same file.
    const auto rows = registerRows();
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->size(), 3);   // the three builds with a refused tablespace
}

TEST_F(OracleBuild, EndsBeforeTheUserWhenTheAdministratorCannotConnectOrTheLinkIsLost)
{
    const QString error = QStringLiteral("[Oracle][ODBC]ORA-12541: TNS:no listener");
    // A statement on a lost link fails too: the box shows the last failure.
    const QString notOpen = QStringLiteral("The connection is not open.");
    struct Case {
        int refuseOpen;
        int dropLinkAt;
        int sent;
        QString box;
    };
    // Three cases. First, the administrator opening is refused: nothing is sent and the listener
    // error is shown. Second, the link is lost at the first tablespace: one statement reaches the
    // server, the next fails on the closed link, and its message is shown. Third, the link is lost
    // at the third tablespace: three statements are sent and the server error is shown.
    for (const Case &c : {Case{1, 0, 0, error}, Case{0, 1, 1, notOpen}, Case{0, 3, 3, error}}) {
        SCOPED_TRACE(testing::Message() << "refused open " << c.refuseOpen << ", link lost at " << c.dropLinkAt);
        FakeOracle server;
        if (c.refuseOpen)
            server.refuseOpen.insert(c.refuseOpen, error);
        if (c.dropLinkAt) {
            server.dropLinkAt = c.dropLinkAt;
            server.server.failAt(c.dropLinkAt, error);
        }
        MemoryResultLog box;
        EXPECT_EQ(OracleBuilder::CreateOracleDatabase(fields, box, server.connector()),
                  OracleBuilder::StoppedBeforeUser);
        EXPECT_EQ(server.server.statementTexts().size(), c.sent);
        EXPECT_EQ(box.text(), c.box);
        EXPECT_EQ(server.openedTexts, QStringList({kAdminText}));
        // This holds for the refused opening too, since the connector marked it closed itself.
        EXPECT_TRUE(server.closed.front());
    }
    // No build reached the user, so the registry stays empty.
    EXPECT_EQ(registerRows()->size(), 0);
}

TEST_F(OracleBuild, AUserConnectionThatCannotOpenFailsAfterTheUser)
{
    // Opening 2 is the user connection, refused after the administrator has sent statements 1 to
    // 5.
    oracle.refuseOpen.insert(2, QStringLiteral("ORA-01017: invalid username/password; logon denied"));
    prompts.expectMessage(kNotCreated, MsgButtons::OK, MsgIcon::None, 1, MsgResult::OK);
    EXPECT_EQ(build(), OracleBuilder::StoppedAfterUser);
    EXPECT_EQ(oracle.server.statementTexts().size(), kGrant);
    // The user was created, so the log keeps its user line before the closing line.
    EXPECT_EQ(log.text(), boxAfterTables(0) + kNotCreated);
    EXPECT_EQ(oracle.openedTexts, QStringList({kAdminText, kUserText}));
}

TEST_F(OracleBuild, RefusesANameThatCouldChangeAStatementBeforeConnecting)
{
    // The empty name, a space, an added clause, a statement separator and a comment marker are
    // each refused with the same message before any connection opens.
    for (const char *name : {"", "Plant 2024", "x IDENTIFIED BY y", "x;y", "x CASCADE--"}) {
        SCOPED_TRACE(name);
        FakeOracle server;
        MemoryResultLog box;
        fields.databaseName = QString::fromUtf8(name);
        EXPECT_EQ(OracleBuilder::CreateOracleDatabase(fields, box, server.connector()),
                  OracleBuilder::StoppedBeforeUser);
        EXPECT_TRUE(server.openedTexts.isEmpty());
        EXPECT_EQ(box.text(), QStringLiteral("The database name is not valid: use only letters, "
                                             "digits and underscores, beginning with a letter."));
    }
}

TEST_F(OracleBuild, UsesThePasswordSettingAndNeverShowsIt)
{
    // With no saved setting, the password is the default seen in kUserText.
    EXPECT_EQ(serverPassword(), QStringLiteral("QJZ"));
    Settings::SaveSetting(QStringLiteral("Tavrel"), QStringLiteral("Database"),
                          QStringLiteral("ServerPassword"), QStringLiteral("Vx7Secret"));
    EXPECT_EQ(serverPassword(), QStringLiteral("Vx7Secret"));

    prompts.expectMessage(QStringLiteral("User Plant2024 successfully created"), MsgButtons::OK,
                          MsgIcon::None, 1, MsgResult::OK);
    ASSERT_EQ(build(), OracleBuilder::Created);
    // Statement 4 sits at index 3. The saved password replaces the default in CREATE USER and in
    // the user connection text, and must not appear in the log.
    EXPECT_EQ(oracle.server.statementTexts().value(kCreateUser - 1),
              QStringLiteral("CREATE USER Plant2024 IDENTIFIED BY Vx7Secret DEFAULT TABLESPACE "
                             "ORV_TABLE TEMPORARY TABLESPACE ORV_TABLE"));
    EXPECT_EQ(oracle.openedTexts.value(1),
              QStringLiteral("DRIVER={Microsoft ODBC for Oracle};SERVER=orcl;DSN=;UID=Plant2024;PWD=Vx7Secret"));
    EXPECT_FALSE(log.text().contains(QLatin1String("Vx7Secret")));

    // A password that is no plain identifier would change the statement: refused unshown.
    Settings::SaveSetting(QStringLiteral("Tavrel"), QStringLiteral("Database"),
                          QStringLiteral("ServerPassword"), QStringLiteral("p w;DROP"));
    // A fresh FakeOracle shows that no connection was opened for the refused password.
    FakeOracle second;
    MemoryResultLog box;
    EXPECT_EQ(OracleBuilder::CreateOracleDatabase(fields, box, second.connector()),
              OracleBuilder::StoppedBeforeUser);
    EXPECT_TRUE(second.openedTexts.isEmpty());
    EXPECT_FALSE(box.text().contains(QLatin1String("p w;DROP")));
    // Only the start of the message is fixed, and the password itself must be absent from it.
    EXPECT_TRUE(box.text().startsWith(QLatin1String("The server password of the settings is not valid")));
}

TEST_F(OracleBuild, RegistersTrimmedValuesWhileMessagesShowTheNameAsTyped)
{
    // Every input is padded with spaces.
    fields = {.server = QStringLiteral(" orcl "),
              .adminUser = QStringLiteral("system"),
              .adminPassword = QStringLiteral("manager"),
              .databaseName = QStringLiteral(" Plant2024  "),
              .path = QStringLiteral(" C:\\Plus\\ "),
              .alias = QStringLiteral("  Main plant "),
              .engineCode = 3};
    // The prompt keeps the name as typed: "User " + " Plant2024  " + " successfully created" gives
    // the doubled and tripled spaces.
    prompts.expectMessage(QStringLiteral("User  Plant2024   successfully created"), MsgButtons::OK,
                          MsgIcon::None, 1, MsgResult::OK);
    ASSERT_EQ(build(), OracleBuilder::Created);
    // Connection texts use the trimmed server and name, so they equal the unpadded ones.
    EXPECT_EQ(oracle.openedTexts, QStringList({kAdminText, kUserText}));
    EXPECT_TRUE(log.text().endsWith(QLatin1String("Database  Plant2024   successfully created")));

    const auto rows = registerRows();
    ASSERT_TRUE(rows && rows->size() == 1);
    EXPECT_EQ(rows->value(0, "LumavexName").toString(), QStringLiteral("Main plant"));
    EXPECT_EQ(rows->value(0, "Name").toString(), QStringLiteral("Plant2024"));
    EXPECT_EQ(rows->value(0, "Service").toString(), QStringLiteral("orcl"));
    // The path is trimmed before it is saved, like the registered values.
    EXPECT_EQ(plusPath(), QStringLiteral("C:\\Plus\\"));
}

TEST_F(OracleBuild, AFailedRegistrationIsAFailedBuild)
{
    // A registry that is missing, or that refuses the row: the build fails after the user,
    // which the caller drops, and the path setting is not written.
    const QString registry = ProgramFolder::file(QStringLiteral("\\Tavrel.dat"));
    // Two ways to make registration fail: deleting the file SetUp made, or a trigger that aborts
    // every insert into Register.
    const std::function<void()> breakRegistry[] = {
        [&] { QFile::remove(registry); },
        [&] {
            QString error;
            auto file = SqlConnection::openSqlite(registry, &error);
            ASSERT_TRUE(file && file->execDirect(QStringLiteral(
                "CREATE TRIGGER refuse BEFORE INSERT ON Register "
                "BEGIN SELECT RAISE(ABORT, 'read-only registry'); END")));
        },
    };
    for (const auto &breakIt : breakRegistry) {
        // Each round starts from a fresh registry before breaking it, so one round's trigger does
        // not carry into the next.
        QFile::remove(registry);
        createRegistry();
        breakIt();
        FakeOracle server;
        MemoryResultLog box;
        ScopedPrompter shown;
        shown.expectMessage(kNotCreated, MsgButtons::OK, MsgIcon::None, 1, MsgResult::OK);
        // A non-empty path, so a setting written despite the failure would show instead of
        // "(none)".
        fields.path = QStringLiteral("C:\\Plus\\");
        EXPECT_EQ(OracleBuilder::CreateOracleDatabase(fields, box, server.connector()),
                  OracleBuilder::StoppedAfterUser);
        EXPECT_EQ(server.server.statementTexts().size(), kStatementCount);
        // All 48 statements were sent and the triggers logged; the registration failure line comes
        // before the closing line.
        EXPECT_EQ(box.text(), boxAfterTables(16) + QStringLiteral("Triggers created ...\r\n")
                                  + QStringLiteral("Database 'Plant2024' failed to register ...\r\n")
                                  + kNotCreated);
        EXPECT_EQ(plusPath(), QStringLiteral("(none)"));
        EXPECT_EQ(server.closed, QVector<bool>({true, true}));
    }
}

TEST(OraErrorNumber, ReadsTheNumberBetweenOraAndTheColon)
{
    struct Case {
        const char *text;
        int number;
    };
    // 0 means no number: empty text, no "ORA-", no colon after the digits, no digits, or a space
    // or minus among them. Leading zeros drop ("00959" gives 959), the mixed-case "Ora" before a
    // real code is passed over, and only the first "ORA-" counts.
    const Case cases[] = {
        {"", 0},
        {"no Oracle error here", 0},
        {"[Oracle][ODBC][Ora]ORA-01920: user name 'X' conflicts", 1920},
        {"ORA-00959: tablespace 'ORV_TABLE' does not exist", 959},
        {"ORA-01031 insufficient privileges", 0},   // no colon after it
        {"ORA-: nothing", 0},
        {"ORA-12 34: gap", 0},
        {"ORA--1: sign", 0},
        {"first ORA-00001: then ORA-00002: second", 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(OracleBuilder::GetOraErrorNumber(QString::fromUtf8(c.text)), c.number) << c.text;
}

} // namespace
