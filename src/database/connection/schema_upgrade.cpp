#include "database/connection/schema_upgrade.h"

#include "database/connection/schema_upgrade_sqlite.h"
#include "database/connection/schema_upgrade_steps.h"

namespace ModShareConnection {

namespace {

// Each step in a transaction of its own; a failing statement is passed over and the rest of the
// step still goes and is committed. A refused commit is rolled back, so that the caller's
// connection is never left inside a transaction.
void runSteps(Connection &connection, const QVector<SchemaUpgrade::Step> &steps)
{
    for (const SchemaUpgrade::Step &step : steps) {
        connection.beginTransaction();
        for (const SchemaUpgrade::Statement &statement : step) {
            if (statement.direct)
                connection.execDirect(statement.sql);
            else
                connection.exec(statement.sql);
        }
        if (!connection.commit())
            connection.rollback();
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
    SchemaUpgrade::upgradeSqliteFile(databasePath);
}

void RepairPointFlagKey(Connection &connection, ServerKind kind)
{
    QString test;
    QString update;
    switch (kind) {
    case ServerKind::MsAccess:
        // The upgrade changed the file over a connection of its own; this one learns of the new
        // schema only when its next statement runs. Qt's SQLite driver sizes a row by the
        // column count from before that moment, so a "SELECT *" of a widened table would
        // overrun it: a statement of fixed width goes first and brings the schema up to date.
        connection.query(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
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
    if (points && !points->isEmpty())
        connection.exec(update);
}

} // namespace ModShareConnection
