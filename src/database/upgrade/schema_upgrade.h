// The schema upgrade replayed on every open of a measurement database, and the repair of the
// point kind that follows it.
#pragma once

#include "platform/sql/connection.h"

#include <QString>

namespace ModShareConnection {

// Brings a SQL Server measurement database up to the current schema over its open connection.
// The connection stays open and stays the caller's. Every failure is passed over.
void UpgradeSchemaSqlServer(Connection &connection);

// The same for the Oracle schema of a measurement database.
void UpgradeSchemaOracle(Connection &connection);

// The same for an MS Access measurement database: the file is opened a second time by its path
// and what it lacks is laid in one transaction, so a failure leaves it as it was.
void UpgradeSchemaAccess(const QString &databasePath);

// Gives every point without a kind in Point.FlagKey the vibration kind "0". Runs right after the
// upgrade, on the connection the caller holds; a kind outside the four engines sends nothing.
// Every failure is passed over.
void RepairPointFlagKey(Connection &connection, ServerKind kind);

} // namespace ModShareConnection
