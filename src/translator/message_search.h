// The search of the translators' editor: finds a text in one column of the messages held in
// memory, row after row from the current one, with a wrap to the first row. The typed text is
// compared as it stands: it never becomes part of a statement, and no character of it is a
// wildcard.
#pragma once

#include <QString>
#include <QVariant>
#include <functional>

namespace MessageSearch {

struct Found {
    // The row that becomes current: the first match after the current row, or the first row
    // when there is none (the wrap); -1 without rows.
    int row = -1;
    // Where the typed text stands in that row's cell (0-based), -1 when it does not.
    int selectStart = -1;
    int selectLength = 0;
};

// Column 0 holds message numbers: it matches the leading number of the typed text (0 when it
// starts with none), rounded to a whole number. Other columns match a cell that holds the typed
// text, blanks cut from its ends, in any mix of upper and lower case; an empty cell (Null)
// never matches.
Found findNext(int rowCount, int currentRow, int column, const QString &typed,
               const std::function<QVariant(int row)> &cell);

} // namespace MessageSearch
