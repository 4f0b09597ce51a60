// Files and state that the tests of the connection registry and of opening databases share.
#pragma once

#include "platform/sql/connection.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace ConnectionFixtures {

// Creates Tavrel.dat in the test's program folder and opens it as SettingsDatabase.
void createAndOpenRegistry();

// A new, empty measurement database at `path` made by the program's builder, without the tables
// named in `without`.
void makeMeasurementFile(const QString &path, const QStringList &without = {});

// Where the demo registration of a new registry points.
QString demoPath();

// An SQLite connection to a file, failing the test when it cannot be opened.
std::unique_ptr<Connection> openFile(const QString &path);

// Adds a registration to the open registry and answers its RegisterID. `service` null stores
// Null.
int addRegistration(const QString &displayName, int serverId, const QString &name,
                    const QString &service);

// Stores the active registration in "Database" "LvxDatabaseID".
void setActiveRegistration(const QString &value);

} // namespace ConnectionFixtures
