/*
 * Asks `cell` for one row at a time, first to test each row after the current one, then once more
 * for the found row to place the selection.
 */
#include "translator/message_search.h"

#include "platform/vb/vb_numbers.h"
#include "platform/vb/vb_strings.h"

#include <cmath>
#include <limits>

namespace MessageSearch {

namespace {

QString trimmedUpper(const QString &text)
{
    return VB::trim(text).toUpper();
}

// The typed message number, held inside the range of the column's numbers.
qint64 typedNumber(const QString &text)
{
    // Text with no leading number gives 0, and an infinite or NaN result also gives 0. A typed
    // "99999999999" is held at 2147483647, so the cast cannot overflow.
    const double value = VB::roundHalfEven(VB::val(text));
    if (!std::isfinite(value))
        return 0;
    return static_cast<qint64>(std::clamp(value, double(std::numeric_limits<qint32>::min()),
                                          double(std::numeric_limits<qint32>::max())));
}

} // namespace

Found findNext(int rowCount, int currentRow, int column, const QString &typed,
               const std::function<QVariant(int row)> &cell)
{
    Found found;
    if (rowCount <= 0)
        return found;
    const QString wanted = trimmedUpper(typed);
    const qint64 number = typedNumber(wanted);
    const auto matches = [&](int row) {
        const QVariant value = cell(row);
        if (value.isNull())
            return false;
        if (column == 0) {
            bool ok = false;
            const qint64 cellNumber = value.toLongLong(&ok);
            return ok && cellNumber == number;
        }
        return value.toString().toUpper().contains(wanted);
    };
    found.row = 0;
    // The scan starts at currentRow+1, which is row 0 when there is no current row (-1), and stops
    // at the last row. With no match, found.row stays 0, which is the wrap.
    for (int row = std::max(currentRow + 1, 0); row < rowCount; ++row) {
        if (matches(row)) {
            found.row = row;
            break;
        }
    }
    // The selection is placed in the trimmed, upper-cased cell. An empty typed text gives start 0
    // and length 0.
    const QString text = trimmedUpper(cell(found.row).toString());
    const qsizetype at = text.indexOf(wanted);
    if (at >= 0) {
        found.selectStart = int(at);
        found.selectLength = int(wanted.size());
    }
    return found;
}

} // namespace MessageSearch
