#include "database/connection/server_login.h"

#include "database/connection/connection_texts.h"
#include "database/server_password.h"
#include "platform/system/machine_registry.h"
#include "platform/sql/odbc_text.h"
#include "platform/system/program_folder.h"
#include "platform/system/services.h"

#include <QFile>
#include <tuple>

namespace ModShareConnection {

namespace {

// Where a local SQL Server records its folder, read in this order.
const char *const kServerPathKey =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\SqlServr.exe";
const char *const kSetupKey = "SOFTWARE\\Microsoft\\MSSQLServer\\Setup";

const QString kUserQuery = QStringLiteral("SELECT name FROM sysusers WHERE name ='ORV'");
const QString kUserQueryAgain = QStringLiteral("SELECT name FROM sysusers  WHERE name ='ORV' ");

// Whether the program's user exists in the master database; nullopt when the query failed.
std::optional<bool> hasProgramUser(Connection &connection, const QString &query)
{
    const auto rows = connection.query(query);
    if (!rows)
        return std::nullopt;
    return !rows->isEmpty();
}

} // namespace

bool ControlSqlServerService(int request)
{
    QString folder;
    if (!ModShare::ReadRegistryValue(MachineRegistry::HKEY_LOCAL_MACHINE,
                                     QString::fromLatin1(kServerPathKey), QStringLiteral("PATH"),
                                     folder))
        // Without either key the folder stays empty, which the check below refuses.
        std::ignore = ModShare::ReadRegistryValue(MachineRegistry::HKEY_LOCAL_MACHINE,
                                    QString::fromLatin1(kSetupKey), QStringLiteral("SQLPATH"),
                                    folder);
    if (folder.isEmpty()
        || !QFile::exists(
            ProgramFolder::nativePath(folder + QStringLiteral("\\Binn\\sqlservr.exe"))))
        return false;
    folder += QStringLiteral("\\Binn");
    if (request != kStartService && request != kServiceRequest6)
        return false;
    return Services::RunServiceManager(folder + QStringLiteral("\\scm.exe -Action ")
                                       + QString::number(request)
                                       + QStringLiteral(" -silent 1"));
}

QByteArray ServerLoginSid()
{
    return QByteArrayLiteral("LGWUX KWAHMFDHRA");
}

bool CreateServerLogin(const QString &driver, const QString &server, const QString &user,
                       const QString &password, QString *error)
{
    const QString text = QStringLiteral("DRIVER=") + OdbcText::driverValue(driver)
        + QStringLiteral(";SERVER=") + OdbcText::value(server)
        + QStringLiteral(";DSN=;DATABASE=MASTER;UID=") + OdbcText::value(user)
        + QStringLiteral(";PWD=") + OdbcText::value(password);
    QString why;
    auto connection = OpenConnectionText(ServerKind::NetworkSqlServer, text, &why);
    if (!connection) {
        if (error)
            *error = why;
        return false;
    }

    // Every step runs whatever the one before it did; any failure makes the answer False, and
    // the first one's reason is the one told.
    bool failed = false;
    const auto noteFailure = [&](bool ok) {
        if (!ok && !failed && error)
            *error = connection->lastError();
        failed = failed || !ok;
    };

    const std::optional<bool> userFound = hasProgramUser(*connection, kUserQuery);
    noteFailure(userFound.has_value());
    if (userFound == false) {
        // The password and the identifier are bound: neither is ever part of a statement text.
        noteFailure(connection->exec(QStringLiteral("EXEC sp_addlogin ?, ?, ?, ?, ?"),
                                     {QStringLiteral("ORV"), serverPassword(),
                                      QStringLiteral("MASTER"), QStringLiteral("us_english"),
                                      ServerLoginSid()}));
        // The least server role the program's own work needs: dbcreator lets the login list the
        // databases with their files and drop one; inside each measurement database the builder
        // makes it db_owner, which covers the schema upgrade, the indexes and the log options.
        noteFailure(
            connection->execDirect(QStringLiteral("EXEC sp_addsrvrolemember 'ORV','dbcreator'")));
    }

    const std::optional<bool> userFoundAgain = hasProgramUser(*connection, kUserQueryAgain);
    noteFailure(userFoundAgain.has_value());
    if (userFoundAgain == false) {
        noteFailure(connection->execDirect(QStringLiteral("EXEC sp_grantdbaccess 'ORV','ORV'")));
        noteFailure(
            connection->execDirect(QStringLiteral("EXEC sp_addrolemember 'db_accessadmin','ORV'")));
    }

    connection->close();
    return !failed;
}

} // namespace ModShareConnection
