// The widths of the checker's list columns as a table: the shares, and a long name that takes
// the room the other columns do not need.
#include "checker/list_columns.h"

#include <gtest/gtest.h>

namespace CheckerListColumnsTest {

TEST(CheckerListColumns, ALongNameTakesTheRoomTheOthersLeave)
{
    struct Case {
        const char *what;
        int list, name;
        std::array<int, 2> versions;
        CheckerListColumns::Widths widths;
    };
    const Case cases[] = {
        {"names that fit keep the shares", 440, 80, {60, 60}, {110, 110, 110, 88}},
        {"the unused width first", 440, 120, {60, 60}, {120, 110, 110, 88}},
        {"then the versions' spare room, needed version first", 440, 150, {60, 60}, {150, 92, 110, 88}},
        {"both versions give", 440, 200, {60, 60}, {200, 60, 92, 88}},
        {"never below what a version needs", 440, 400, {100, 90}, {162, 100, 90, 88}},
        {"no room to give", 440, 300, {110, 110}, {132, 110, 110, 88}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CheckerListColumns::widths(c.list, c.name, c.versions), c.widths) << c.what;
}

} // namespace CheckerListColumnsTest
