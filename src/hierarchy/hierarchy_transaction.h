// Runs the statements of one hierarchy change as one transaction and reports the first failure.
#pragma once

#include "hierarchy/hierarchy_result.h"
#include "platform/sql/connection.h"

namespace modDatabase {

// Runs body (which answers false on the first failed statement, and sets result.done) inside one
// transaction. On any failure everything is rolled back, result.done is false and result.error
// holds the reason the body gave, else the engine's.
template <typename Body>
HierarchyResult runHierarchyChange(Connection &connection, Body &&body)
{
    HierarchyResult result;
    QString firstError;
    const bool committed = inTransaction(connection, [&] {
        if (body(result))
            return true;
        firstError = connection.lastError();
        return false;
    });
    if (!committed) {
        result.done = false;
        if (result.error.isEmpty())
            result.error = !firstError.isEmpty() ? firstError : connection.lastError();
        if (result.error.isEmpty())
            result.error = QStringLiteral("The database refused the change.");
    }
    return result;
}

} // namespace modDatabase
