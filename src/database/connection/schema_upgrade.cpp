#include "database/connection/schema_upgrade.h"

namespace ModShareConnection {

// Nothing to upgrade yet: every database this version creates already has the current schema.
void UpgradeSchemaSqlServer(Connection &) {}

void UpgradeSchemaOracle(Connection &) {}

void UpgradeSchemaAccess(const QString &) {}

void RepairPointFlagKey(Connection &, ServerKind) {}

} // namespace ModShareConnection
