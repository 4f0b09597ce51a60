#include "database/admin/create_database.h"

#include "database/connection/add_connection.h"
#include "database/connection/connection_texts.h"
#include "database/connection/server_login.h"
#include "database/schema/create_database_dao.h"
#include "database/schema/result_log.h"
#include "database/schema/sqlserver_builder.h"
#include "database/schema/typed_names.h"
#include "platform/sql/odbc_text.h"
#include "platform/sql/sql_connection.h"
#include "platform/system/program_folder.h"
#include "platform/windows/prompter.h"
#include "shared/translation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <tuple>

namespace CreateDatabase {

namespace {

QString translated(const char *english, int number)
{
    return ModShare::TranslateMessage(QLatin1String(english), number);
}

// "Database <name> successfully created" or "... not created".
QString outcomeText(const QString &name, bool created)
{
    return translated("Database", 19) + QLatin1Char(' ') + name + QLatin1Char(' ')
        + (created ? translated("successfully created", 443) : translated("not created", 444));
}

// The result box's text when the administrator connection or the login set-up failed: the
// "Connection failed :" line and below it the driver's or the server's reason, as the
// add-database dialog tells it (the reason never holds the connection text, so no password).
QString connectionFailed(const QString &reason)
{
    return AddConnection::FailureText(reason).replace(QLatin1Char('\n'), kCrLf);
}

bool endsInSeparator(const QString &path)
{
    return path.endsWith(QLatin1Char('\\')) || path.endsWith(QLatin1Char('/'));
}

// Hands every call on to the administrator connection and notes whether a CREATE DATABASE
// succeeded on it: only then did this run make a database that a failed build may drop.
class CreationWatch final : public Connection {
public:
    explicit CreationWatch(Connection &target) : m_target(target) {}

    bool createdDatabase() const { return m_createdDatabase; }

    ServerKind kind() const override { return m_target.kind(); }
    QString connectionText() const override { return m_target.connectionText(); }
    bool isOpen() const override { return m_target.isOpen(); }
    void close() override { m_target.close(); }
    bool execStatement(const QString &sql, const QVariantList &params) override
    {
        return note(sql, m_target.exec(sql, params));
    }
    bool execDirectStatement(const QString &sql) override { return note(sql, m_target.execDirect(sql)); }
    std::optional<ResultSet> runQuery(const QString &sql, const QVariantList &params) override
    {
        return m_target.query(sql, params);
    }
    QVariant lastInsertId() override { return m_target.lastInsertId(); }
    qint64 lastRowsAffected() const override { return m_target.lastRowsAffected(); }
    QString lastError() const override { return m_target.lastError(); }

protected:
    bool beginTransactionImpl() override { return beginTransactionOn(m_target); }
    bool commitImpl() override { return commitOn(m_target); }
    bool rollbackImpl() override { return rollbackOn(m_target); }

private:
    bool note(const QString &sql, bool ok)
    {
        if (ok && sql.trimmed().startsWith(QLatin1String("CREATE DATABASE"), Qt::CaseInsensitive))
            m_createdDatabase = true;
        return ok;
    }

    Connection &m_target;
    bool m_createdDatabase = false;
};

std::unique_ptr<SqlConnection> openRegistry(QString *error)
{
    return SqlConnection::openSqlite(ProgramFolder::file(QStringLiteral("\\Tavrel.dat")), error);
}

// The registry's display names are unique without regard to letter case: its column compares
// them so.
std::optional<bool> displayNameRegistered(Connection &registry, const QString &displayName,
                                          QString *error)
{
    const auto same = registry.query(
        QStringLiteral("SELECT RegisterID FROM Register WHERE LumavexName = ? COLLATE NOCASE"),
        {displayName});
    if (!same) {
        if (error)
            *error = registry.lastError();
        return std::nullopt;
    }
    return !same->isEmpty();
}

} // namespace

std::optional<QString> registryDriver(int engineCode)
{
    QString why;
    auto registry = openRegistry(&why);
    if (!registry)
        return std::nullopt;
    const QVariant driver =
        registry->scalar(QStringLiteral("SELECT Driver FROM Server WHERE ServerID = ?"),
                         {engineCode});
    registry->close();
    const QString text = driver.toString();
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return text;
}

QString accessFilePath(const QString &folder, const QString &name)
{
    QString path = folder;
    if (!endsInSeparator(path))
        path += QLatin1Char('\\');
    path += name;
    if (!name.trimmed().endsWith(QLatin1String(".lv3"), Qt::CaseInsensitive))
        path += QStringLiteral(".lv3");
    return ProgramFolder::nativePath(path);
}

bool makeDataFolder(const QString &folder)
{
    const QString native = ProgramFolder::nativePath(folder.trimmed());
    if (native.isEmpty())
        return false;
    const QFileInfo info(native);
    if (info.isDir())
        return true;
    // One level only: the parent must exist, as a folder is made by the user's own tools.
    return QDir().mkdir(info.absoluteFilePath());
}

std::optional<bool> isDisplayNameRegistered(const QString &displayName, QString *error)
{
    auto registry = openRegistry(error);
    if (!registry)
        return std::nullopt;
    const std::optional<bool> registered = displayNameRegistered(*registry, displayName, error);
    registry->close();
    return registered;
}

bool registerDatabase(int engineCode, const QString &displayName, const QString &name,
                      const QString &service, QString *error)
{
    auto registry = openRegistry(error);
    if (!registry)
        return false;
    const std::optional<bool> taken = displayNameRegistered(*registry, displayName, error);
    bool stored = false;
    if (taken && *taken) {
        if (error)
            *error = QStringLiteral("A database is registered already under the name \"%1\".")
                         .arg(displayName);
    } else if (taken) {
        stored = registry->exec(
            QStringLiteral("INSERT INTO Register (LumavexName, ServerID, Name, Service) "
                           "VALUES (?, ?, ?, ?)"),
            {displayName, engineCode, name, service});
        if (!stored && error)
            *error = registry->lastError();
    }
    registry->close();
    return stored;
}

bool CreateSqlServerDatabase(const WizardFields &fields, bool isRemote, ResultLog &log)
{
    const std::optional<QString> driver = registryDriver(fields.engineCode);
    if (!driver) {
        prompter().message(QStringLiteral(
            "Consult your database 'Tavrel.dat'; driver for SQL Server is missing !"));
        return false;
    }
    QString why;
    if (!ModShareConnection::CreateServerLogin(*driver, fields.server, fields.adminUser,
                                               fields.adminPassword, &why)) {
        // What the driver or the server said, so the user learns what to mend.
        log.replace(connectionFailed(why));
        return false;
    }
    const QString text = QStringLiteral("DRIVER=") + OdbcText::driverValue(*driver)
        + QStringLiteral(";SERVER=") + OdbcText::value(fields.server)
        + QStringLiteral(";DSN=;DATABASE=Master;UID=") + OdbcText::value(fields.adminUser)
        + QStringLiteral(";PWD=") + OdbcText::value(fields.adminPassword);
    auto admin = ModShareConnection::OpenConnectionText(ServerKind::NetworkSqlServer, text, &why);
    if (!admin) {
        log.replace(connectionFailed(why));
        return false;
    }
    if (!isRemote && !makeDataFolder(fields.path)) {
        prompter().message(QStringLiteral("Wrong destination path !"), MsgButtons::OK,
                           MsgIcon::Exclamation);
        admin->close();
        return false;
    }

    QString name = fields.databaseName;
    QString path = fields.path;
    QString failText;
    CreationWatch watch(*admin);
    bool built = modCreateDatabaseSQL::CreateSqlServerSchema(watch, name, path, log, failText);
    QString registerError;
    if (built && !registerDatabase(fields.engineCode, fields.alias, fields.databaseName,
                                   fields.server, &registerError)) {
        // A database nobody can open from the program is a failed creation: it is dropped.
        log.append(QStringLiteral("Database '") + name + QStringLiteral("' failed to register: ")
                   + registerError + kCrLf);
        built = false;
    }
    if (!built) {
        // Only a database this run made is dropped; the checked name needs no quoting.
        // A clean-up after the failure that is told: a database the drop leaves stays on the
        // server for its administrator.
        if (watch.createdDatabase()) {
            std::ignore = admin->execDirect(QStringLiteral("use master"));
            std::ignore = admin->execDirect(QStringLiteral("DROP DATABASE ") + name);
        }
        const QString notCreated = outcomeText(fields.databaseName, false) + kCrLf;
        prompter().message(notCreated);
        log.append(notCreated);
        admin->close();
        return false;
    }
    const QString done = outcomeText(fields.databaseName, true);
    prompter().message(done);
    log.append(done);
    admin->close();
    return true;
}

bool CreateMsAccessDatabase(const WizardFields &fields, ResultLog &log)
{
    if (!registryDriver(fields.engineCode)) {
        prompter().message(QStringLiteral(
            "Consult your database 'Tavrel.dat'; driver for MS Access is missing !"));
        return false;
    }
    if (!makeDataFolder(fields.path)) {
        prompter().message(QStringLiteral("Wrong destination path !"), MsgButtons::OK,
                           MsgIcon::Exclamation);
        return false;
    }
    const QString file = accessFilePath(fields.path.trimmed(), fields.databaseName);
    // The name is the file's own: a folder in it would put the file outside the data folder.
    if (fields.databaseName.contains(QLatin1Char('/'))
        || fields.databaseName.contains(QLatin1Char('\\'))) {
        const QString refused = outcomeText(file, false) + kCrLf
            + QStringLiteral("The database name may not hold a folder separator.");
        prompter().message(refused, MsgButtons::OK, MsgIcon::Exclamation);
        log.replace(refused);
        return false;
    }
    // The builder refuses an existing file and leaves no half-built one behind.
    if (!modCreateDatabaseDAO::CreateMsAccessSchema(file)) {
        const QString notCreated = outcomeText(file, false);
        prompter().message(notCreated);
        log.replace(notCreated);
        return false;
    }
    QString registerError;
    if (!registerDatabase(fields.engineCode, fields.alias, file, fields.server, &registerError)) {
        // Nobody could open the new file from the program: it goes, and the user is told why.
        QFile::remove(file);
        const QString notCreated = outcomeText(file, false);
        prompter().message(notCreated + kCrLf + registerError, MsgButtons::OK,
                           MsgIcon::Exclamation);
        log.replace(notCreated + kCrLf + registerError);
        return false;
    }
    const QString done = outcomeText(file, true);
    prompter().message(done);
    log.append(kCrLf + done);
    return true;
}

void DropOracleUser(const WizardFields &fields)
{
    const QString user = fields.databaseName.trimmed();
    if (!TypedNames::isPlainIdentifier(user))
        return;
    const QString text = QStringLiteral("DRIVER={Microsoft ODBC for Oracle};SERVER=")
        + OdbcText::value(fields.server.trimmed()) + QStringLiteral(";DSN=;UID=")
        + OdbcText::value(fields.adminUser) + QStringLiteral(";PWD=")
        + OdbcText::value(fields.adminPassword);
    QString why;
    auto admin = ModShareConnection::OpenConnectionText(ServerKind::Oracle, text, &why);
    if (!admin)
        return;
    // Shows nothing, as the build that failed told its own reason: a user the drop leaves stays
    // on the server for its administrator.
    std::ignore = admin->execDirect(QStringLiteral("DROP USER ") + user + QStringLiteral(" CASCADE"));
    admin->close();
}

} // namespace CreateDatabase
