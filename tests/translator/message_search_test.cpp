/*
 * Tests MessageSearch::findNext on in-memory columns, without a database. Each search starts after
 * the current row, walks down the column and wraps to the top. The result gives the row found and
 * the span to select. When nothing matches, the row is 0 with selectStart -1, or -1 when the
 * column is empty.
 */
#include "support/qstring_printer.h"
#include "translator/message_search.h"

#include <gtest/gtest.h>

namespace {

// A column of cells: an invalid QVariant is Null.
struct Column {
    QVariantList cells;
    MessageSearch::Found find(int current, int column, const QString &typed) const
    {
        // cells.value returns an invalid QVariant past the end, which stands in for a Null cell.
        return MessageSearch::findNext(int(cells.size()), current, column, typed,
                                       [this](int row) { return cells.value(row); });
    }
};

} // namespace

TEST(MessageSearchTest, TextColumnsMatchWithoutRegardToCaseAndLiterally)
{
    // Each case searches column 1 starting from its current row.
    const Column texts{{QStringLiteral("first abc"), QVariant(), QStringLiteral("xAbCy"),
                        QStringLiteral("It's 100% done"), QStringLiteral("a_b*c"),
                        QStringLiteral("  padded abc")}};
    struct Case {
        const char *name;
        int current;
        QString typed;
        int row, start, length;
    } cases[] = {
        {"next row, any case", 0, QStringLiteral("abc"), 2, 1, 3},
        {"blanks around the text cut", 2, QStringLiteral("  ABC "), 5, 7, 3},
        {"after the last match wraps to the first row", 5, QStringLiteral("abc"), 0, 6, 3},
        {"a match in the first row only through the wrap", 0, QStringLiteral("first"), 0, 0, 5},
        {"apostrophe is text", 0, QStringLiteral("it's"), 3, 0, 4},
        {"percent is no wildcard", 0, QStringLiteral("100%"), 3, 5, 4},
        {"percent alone", 3, QStringLiteral("%"), 0, -1, 0},
        {"underscore is no wildcard", 0, QStringLiteral("a_b"), 4, 0, 3},
        {"star is no wildcard", 0, QStringLiteral("b*c"), 4, 2, 3},
        {"star finds no other text", 4, QStringLiteral("f*abc"), 0, -1, 0},
        {"quotes and semicolons", 0, QStringLiteral("'; DROP TABLE Translate; --"), 0, -1, 0},
        {"empty text skips Null cells", 0, QString(), 2, 0, 0},
    };
    // For example, "  ABC " from row 2 is trimmed to "abc" and found in row 5, "  padded abc", at
    // offset 7 with length 3.
    for (const Case &c : cases) {
        const MessageSearch::Found found = texts.find(c.current, 1, c.typed);
        EXPECT_EQ(found.row, c.row) << c.name;
        EXPECT_EQ(found.selectStart, c.start) << c.name;
        // Whenever nothing is selected (start -1), the length must be 0.
        EXPECT_EQ(found.selectLength, c.start < 0 ? 0 : c.length) << c.name;
    }
}

TEST(MessageSearchTest, NumberColumnMatchesTheLeadingNumber)
{
    const Column numbers{{1, 2, 3, 12, 20, 120}};
    // "12" matches only the number 12, not 120 at row 5.
    EXPECT_EQ(numbers.find(0, 0, QStringLiteral("12")).row, 3);
    // Searching again finds no further row: the wrap goes to the first row, nothing selected.
    const MessageSearch::Found again = numbers.find(3, 0, QStringLiteral("12"));
    EXPECT_EQ(again.row, 0);
    EXPECT_EQ(again.selectStart, -1);
    EXPECT_EQ(numbers.find(0, 0, QStringLiteral("12abc")).row, 3);
    // The leading number of " 11.6", after its blanks, rounds to 12.
    EXPECT_EQ(numbers.find(0, 0, QStringLiteral(" 11.6")).row, 3);
    EXPECT_EQ(numbers.find(1, 0, QStringLiteral("'")).row, 0) << "no number is 0, which no row has";
    EXPECT_EQ(numbers.find(4, 0, QString()).row, 0);
    // A number too large for any row matches nothing and falls back to row 0.
    EXPECT_EQ(numbers.find(0, 0, QStringLiteral("99999999999999")).row, 0);
    // An empty column yields row -1.
    EXPECT_EQ(Column{}.find(0, 0, QStringLiteral("1")).row, -1);
}
