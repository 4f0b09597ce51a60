// Creating a new, empty measurement database on the engine chosen in the create-database wizard
// and registering it in the connection registry Tavrel.dat: the SQL Server and MS Access
// routines, and the clean-up of an Oracle build that stopped after its user was made.
#pragma once

#include <QString>
#include <optional>

class ResultLog;

namespace CreateDatabase {

// The wizard's fields as the routines read them, as typed.
struct WizardFields {
    int engineCode = 0;      // the Server.ServerID of the chosen engine
    QString server;          // server name, Oracle service, or "MS Access"
    QString adminUser;
    QString adminPassword;   // never logged or shown
    QString databaseName;    // database name, Oracle user, or file name
    QString path;            // folder of the database files
    QString alias;           // display name of the registration
};

// The driver the registry Tavrel.dat names for an engine; nullopt when the registry cannot be
// read or names none.
std::optional<QString> registryDriver(int engineCode);

// The file of a new MS Access kind database: the folder (a separator added when it ends in
// none), the name as typed, and ".lv3" unless the trimmed name ends in it in any letter case.
// The result is a native path.
QString accessFilePath(const QString &folder, const QString &name);

// Makes the one-level folder of the database files. True when it exists afterwards; False when
// it cannot be made (its parent is missing, or the name is not a folder's).
[[nodiscard]] bool makeDataFolder(const QString &folder);

// Whether a database is registered under `displayName` already, compared as the registry's
// unique names compare: without regard to letter case. nullopt, with *error saying why, when
// the registry cannot be read.
[[nodiscard]] std::optional<bool> isDisplayNameRegistered(const QString &displayName, QString *error);

// Adds the Register row of a new database (display name and server as typed). False, with
// *error saying why, when the registry cannot be opened or refuses the row (a display name
// registered already without regard to letter case among them).
[[nodiscard]] bool registerDatabase(int engineCode, const QString &displayName, const QString &name,
                      const QString &service, QString *error);

// Creates the database on a local (isRemote False) or named SQL Server and registers it, with
// the messages and result lines of the wizard. When the build fails, the database is dropped
// only when this run created it; one that existed before is never touched. True when the
// database was created and registered.
[[nodiscard]] bool CreateSqlServerDatabase(const WizardFields &fields, bool isRemote, ResultLog &log);

// Creates the ".lv3" file in the data folder and registers it, with the wizard's messages and
// result lines. An existing file is refused untouched; a failed build leaves no file. True when
// the file was created and registered.
[[nodiscard]] bool CreateMsAccessDatabase(const WizardFields &fields, ResultLog &log);

// Drops the Oracle user of a build that failed after the user was made, with everything it
// owns. A user name that is not a plain identifier is not sent. Shows nothing.
void DropOracleUser(const WizardFields &fields);

} // namespace CreateDatabase
