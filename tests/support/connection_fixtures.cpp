/*
 * Sets up the registry and the measurement databases that the connection tests use.
 * createAndOpenRegistry stores the open registry in globals().SettingsDatabase, and
 * addRegistration writes to it, so the registry must be created before any registration is added.
 */
#include "support/connection_fixtures.h"

#include "database/connection/registry_file.h"
#include "database/schema/create_database_dao.h"
#include "platform/system/settings.h"
#include "platform/sql/sql_connection.h"
#include "shared/globals.h"
#include "support/test_environment.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace ConnectionFixtures {

void createAndOpenRegistry()
{
    QString error;
    // A failing ASSERT here returns only from this function, so the calling test goes on unless it
    // checks for a fatal failure.
    ASSERT_TRUE(modCreateDatabaseDAO::CreateRegistryFile(&error)) << error.toStdString();
    globals().SettingsDatabase = RegistryFile::open(&error);
    ASSERT_TRUE(globals().SettingsDatabase) << error.toStdString();
}

void makeMeasurementFile(const QString &path, const QStringList &without)
{
    // Parent folders are made first, so the path may lie in a folder that does not exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_TRUE(modCreateDatabaseDAO::CreateMsAccessSchema(path));
    if (without.isEmpty())
        return;
    auto db = openFile(path);
    ASSERT_TRUE(db);
    // The tables hold no rows, so the links of the dropped ones stand in nobody's way.
    ASSERT_TRUE(db->execDirect(QStringLiteral("PRAGMA foreign_keys = OFF")));
    for (const QString &table : without)
        ASSERT_TRUE(db->execDirect(QStringLiteral("DROP TABLE ") + table)) << table.toStdString();
}

QString demoPath()
{
    // Built from the test's program folder, so it follows wherever TestEnvironment puts that
    // folder.
    return QDir(TestEnvironment::programFolder()).filePath(QStringLiteral("Data/TDemo.lv3"));
}

std::unique_ptr<Connection> openFile(const QString &path)
{
    QString error;
    auto db = SqlConnection::openSqlite(path, &error, false);
    // EXPECT rather than ASSERT, because the function returns a value; callers must still check
    // the pointer they get.
    EXPECT_TRUE(db) << error.toStdString();
    return db;
}

int addRegistration(const QString &displayName, int serverId, const QString &name,
                    const QString &service)
{
    Connection &registry = *globals().SettingsDatabase;
    EXPECT_TRUE(registry.exec(QStringLiteral("INSERT INTO Register (LumavexName, ServerID, Name, "
                                             "Service) VALUES (?, ?, ?, ?)"),
                              {displayName, serverId, name,
                               service.isNull() ? QVariant() : QVariant(service)}))
        << registry.lastError().toStdString();
    // The id is read from the registry connection's last insert, so it must be read straight after
    // this insert.
    return registry.lastInsertId().toInt();
}

void setActiveRegistration(const QString &value)
{
    Settings::SaveSetting(QStringLiteral("Tavrel"), QStringLiteral("Database"),
                          QStringLiteral("LvxDatabaseId"), value);
}

} // namespace ConnectionFixtures
