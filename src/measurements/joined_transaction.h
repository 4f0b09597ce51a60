// A transaction for a change of several rows that may also be called inside a caller's own
// transaction (a direction delete removing its measurements, say).
#pragma once

#include "platform/connection.h"

namespace modDatabase {

// Runs `body` in a transaction of its own, committed when it returns true and rolled back
// otherwise. When no transaction can be begun because the caller holds one open, the body runs
// inside the caller's, which then commits or rolls back the whole.
template <typename Body>
bool inOwnOrCallersTransaction(Connection &connection, Body &&body)
{
    if (!connection.beginTransaction())
        return body();
    if (!body()) {
        connection.rollback();
        return false;
    }
    if (!connection.commit()) {
        connection.rollback();
        return false;
    }
    return true;
}

} // namespace modDatabase
