/*
 * Collects the distinct machine names from the Machine table in query order; a failed query gives
 * an empty list rather than an error.
 */
#include "trends/machine_names.h"

#include "platform/sql/connection.h"

namespace Trends {

QStringList MachineNames(Connection &connection)
{
    QStringList names;
    if (const std::optional<ResultSet> rows = connection.query(QStringLiteral("SELECT DISTINCT Name FROM Machine")))
        for (int r = 0; r < rows->size(); ++r)
            names.append(rows->value(r, 0).toString());
    return names;
}

} // namespace Trends
