// What an add, a rename or a cascade delete of a hierarchy item did.
#pragma once

#include <QString>

namespace modDatabase {

struct [[nodiscard]] HierarchyResult {
    // The item's own row was changed (added, renamed, or deleted with everything below it).
    bool done = false;
    // Why the engine refused; empty when nothing failed. After a failure nothing was changed.
    QString error;

    bool failed() const { return !error.isEmpty(); }
    explicit operator bool() const { return done; }
};

} // namespace modDatabase
