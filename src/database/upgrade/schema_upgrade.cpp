#include "database/upgrade/schema_upgrade.h"

#include "database/upgrade/schema_upgrade_sqlite.h"
#include "database/upgrade/schema_upgrade_steps.h"

#include <tuple>

namespace ModShareConnection {

namespace {

// Each step in a transaction of its own; a failing statement is passed over and the rest of the
// step still goes and is committed. A refused commit is rolled back, so that the caller's
// connection is never left inside a transaction.
void runSteps(Connection &connection, const QVector<SchemaUpgrade::Step> &steps)
{
    for (const SchemaUpgrade::Step &step : steps) {
        Transaction transaction(connection);
        // A step's statements fail where the database has the change already: each is tried,
        // and what went through is kept.
        for (const SchemaUpgrade::Statement &statement : step) {
            if (statement.direct)
                std::ignore = connection.execDirect(statement.sql);
            else
                std::ignore = connection.exec(statement.sql);
        }
        // A refused commit leaves the step undone; the next opening replays it.
        std::ignore = transaction.commit();
    }
}

} // namespace

void UpgradeSchemaSqlServer(Connection &connection)
{
    runSteps(connection, SchemaUpgrade::sqlServerSteps());
}

void UpgradeSchemaOracle(Connection &connection)
{
    runSteps(connection, SchemaUpgrade::oracleSteps());
}

void UpgradeSchemaAccess(const QString &databasePath)
{
    // Replayed at every opening: a file it cannot change now (read-only, locked) still opens,
    // and a statement that needs what it lacks fails with its own reason.
    std::ignore = SchemaUpgrade::upgradeSqliteFile(databasePath);
}

void RepairPointFlagKey(Connection &connection, ServerKind kind)
{
    QString test;
    QString update;
    switch (kind) {
    case ServerKind::MsAccess:
        // The upgrade widened tables over a connection of its own; every SQLite connection
        // brings its schema up to date before it reads rows, so "SELECT *" sees the new columns.
        test = QStringLiteral("SELECT * FROM Point WHERE FlagKey Is Null");
        update = QStringLiteral("UPDATE Point SET FlagKey ='0' WHERE FlagKey Is Null");
        break;
    case ServerKind::LocalSqlServer:
    case ServerKind::NetworkSqlServer:
    case ServerKind::Oracle:
        test = QStringLiteral("SELECT * FROM Point WHERE FlagKey = ' '");
        update = QStringLiteral("UPDATE Point SET FlagKey ='0' WHERE FlagKey = ' '");
        break;
    default:
        return;
    }
    const std::optional<ResultSet> points = connection.query(test);
    // Run at every opening, as the upgrade is: a refused repair is tried again at the next.
    if (points && !points->isEmpty())
        std::ignore = connection.exec(update);
}

} // namespace ModShareConnection
