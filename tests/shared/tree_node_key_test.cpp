/*
 * Checks the tree node key helpers: parsing a key into a letter and a signed 32-bit id, building a
 * key back from them, picking a point's letter from its flag key, and mapping a letter and an
 * alarm level to a picture number. Each test walks a table of cases and streams the failing input
 * into the assertion message.
 */
#include "shared/tree_node_key.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>

using namespace modDatabase;

TEST(TreeNodeKey, ReadsOnlyALetterAndA32BitId)
{
    // A row with valid false must parse to no value; letter and id are compared only for valid
    // rows.
    struct Case {
        const char *key;
        bool valid;
        char letter;
        std::int32_t id;
    };
    // "R" is valid only with no digits, leading zeros are accepted ("M0012" gives 12), and
    // 2147483647 is the largest id; a sign, any space, a lowercase or unknown letter and trailing
    // text are all rejected.
    const Case cases[] = {
        {"R", true, 'R', 0},
        {"I7", true, 'I', 7},
        {"M0012", true, 'M', 12},
        {"D2147483647", true, 'D', 2147483647},
        {"S1", true, 'S', 1},   {"H2", true, 'H', 2},   {"T3", true, 'T', 3},   {"Z4", true, 'Z', 4},
        {"D2147483648", false, 0, 0},   // past 32 bits
        {"M99999999999", false, 0, 0},
        {"I", false, 0, 0},
        {"", false, 0, 0},
        {"R1", false, 0, 0},
        {"X1", false, 0, 0},
        {"i1", false, 0, 0},
        {"I-1", false, 0, 0},
        {"I+1", false, 0, 0},
        {"I 1", false, 0, 0},
        {"I1 ", false, 0, 0},
        {"M1 OR 1=1", false, 0, 0},
        {"D1;DROP TABLE Plant", false, 0, 0},
    };
    for (const Case &c : cases) {
        const auto parsed = ParseTreeNodeKey(QString::fromLatin1(c.key));
        // ASSERT ends the test on a mismatch, so parsed is never dereferenced when it holds no
        // value.
        ASSERT_EQ(parsed.has_value(), c.valid) << c.key;
        if (c.valid) {
            EXPECT_EQ(parsed->letter, QLatin1Char(c.letter)) << c.key;
            EXPECT_EQ(parsed->id, c.id) << c.key;
        }
    }
    // The id is written without padding.
    EXPECT_EQ(MakeTreeNodeKey('M', 42), "M42");
}

TEST(TreeNodeKey, PointLetterFollowsTheTrimmedFlagKey)
{
    // The flag key is trimmed (" 1 " gives H), and "01" gives S, so it is matched as text, not
    // read as a number; null, empty, blank, "0" and unknown keys all give S.
    const QPair<QString, char> cases[] = {
        {"0", 'S'}, {"", 'S'},  {" ", 'S'},    {QString(), 'S'}, {"1", 'H'}, {" 1 ", 'H'},
        {"2", 'T'}, {"3", 'Z'}, {"4", 'S'},    {"01", 'S'},
    };
    for (const auto &[flagKey, letter] : cases)
        EXPECT_EQ(PointKeyLetter(flagKey), QLatin1Char(letter)) << flagKey.toStdString();
}

TEST(TreeNodeKey, PicturesByKindAndAlarmLevel)
{
    // Each row lists the pictures for alarm levels 0 to 3; T and Z use the same picture at levels
    // 0 and 1.
    const QPair<char, std::array<int, 4>> table[] = {
        {'I', {3, 43, 42, 41}},  {'M', {4, 46, 45, 44}},  {'S', {5, 49, 48, 47}},
        {'H', {53, 56, 55, 54}}, {'T', {65, 65, 63, 64}}, {'Z', {70, 70, 68, 69}},
        {'D', {6, 52, 51, 50}},
    };
    for (const auto &[letter, images] : table)
        for (int level = 0; level < 4; ++level)
            EXPECT_EQ(TreeImage(QLatin1Char(letter), level), images[level])
                << letter << " level " << level;
    // A letter with no pictures and a level outside 0 to 3 give no picture.
    EXPECT_FALSE(TreeImage('R', 0));
    EXPECT_FALSE(TreeImage('I', 4));
    EXPECT_FALSE(TreeImage('I', -1));
}
