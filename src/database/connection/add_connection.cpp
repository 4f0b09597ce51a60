/*
 * Backs the add-connection dialog: the engine list from the registry's Server table, the fields
 * each engine shows, a test of a connection, the local SQL Server's measurement databases and the
 * entry that is finally registered. engineDriver reads an engine's Driver from the registry;
 * TestConnection and ListLocalDatabases build a connection text from it, open a connection of
 * their own and close it before returning. Driver messages pass through linesOf and withoutSources
 * into headed, giving an indented block under a heading. A registry that cannot be read yields an
 * untested result, not a failed connection.
 */
#include "database/connection/add_connection.h"

#include "database/connection/connection_texts.h"
#include "database/connection/database_format.h"
#include "shared/file_title.h"
#include "shared/translation.h"

namespace AddConnection {

namespace {

using ModShare::TranslateMessage;

const QString FailedHeading = QStringLiteral("Connection failed :");
const QString Indent = QStringLiteral("    ");
// The suffix of the files of measurement databases on SQL Server.
const QString MeasurementFileSuffix = QStringLiteral(".LV7");

// Gives the Driver value of the first row for `serverId`; with no registry or a failed query it
// gives nullopt and writes the reason into `*failure`, so `failure` must not be null.
std::optional<QString> engineDriver(Connection *registry, int serverId, QString *failure)
{
    if (!registry) {
        *failure = QStringLiteral("The connection registry is not open.");
        return std::nullopt;
    }
    const auto rows = registry->query(
        QStringLiteral("SELECT Driver FROM Server WHERE ServerID = ?"), {serverId});
    if (!rows) {
        *failure = registry->lastError();
        return std::nullopt;
    }
    return rows->value(0, 0).toString();
}

// One line of a driver's message without the bracketed names of its sources.
QString withoutSources(const QString &line)
{
    // Keeps what follows the last ']', e.g. "[Driver][Source]Login failed" gives "Login failed"; a
    // line without a bracket stays whole, since lastIndexOf gives -1 and mid(0) takes everything.
    return line.mid(line.lastIndexOf(QLatin1Char(']')) + 1);
}

// A heading with each line below it, indented by four blanks.
QString headed(const QString &heading, const QStringList &lines)
{
    // The heading's newline plus each line's leading newline leave one blank line under the
    // heading: "H" with "a" and "b" gives "H\n\n    a\n    b".
    QString text = heading + QLatin1Char('\n');
    for (const QString &line : lines)
        text += QLatin1Char('\n') + Indent + line;
    return text;
}

QStringList linesOf(const QString &text)
{
    QStringList lines;
    // Empty lines are dropped and each kept line is trimmed, so a "\r" of a "\r\n" ending goes
    // too.
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        lines << line.trimmed();
    return lines;
}

} // namespace

// nullopt tells a missing registry or failed query apart from a registry with no engines, which
// gives an empty list.
std::optional<QVector<Engine>> ReadEngines(Connection *registry)
{
    if (!registry)
        return std::nullopt;
    const auto rows = registry->query(QStringLiteral("SELECT ServerName, ServerID FROM Server"));
    if (!rows)
        return std::nullopt;
    QVector<Engine> engines;
    for (int r = 0; r < rows->size(); ++r)
        engines << Engine{rows->value(r, 0).toString(), rows->value(r, 1).toInt()};
    return engines;
}

// An unknown code returns the defaults with `known` false; every known engine starts from the
// server-name and server-database labels, which the cases below override.
EngineFields FieldsOfEngine(int serverId)
{
    EngineFields fields;
    if (!isServerKind(serverId))
        return fields;
    fields.known = true;
    fields.serverLabelNumber = 410;
    fields.serverLabelEnglish = QStringLiteral("Server name");
    fields.databaseLabelNumber = 412;
    fields.databaseLabelEnglish = QStringLiteral("Database name in server");
    switch (ServerKind(serverId)) {
    case ServerKind::LocalSqlServer:
        fields.serverEnabled = false;
        fields.serverText = QStringLiteral("(Local)");
        fields.localBox = true;
        break;
    case ServerKind::NetworkSqlServer:
        fields.clearServer = true;
        fields.clearDatabase = true;
        break;
    case ServerKind::Oracle:
        fields.clearServer = true;
        fields.clearDatabase = true;
        fields.serverLabelNumber = 414;
        fields.serverLabelEnglish = QStringLiteral("Service name");
        break;
    case ServerKind::MsAccess:
        fields.serverShown = false;
        fields.serverText = QStringLiteral("MS Access");
        // MS Access shows no server label, so its number is 0 and its text empty.
        fields.serverLabelNumber = 0;
        fields.serverLabelEnglish.clear();
        fields.browseShown = true;
        fields.clearDatabase = true;
        fields.databaseLabelNumber = 415;
        fields.databaseLabelEnglish = QStringLiteral("Database files path");
        break;
    }
    return fields;
}

QString FailureText(const QString &failure)
{
    QStringList lines = linesOf(failure);
    for (QString &line : lines)
        line = withoutSources(line);
    return headed(FailedHeading, lines);
}

QString UntestedText(const QString &registryFailure)
{
    // The registry's reason is our own text, with no sources to drop: a folder name may hold a
    // bracket.
    return headed(TranslateMessage(QStringLiteral("The connection was not tested."), 20004),
                  linesOf(registryFailure));
}

TestResult TestConnection(Connection *registry, int serverId, const QString &server,
                          const QString &database)
{
    TestResult result;
    QString failure;
    const auto driver = engineDriver(registry, serverId, &failure);
    // The registry's failure is no failed connection: none was tried.
    if (!driver) {
        result.untested = true;
        result.registryFailure = failure;
        result.text = UntestedText(failure);
        return result;
    }
    // For a code that is no server kind the connection stays null, and FailureText of the empty
    // failure gives only the heading and its newline.
    std::unique_ptr<Connection> connection;
    if (isServerKind(serverId)) {
        const QString text =
            ModShareConnection::ConnectionText(serverId, *driver, database, server);
        connection =
            ModShareConnection::OpenConnectionText(ServerKind(serverId), text, &failure);
    }
    if (!connection) {
        result.text = FailureText(failure);
        return result;
    }
    result.connected = true;
    bool readOnly = false;
    result.validFormat = ModShareConnection::CheckDatabaseFormat(*connection, readOnly);
    // With an invalid format the first line "Connection OK !" stays in English, and the translated
    // format message follows after a blank line.
    result.text = result.validFormat
        ? TranslateMessage(QStringLiteral("Connection OK !"), 420)
        : QStringLiteral("Connection OK !\n\n")
            + TranslateMessage(QStringLiteral("Invalid Tavrel database format"), 365);
    connection->close();
    return result;
}

LocalDatabases ListLocalDatabases(Connection *registry)
{
    LocalDatabases found;
    // The local server's list is read from its master database: one SYSDATABASES row per database,
    // kept when FILENAME ends in ".LV7" in any letter case, e.g. "C:\DATA\PLANT.lv7".
    const int local = int(ServerKind::LocalSqlServer);
    const auto driver = engineDriver(registry, local, &found.failure);
    if (!driver)
        return found;
    const QString text = ModShareConnection::ConnectionText(local, *driver,
                                                            QStringLiteral("master"), {});
    auto server = ModShareConnection::OpenConnectionText(ServerKind::LocalSqlServer, text,
                                                         &found.failure);
    if (!server)
        return found;
    const auto rows = server->query(QStringLiteral("SELECT FILENAME,NAME FROM SYSDATABASES"));
    // A failed query leaves `names` empty with the reason in `failure`; a failed open returned
    // above with nothing to close.
    if (!rows) {
        found.failure = server->lastError();
    } else {
        for (int r = 0; r < rows->size(); ++r) {
            const QString file = rows->value(r, 0).toString().trimmed();
            if (file.toUpper().endsWith(MeasurementFileSuffix))
                found.names << rows->value(r, 1).toString();
        }
    }
    server->close();
    return found;
}

Registrations::RegistrationEntry AcceptedEntry(int serverId, const QString &server,
                                               const QString &database,
                                               const QString &displayName)
{
    Registrations::RegistrationEntry entry;
    entry.serverId = serverId;
    entry.service = server.trimmed();
    entry.name = database.trimmed();
    // A blank display name falls back to the trimmed database name.
    entry.displayName = displayName.trimmed().isEmpty() ? entry.name : displayName.trimmed();
    if (serverId == int(ServerKind::MsAccess)) {
        // Paths picked on this system separate their folders with "/".
        QString path = entry.displayName;
        // Every "/" becomes "\" before GetFileTitle takes the display name from the path, e.g.
        // "C:/Data/Plant.mdb" becomes "C:\Data\Plant.mdb".
        path.replace(QLatin1Char('/'), QLatin1Char('\\'));
        entry.displayName = modGeneral::GetFileTitle(path);
    }
    return entry;
}

} // namespace AddConnection
