/*
 * Helpers that set up the settings registry and the measurement database files that the connection
 * tests open. createAndOpenRegistry creates the registry file and keeps its open connection in the
 * shared globals. addRegistration writes rows into that connection, so it must run after
 * createAndOpenRegistry. makeMeasurementFile builds a SQLite file with the ten keyed tables and
 * GraphDatabase, leaving out any table it is told to. openFile reopens such a file, and
 * setActiveRegistration stores which registration the program treats as active.
 */
#include "connection_fixtures.h"

#include "database/connection/registry_file.h"
#include "platform/settings.h"
#include "platform/sql_connection.h"
#include "shell/globals.h"
#include "support/test_environment.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace ConnectionFixtures {

namespace {

// Pairs a table with its integer key column; makeMeasurementFile creates one table for each entry.
struct KeyTable {
    const char *table;
    const char *key;
};

// The same ten table and key pairs, in the same order, that the format test expects
// CheckDatabaseFormat to probe.
const KeyTable kTables[] = {
    {"Plant", "PlantID"},     {"Machine", "MachineID"}, {"Point", "PointID"},
    {"Direction", "DirectionID"}, {"Data", "DataID"}, {"Route", "RRID"},
    {"RPlant", "RFID"},       {"RMachine", "RMID"},     {"RPoint", "RPID"},
    {"RDirection", "RDID"},
};

} // namespace

void createAndOpenRegistry()
{
    QString error;
    // ASSERT_TRUE inside a void helper returns from the helper only; the calling test records the
    // failure but goes on running.
    ASSERT_TRUE(modCreateDatabaseDAO::CreateRegistryFile(&error)) << error.toStdString();
    // Every later addRegistration call writes through this stored connection.
    globals().SettingsDatabase = RegistryFile::open(&error);
    ASSERT_TRUE(globals().SettingsDatabase) << error.toStdString();
}

void makeMeasurementFile(const QString &path, const QStringList &without)
{
    // The folder may not exist yet, as with "/Data/" under the program folder, so it is made
    // before SQLite creates the file.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString error;
    auto db = SqlConnection::openSqlite(path, &error, true);
    ASSERT_TRUE(db) << error.toStdString();
    for (const KeyTable &t : kTables) {
        // A name in without skips its table. For example, without {"Route"} leaves nine keyed
        // tables, which is enough to make the format check fail.
        if (without.contains(QString::fromLatin1(t.table)))
            continue;
        ASSERT_TRUE(db->execDirect(QStringLiteral("CREATE TABLE %1 (%2 INTEGER PRIMARY KEY "
                                                  "AUTOINCREMENT, Name VARCHAR(50))")
                                       .arg(QString::fromLatin1(t.table),
                                            QString::fromLatin1(t.key))));
    }
    // GraphDatabase is the table the format check writes to, and it can be left out in the same
    // way.
    if (!without.contains(QStringLiteral("GraphDatabase"))) {
        ASSERT_TRUE(db->execDirect(QStringLiteral(
            "CREATE TABLE GraphDatabase (GGID INTEGER PRIMARY KEY AUTOINCREMENT, "
            "GGName VARCHAR(50) DEFAULT ' ', GGSpLong INTEGER DEFAULT 0)")));
    }
}

QString demoPath()
{
    return QDir(TestEnvironment::programFolder()).filePath(QStringLiteral("Data/TDemo.lv3"));
}

std::unique_ptr<Connection> openFile(const QString &path)
{
    QString error;
    // Opened with false as the last argument, unlike makeMeasurementFile. EXPECT is used instead
    // of ASSERT because gtest's ASSERT cannot return a value, and this way a failed open still
    // hands the null pointer back to the caller.
    auto db = SqlConnection::openSqlite(path, &error, false);
    EXPECT_TRUE(db) << error.toStdString();
    return db;
}

int addRegistration(const QString &displayName, int serverId, const QString &name,
                    const QString &service)
{
    Connection &registry = *globals().SettingsDatabase;
    // A null service is bound as a null QVariant, so the Service column gets SQL NULL and not an
    // empty string.
    EXPECT_TRUE(registry.exec(QStringLiteral("INSERT INTO Register (LumavexName, ServerID, Name, "
                                             "Service) VALUES (?, ?, ?, ?)"),
                              {displayName, serverId, name,
                               service.isNull() ? QVariant() : QVariant(service)}))
        << registry.lastError().toStdString();
    // The id of the new row, which the tests pass to ChangeActiveDatabase.
    return registry.lastInsertId().toInt();
}

void setActiveRegistration(const QString &value)
{
    Settings::SaveSetting(QStringLiteral("Tavrel"), QStringLiteral("Database"),
                          QStringLiteral("LvxDatabaseId"), value);
}

} // namespace ConnectionFixtures
