/*
 * Shares a list's width among four columns, and lets a long file name borrow the width left unused
 * and what the version columns can spare.
 */
#include "checker/list_columns.h"

#include <algorithm>

namespace CheckerListColumns {

Widths widths(int listWidth, int nameNeeds, const std::array<int, 2> &versionNeeds)
{
    // Worked case: a width of 400 gives 100, 100, 100 and 80, leaving 20 unused. A name needing
    // 150 takes that 20. It then takes 10 from a needed-version column that needs 90 and 20 from a
    // found-version column that needs 60, and ends at exactly 150.
    Widths result{listWidth / 4, listWidth / 4, listWidth / 4, listWidth / 5};
    int missing = nameNeeds - result[0];
    if (missing <= 0)
        return result;
    const int unused = std::max(0, listWidth - (result[0] + result[1] + result[2] + result[3]));
    int taken = std::min(missing, unused);
    missing -= taken;
    for (int version = 0; version < 2 && missing > 0; ++version) {
        int &width = result[size_t(version) + 1];
        const int spare = std::max(0, width - versionNeeds[size_t(version)]);
        const int given = std::min(missing, spare);
        width -= given;
        taken += given;
        missing -= given;
    }
    result[0] += taken;
    return result;
}

} // namespace CheckerListColumns
