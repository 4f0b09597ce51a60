#include "database/schema/oracle_builder.h"

#include "database/schema/oracle_registration.h"
#include "database/schema/oracle_statements.h"
#include "database/schema/result_log.h"
#include "database/schema/schema_description.h"
#include "database/schema/typed_names.h"
#include "database/server_password.h"
#include "platform/sql/connection.h"
#include "platform/system/program_folder.h"
#include "platform/windows/prompter.h"
#include "platform/system/settings.h"
#include "platform/sql/sql_connection.h"
#include "shared/translation.h"

#include <QCoreApplication>
#include <algorithm>

namespace OracleBuilder {

namespace {

QString translated(const char *english, int number)
{
    return ModShare::TranslateMessage(QLatin1String(english), number);
}

// The last failure since the last clearing. A failure that left the connection closed is a
// lost link, which no step tolerates; a statement that the server refused on an open
// connection is what the tablespace step passes over.
class ErrorState {
public:
    void clear() { *this = ErrorState(); }
    void raise(const QString &description, bool linkLost)
    {
        m_set = true;
        m_description = description;
        m_linkLost = linkLost;
    }
    bool isSet() const { return m_set; }
    bool linkLost() const { return m_linkLost; }
    const QString &description() const { return m_description; }

private:
    bool m_set = false;
    bool m_linkLost = false;
    QString m_description;
};

// The tables that have a key of their own get a sequence and a trigger, in the order of their
// names in capitals.
QVector<const Schema::Table *> keyedTables()
{
    QVector<const Schema::Table *> keyed;
    for (const Schema::Table &table : Schema::measurementTables())
        if (table.autoIncrementKey())
            keyed << &table;
    std::sort(keyed.begin(), keyed.end(), [](const auto *a, const auto *b) {
        return a->name.toUpper() < b->name.toUpper();
    });
    return keyed;
}

// The table as its step line spells it.
QString lineName(const Schema::Table &table)
{
    return table.name == QLatin1String("Route") ? QStringLiteral("ROute") : table.name;
}

class Build {
public:
    Build(const Fields &fields, ResultLog &log, const Connector &connect)
        : m_fields(fields), m_log(log), m_connect(connect),
          m_user(fields.databaseName.trimmed()), m_service(fields.server.trimmed())
    {
    }
    ~Build() { close(); }

    int run(const QString &password);

private:
    void open(const QString &user, const QString &password)
    {
        close();
        QString error;
        m_connection = m_connect(OracleStatements::connectionText(m_service, user, password),
                                 &error);
        if (!m_connection)
            m_error.raise(error, true);
    }
    void close()
    {
        if (m_connection && m_connection->isOpen())
            m_connection->close();
        m_connection.reset();
    }
    // Every statement is a text made here from checked names; none is prepared, so that the
    // ":new" and ":old" of the trigger bodies reach the server untouched.
    void exec(const QString &sql)
    {
        if (!m_connection || !m_connection->isOpen()) {
            m_error.raise(QStringLiteral("The connection is not open."), true);
            return;
        }
        if (!m_connection->execDirect(sql))
            m_error.raise(m_connection->lastError(), !m_connection->isOpen());
    }
    int stopBeforeUser(const QString &description)
    {
        m_log.replace(description);
        close();
        return StoppedBeforeUser;
    }
    int stopAfterUser();
    void yieldToEventLoop() { QCoreApplication::processEvents(); }

    const Fields &m_fields;
    ResultLog &m_log;
    const Connector &m_connect;
    const QString m_user;
    const QString m_service;
    std::unique_ptr<Connection> m_connection;
    ErrorState m_error;
};

int Build::run(const QString &password)
{
    m_error.clear();
    open(m_fields.adminUser, m_fields.adminPassword);
    if (m_error.isSet())
        return stopBeforeUser(m_error.description());

    // The tablespaces are shared with the server's other measurement databases: one that
    // exists already is refused by the server, and the build goes on with it.
    m_error.clear();
    for (const QString &tablespace : OracleStatements::tablespaceNames())
        exec(OracleStatements::createTablespace(tablespace));
    if (m_error.isSet() && m_error.linkLost())
        return stopBeforeUser(m_error.description());

    m_error.clear();
    exec(OracleStatements::createUser(m_user, password));
    if (m_error.isSet())
        return stopBeforeUser(m_error.description());

    m_error.clear();
    m_log.replace(QStringLiteral("User ") + m_user + QStringLiteral(" created ...") + kCrLf);
    yieldToEventLoop();

    // A refused grant or user connection stays in the error state until the first table step
    // tests it.
    exec(OracleStatements::grantRights(m_user));
    open(m_user, password);

    for (const Schema::Table &table : Schema::measurementTables()) {
        for (const QString &sql : OracleStatements::createTable(table))
            exec(sql);
        if (m_error.isSet())
            return stopAfterUser();
        m_log.append(QStringLiteral("Table '") + lineName(table) + QStringLiteral("' created ...")
                     + kCrLf);
        m_error.clear();
        yieldToEventLoop();
    }

    for (const Schema::Table *table : keyedTables()) {
        exec(OracleStatements::createSequence(*table));
        exec(OracleStatements::createTrigger(*table));
    }
    if (m_error.isSet())
        return stopAfterUser();
    m_log.append(QStringLiteral("Triggers created ...") + kCrLf);
    m_error.clear();

    // A database that is not registered cannot be opened: that is a failed build, and the
    // caller drops the user. The setting is written only once the build has succeeded.
    QString registerError;
    if (!registerDatabase(m_fields, &registerError)) {
        m_log.append(QStringLiteral("Database '") + m_user + QStringLiteral("' failed to register ...")
                     + kCrLf);
        return stopAfterUser();
    }
    // Kept under the program folder's path as application name; nothing reads it back.
    Settings::SaveSetting(ProgramFolder::path(), QStringLiteral("Settings"),
                          QStringLiteral("PlusPath"), m_fields.path.trimmed());

    const QString done = translated("User", 442) + QLatin1Char(' ') + m_fields.databaseName
        + QLatin1Char(' ') + translated("successfully created", 443);
    prompter().message(done);
    m_log.append(translated("Database", 19) + QLatin1Char(' ') + m_fields.databaseName + QLatin1Char(' ')
                 + translated("successfully created", 443));
    close();
    return Created;
}

int Build::stopAfterUser()
{
    m_error.clear();
    close();
    const QString failed = translated("User", 442) + QLatin1Char(' ') + m_fields.databaseName
        + QLatin1Char(' ') + translated("not created", 444) + kCrLf;
    prompter().message(failed);
    m_log.append(failed);
    return StoppedAfterUser;
}

} // namespace

Connector odbcConnector()
{
    return [](const QString &connectionText, QString *error) -> std::unique_ptr<Connection> {
        return SqlConnection::openOdbc(ServerKind::Oracle, connectionText, error);
    };
}

int CreateOracleDatabase(const Fields &fields, ResultLog &log, const Connector &connect)
{
    // The name and the password are written into statements and connection texts: anything
    // but a plain identifier is refused before a connection is made.
    if (!TypedNames::isPlainIdentifier(fields.databaseName.trimmed())) {
        log.replace(TypedNames::invalidDatabaseNameMessage());
        return StoppedBeforeUser;
    }
    const QString password = serverPassword();
    if (!TypedNames::isPlainIdentifier(password)) {
        log.replace(TypedNames::invalidServerPasswordMessage());
        return StoppedBeforeUser;
    }
    return Build(fields, log, connect).run(password);
}

int GetOraErrorNumber(const QString &text)
{
    const qsizetype start = text.indexOf(QLatin1String("ORA-"));
    if (start < 0)
        return 0;
    const qsizetype colon = text.indexOf(QLatin1Char(':'), start + 4);
    if (colon < 0)
        return 0;
    const QString digits = text.mid(start + 4, colon - start - 4);
    bool ok = false;
    const int number = digits.toInt(&ok);
    // Only digits count: toInt alone would also take a sign or blanks.
    const bool allDigits = !digits.isEmpty()
        && std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); });
    return ok && allDigits ? number : 0;
}

} // namespace OracleBuilder
