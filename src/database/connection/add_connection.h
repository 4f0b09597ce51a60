// What the add-connection dialog decides without its widgets: the engines it offers, the fields
// each engine shows, the connection test with its result text, the measurement databases of the
// local SQL Server and the registration that OK gives.
#pragma once

#include "database/connection/registry_edits.h"
#include "platform/sql/connection.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace AddConnection {

// An engine of the registry's Server table: its name and ServerID.
struct Engine {
    QString name;
    int serverId = 0;
};

// Every engine of the registry, in the registry's order; nothing when there is no registry or it
// could not be read (the registry's last error says why).
[[nodiscard]] std::optional<QVector<Engine>> ReadEngines(Connection *registry);

// How the dialog's fields look for an engine.
struct EngineFields {
    bool known = false;            // false: the engine changes nothing
    bool serverShown = true;       // the server field and its label
    bool serverEnabled = true;
    bool clearServer = false;
    QString serverText;            // set when not empty
    int serverLabelNumber = 0;     // 0 keeps the label as it is
    QString serverLabelEnglish;
    bool browseShown = false;
    bool localBox = false;         // the local databases' box stands in for the database field
    bool clearDatabase = false;
    int databaseLabelNumber = 0;
    QString databaseLabelEnglish;
};
EngineFields FieldsOfEngine(int serverId);

// The text of the result panel after a test.
struct [[nodiscard]] TestResult {
    bool connected = false;
    bool validFormat = false;
    // No connection was tried: the registry did not give the engine's driver (another program
    // held it locked, say). `text` says so, and `registryFailure` is the registry's reason.
    bool untested = false;
    QString registryFailure;
    QString text;
};

// Opens the engine's connection from the fields as typed (for the local server `database` is
// the text of the local databases' box) and checks the database's format, write test included.
// Nothing is stored in the registry.
TestResult TestConnection(Connection *registry, int serverId, const QString &server,
                          const QString &database);

// "Connection failed :" with each line of a driver's failure text below it, indented by four
// blanks, every line without the bracketed names of its sources.
QString FailureText(const QString &failure);
// "The connection was not tested." with the registry's reason below it, laid out the same way.
QString UntestedText(const QString &registryFailure);

// The databases of the local SQL Server whose file ends in ".LV7", listed through the
// program's own login; `failure` is empty when the server answered.
struct LocalDatabases {
    QStringList names;
    QString failure;
};
LocalDatabases ListLocalDatabases(Connection *registry);

// The registration OK gives from the fields: trimmed server and database; the display name,
// or the database name when it is blank; for MS Access files cut down to the file title.
Registrations::RegistrationEntry AcceptedEntry(int serverId, const QString &server,
                                               const QString &database,
                                               const QString &displayName);

} // namespace AddConnection
