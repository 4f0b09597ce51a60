/*
 * Shares a view's spare width among the shown columns in proportion to their wanted widths.
 */
#include "platform/views/column_fit.h"

#include <numeric>

namespace ColumnFit {

QList<int> widths(const QList<int> &wanted, int available)
{
    QList<int> result = wanted;
    const qint64 total = std::accumulate(wanted.cbegin(), wanted.cend(), qint64(0));
    if (total <= 0 || available <= total)
        return result;
    const qint64 spare = available - total;
    qint64 given = 0;
    int last = -1;
    for (int i = 0; i < wanted.size(); ++i) {
        if (wanted[i] <= 0)
            continue;
        // Integer shares round down: wanted {1,1,1} in 5 leaves spare 2 and shares of 0 each, so
        // the last column takes the 2, giving {1,1,3}.
        const qint64 share = spare * wanted[i] / total;
        result[i] += int(share);
        given += share;
        last = i;
    }
    // What the rounding left goes to the last shown column.
    result[last] += int(spare - given);
    return result;
}

} // namespace ColumnFit
