// Deletes one row of a chain of tables, each linked to the one above by a parent column, with
// every row below it: one statement per table whatever the number of rows, the lowest level
// first, so the order holds on engines that cascade deletes and on those that do not.
#pragma once

#include <QStringList>

#include <cstdint>
#include <span>

class Connection;

namespace NestedDelete {

// One level of the chain: its table and key, the column that links it to the level above, and
// the tables whose rows refer to its rows by the key and go with them.
struct Level {
    const char *table;
    const char *key;
    const char *parentColumn;   // null for the top level
    QStringList referring;
};

// Deletes the row of `levels[top]` whose key is `id` with the rows below it, each level's
// referring rows before its own rows; every statement binds the one id. Runs inside the
// caller's transaction: false at the first failed statement, which the caller rolls back.
// `deleted` tells whether the row itself was there.
[[nodiscard]] bool DeleteRowAndBelow(Connection &connection, std::span<const Level> levels, int top,
                       std::int32_t id, bool &deleted);

} // namespace NestedDelete
