#include "database/connection/open_database.h"

#include "database/connection/connection_texts.h"
#include "database/connection/database_format.h"
#include "database/upgrade/schema_upgrade.h"
#include "database/connection/server_identifier.h"
#include "platform/windows/forms_registry.h"
#include "platform/windows/prompter.h"
#include "platform/system/settings.h"
#include "platform/vb/vb_numbers.h"
#include "shared/closing_consent.h"
#include "shared/globals.h"
#include "shared/translation.h"

#include <QPointer>
#include <limits>

namespace ModShareConnection {

namespace {

// The sources named in the titles of the failure boxes.
const QString kRegistrySource = QStringLiteral("Tavrel.dat");

QString engineSource(ServerKind kind)
{
    return kind == ServerKind::MsAccess ? QStringLiteral("SQLite") : QStringLiteral("ODBC");
}

// Unloads the windows an open closes (WindowsClosedByOpen). A window is unloaded by closing it;
// one that keeps its close stays loaded without keeping the others, and one that answered the
// close under way already (a change of the active database asks them all first) is not asked
// again.
void unloadOtherWindows()
{
    CloseDecision::closeEachThatAgrees(WindowsClosedByOpen(),
                                       [](QObject *window) { Forms::unload(window); });
}

void showFailure(const QString &description, const QString &title)
{
    prompter().message(description, MsgButtons::OK, MsgIcon::Exclamation, 1, title);
}

// The registration's row, or nullopt when the registry cannot be read (*error says why).
std::optional<ResultSet> readRegistration(std::int32_t registerId, Connection *registry,
                                          QString *error)
{
    if (!registry || !registry->isOpen()) {
        *error = QStringLiteral("The connection registry is not open.");
        return std::nullopt;
    }
    auto rows = registry->query(
        QStringLiteral("SELECT Register.RegisterID, Register.LumavexName, Register.ServerID, "
                       "Register.Name, Register.Service, Server.ServerName, Server.Driver "
                       "FROM Register INNER JOIN Server ON Register.ServerID = Server.ServerID "
                       "WHERE Register.RegisterID = ?"),
        {registerId});
    if (!rows)
        *error = registry->lastError();
    return rows;
}

void takeRegistration(const ResultSet &row, Registration &registration)
{
    registration.displayName = row.value(0, QStringLiteral("LumavexName")).toString();
    registration.databaseName = row.value(0, QStringLiteral("Name")).toString();
    registration.serverKind = row.value(0, QStringLiteral("ServerID")).toInt();
    const QVariant service = row.value(0, QStringLiteral("Service"));
    registration.service = service.isNull() ? QStringLiteral(" ") : service.toString();
    registration.serverName = row.value(0, QStringLiteral("ServerName")).toString();
    registration.driver = row.value(0, QStringLiteral("Driver")).toString();
}

// Opens the registration's engine and replays its schema upgrade; nullptr when the kind names
// no engine or the engine refused (*error then says why).
std::unique_ptr<Connection> openEngine(Registration &registration, QString *error)
{
    if (!isServerKind(registration.serverKind))
        return nullptr;
    const auto kind = ServerKind(registration.serverKind);
    if (kind == ServerKind::LocalSqlServer)
        registration.service = QStringLiteral("(Local)");
    const QString text = ConnectionText(registration.serverKind, registration.driver,
                                        registration.databaseName, registration.service);
    auto connection = OpenConnectionText(kind, text, error);
    if (!connection)
        return nullptr;
    switch (kind) {
    case ServerKind::LocalSqlServer:
    case ServerKind::NetworkSqlServer:
        UpgradeSchemaSqlServer(*connection);
        break;
    case ServerKind::Oracle:
        UpgradeSchemaOracle(*connection);
        break;
    case ServerKind::MsAccess:
        UpgradeSchemaAccess(registration.databaseName);
        break;
    }
    RepairPointFlagKey(*connection, kind);
    return connection;
}

// The registration number of "Database" "LvxDatabaseID", or nullopt when it is no number.
std::optional<std::int32_t> activeRegisterSetting()
{
    const QString text = Settings::GetSetting(QStringLiteral("Tavrel"), QStringLiteral("Database"),
                                              QStringLiteral("LvxDatabaseID"), QStringLiteral("1"));
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    const double rounded = VB::roundHalfEven(number);
    if (rounded < std::numeric_limits<std::int32_t>::min()
        || rounded > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return std::int32_t(rounded);
}

// Whether the server still has sp_dboption (servers since 2012 have not): 1 or 0; invalid when
// the server cannot say.
const QString HasDbOption =
    QStringLiteral("SELECT CASE WHEN OBJECT_ID('sys.sp_dboption') IS NULL AND "
                   "OBJECT_ID('master.dbo.sp_dboption') IS NULL THEN 0 ELSE 1 END");

// Sets the two log options of a SQL Server database; a failure is shown and changes nothing
// else. The registered name is bound, never part of the statement. On a server without
// sp_dboption the options are set in their current form: both on is the simple recovery
// model, set on the name as a quoted identifier.
void setLogOptions(Connection &connection, const QString &database)
{
    QString failure;
    const QVariant hasDbOption = connection.scalar(HasDbOption);
    if (hasDbOption.isValid() && hasDbOption.toInt() == 0) {
        if (!connection.execDirect(QStringLiteral("ALTER DATABASE ")
                                   + QuotedServerIdentifier(database)
                                   + QStringLiteral(" SET RECOVERY SIMPLE")))
            failure = connection.lastError();
    } else {
        for (const char *option : {"trunc. log on chkpt.", "select into/bulkcopy"}) {
            if (!connection.exec(QStringLiteral("EXEC sp_dboption ?, ?, ?"),
                                 {database, QString::fromLatin1(option), QStringLiteral("TRUE")}))
                failure = connection.lastError();
        }
    }
    if (!failure.isEmpty())
        showFailure(failure, QStringLiteral("OpenServer Chg. LOG options -")
                                 + engineSource(connection.kind()));
}

} // namespace

QList<QPointer<QObject>> WindowsClosedByOpen()
{
    static const QStringList kept = {QStringLiteral("frmSplash"), QStringLiteral("frmMain"),
                                     QStringLiteral("frmChangeBase")};
    // Closing one window may destroy others with it, so every entry is watched.
    const QList<QObject *> all = Forms::all();
    QList<QPointer<QObject>> closing;
    for (qsizetype i = all.size() - 1; i >= 1; --i)
        if (!kept.contains(Forms::nameOf(all.at(i))))
            closing << all.at(i);
    return closing;
}

bool OpenNewConnection(std::int32_t registerId, Connection *registry,
                       std::unique_ptr<Connection> &connection, Registration &registration,
                       bool &readOnly, QString *registryError)
{
    QString why;
    const auto row = readRegistration(registerId, registry, &why);
    if (!row) {
        if (registryError)
            *registryError = why;
        else
            showFailure(why, QStringLiteral("OpenNewConnection-") + kRegistrySource);
        return false;
    }

    if (connection)
        connection->close();
    connection.reset();

    // A registration that is gone is said as such; opening whatever the caller's values name
    // would silently open another database.
    if (row->isEmpty()) {
        showFailure(QStringLiteral("No database is registered under number %1.").arg(registerId),
                    QStringLiteral("OpenNewConnection-") + kRegistrySource);
        return false;
    }
    takeRegistration(*row, registration);

    QString refusal;
    connection = openEngine(registration, &refusal);
    if (!connection && isServerKind(registration.serverKind)) {
        showFailure(refusal, QStringLiteral("OpenNewConnection-")
                                 + engineSource(ServerKind(registration.serverKind)));
        return false;
    }

    bool formatOk = false;
    if (connection) {
        formatOk = CheckDatabaseFormat(*connection, readOnly);
    } else {
        readOnly = true;   // nothing could be opened, let alone written
    }
    if (!formatOk)
        prompter().message(
            ModShare::TranslateMessage(QStringLiteral("Invalid Tavrel database format"), 365),
            MsgButtons::OK);
    return formatOk;
}

bool OpenServer(bool closeOtherWindows, bool *readOnly)
{
    if (closeOtherWindows)
        unloadOtherWindows();

    Globals &g = globals();
    g.ActiveFilterID = 0;
    const std::int32_t namedBefore = g.ActiveRegisterID;
    if (const auto id = activeRegisterSetting())
        g.ActiveRegisterID = *id;

    Registration active{g.ActiveDatabaseName, g.ActiveDatabaseFile, g.ActiveServerKind, {},
                        g.ActiveServerName, {}};
    bool writeFailed = readOnly ? *readOnly : false;
    QString registryError;
    const bool opened = OpenNewConnection(g.ActiveRegisterID, g.SettingsDatabase.get(),
                                          g.MainConnection, active, writeFailed, &registryError);
    g.ActiveDatabaseName = active.displayName;
    g.ActiveDatabaseFile = active.databaseName;
    g.ActiveServerKind = active.serverKind;
    g.ActiveServerName = active.serverName;
    if (readOnly)
        *readOnly = writeFailed;

    if (!registryError.isEmpty()) {
        // Nothing is open: a connection still open is the one of the database before, and the
        // names read for another registration name nothing of this one.
        if (g.MainConnection && g.MainConnection->isOpen())
            g.MainConnection->close();
        if (g.ActiveRegisterID != namedBefore) {
            g.ActiveDatabaseName.clear();
            g.ActiveDatabaseFile.clear();
            g.ActiveServerKind = 0;
            g.ActiveServerName.clear();
        }
        showFailure(registryError, QStringLiteral("OpenServer-") + kRegistrySource);
        return false;
    }
    const bool sqlServer = g.ActiveServerKind == int(ServerKind::LocalSqlServer)
        || g.ActiveServerKind == int(ServerKind::NetworkSqlServer);
    if (sqlServer && g.MainConnection && g.MainConnection->isOpen())
        setLogOptions(*g.MainConnection, g.ActiveDatabaseFile);
    return opened;
}

} // namespace ModShareConnection
