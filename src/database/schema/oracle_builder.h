// Creates a new, empty measurement database on an Oracle server: the shared tablespaces, the
// database's own user, its tables, sequences and triggers, and registers it.
#pragma once

#include <QString>
#include <functional>
#include <memory>

class Connection;
class ResultLog;

namespace OracleBuilder {

// What the create-database wizard holds when the build starts, as typed.
struct Fields {
    QString server;          // the Oracle service
    QString adminUser;
    QString adminPassword;
    QString databaseName;    // the user that holds the database
    QString path;            // kept in the settings, used by nothing else
    QString alias;           // the display name of the registration
    int engineCode = 3;      // the engine code of the chosen engine entry
};

// How the build ended.
enum Result : int {
    Created = 0,             // built and registered
    StoppedBeforeUser = 1,   // nothing of the database's own exists
    StoppedAfterUser = 12,   // the caller drops the user with its schema
};

// Opens a connection from an ODBC connection text; on failure nullptr and *error says why
// (never repeating the text, which holds a password).
using Connector =
    std::function<std::unique_ptr<Connection>(const QString &connectionText, QString *error)>;

// The connector of the programs: ODBC through the platform's SQL connection.
Connector odbcConnector();

// Runs the build. Step lines go to log; the closing message is also shown by the prompter.
// Every connection that the build opens is closed when it returns.
[[nodiscard]] int CreateOracleDatabase(const Fields &fields, ResultLog &log,
                                       const Connector &connect);

// The number of an Oracle error text: the whole number between the first "ORA-" and the first
// ":" after it; 0 for an empty text, a text without "ORA-", without such a colon, or with
// anything but digits between the two.
int GetOraErrorNumber(const QString &text);

} // namespace OracleBuilder
