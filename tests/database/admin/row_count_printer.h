// Lets test failures show a deletion's row count as its number, or "not known".
#pragma once

#include "database/admin/maintenance_deletes.h"

#include <ostream>

namespace modMaintenance {

inline void PrintTo(const RowCount &count, std::ostream *os)
{
    if (count.known())
        *os << count.rows();
    else
        *os << "not known (" << count.rows() << " counted)";
}

} // namespace modMaintenance
