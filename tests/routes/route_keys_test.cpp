// Route keys and tags are read back strictly: they reach statements as ids.
#include "routes/route_keys.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>

using namespace RouteKeys;

TEST(RouteKeys, TreeKeysAreALetterAndA32BitId)
{
    const struct {
        const char *key;
        bool valid;
        char letter;
        std::int32_t id;
    } cases[] = {
        {"R", true, 'R', 0},          {"F12", true, 'F', 12},
        {"M1", true, 'M', 1},         {"S7", true, 'S', 7},
        {"H7", true, 'H', 7},         {"T7", true, 'T', 7},
        {"Z7", true, 'Z', 7},         {"D2147483647", true, 'D', 2147483647},
        {"D2147483648", false, 0, 0}, {"D99999999999", false, 0, 0},
        {"R5", false, 0, 0},          {"I5", false, 0, 0},
        {"F", false, 0, 0},           {"F-1", false, 0, 0},
        {"F 1", false, 0, 0},         {"F1;DROP", false, 0, 0},
        {"", false, 0, 0},            {"f1", false, 0, 0},
    };
    for (const auto &c : cases) {
        const auto parsed = ParseTreeKey(QString::fromLatin1(c.key));
        ASSERT_EQ(parsed.has_value(), c.valid) << c.key;
        if (!c.valid)
            continue;
        EXPECT_EQ(parsed->letter, QLatin1Char(c.letter)) << c.key;
        EXPECT_EQ(parsed->id, c.id) << c.key;
        if (c.letter != 'R') {
            EXPECT_EQ(MakeTreeKey(parsed->letter, parsed->id), QString::fromLatin1(c.key));
        }
    }
}

TEST(RouteKeys, ListKeysNameARouteOrTheNoFilterRow)
{
    EXPECT_EQ(ParseListKey("R0"), 0);
    EXPECT_EQ(ParseListKey("R42"), 42);
    EXPECT_EQ(ParseListKey(MakeListKey(2147483647)), 2147483647);
    for (const char *bad : {"R", "R-1", "R4294967297", "F4", "R 4", "4"})
        EXPECT_FALSE(ParseListKey(QString::fromLatin1(bad))) << bad;
}

TEST(RouteKeys, ATagHoldsTheIdAndTheExclusionMarkAnywhere)
{
    const struct {
        const char *tag;
        bool valid;
        std::int32_t id;
        bool excluded;
    } cases[] = {
        {"57", true, 57, false},   {"57Ex", true, 57, true},   {"57ExEx", true, 57, true},
        {"Ex57", true, 57, true},  {"5Ex7", true, 57, true},   {"57ex", false, 0, false},
        {"", false, 0, false},     {"Ex", false, 0, false},    {"2147483648", false, 0, false},
        {"-3", false, 0, false},   {"57 ", false, 0, false},
    };
    for (const auto &c : cases) {
        const auto parsed = ParseTag(QString::fromLatin1(c.tag));
        ASSERT_EQ(parsed.has_value(), c.valid) << c.tag;
        if (!c.valid)
            continue;
        EXPECT_EQ(parsed->id, c.id) << c.tag;
        EXPECT_EQ(parsed->excluded, c.excluded) << c.tag;
    }
    EXPECT_EQ(MakeTag(57, false), QStringLiteral("57"));
    EXPECT_EQ(MakeTag(57, true), QStringLiteral("57Ex"));
}

TEST(RouteKeys, RetaggingNeverMarksATagTwice)
{
    EXPECT_EQ(RetaggedText("57", true), QStringLiteral("57Ex"));
    EXPECT_EQ(RetaggedText("57Ex", true), QStringLiteral("57Ex"));
    EXPECT_EQ(RetaggedText("57ExEx", false), QStringLiteral("57"));
    EXPECT_EQ(RetaggedText(RetaggedText("57", true), false), QStringLiteral("57"));
}

TEST(RouteKeys, EachExcludableKindHasTwoPictures)
{
    const struct {
        char letter;
        int included, excluded;
    } kinds[] = {{'D', 6, 33}, {'H', 53, 71}, {'T', 65, 66}, {'Z', 70, 67}};
    for (const auto &k : kinds) {
        const QChar letter = QLatin1Char(k.letter);
        EXPECT_TRUE(IsExcludable(letter));
        EXPECT_EQ(ElementImage(letter, false), k.included);
        EXPECT_EQ(ElementImage(letter, true), k.excluded);
        EXPECT_TRUE(ShowsIncluded(letter, k.included));
        EXPECT_FALSE(ShowsIncluded(letter, k.excluded));
    }
    for (const char other : {'R', 'F', 'M', 'S'}) {
        EXPECT_FALSE(IsExcludable(QLatin1Char(other)));
        EXPECT_FALSE(ElementImage(QLatin1Char(other), false));
    }
}
