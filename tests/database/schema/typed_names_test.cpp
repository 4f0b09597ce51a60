// The checks that keep typed names and folders from changing a statement.
#include "database/schema/typed_names.h"

#include <gtest/gtest.h>

namespace {

// A name and whether isPlainIdentifier must accept it.
struct NameCase {
    const char *name;
    bool valid;
};

class PlainIdentifier : public testing::TestWithParam<NameCase> {};

TEST_P(PlainIdentifier, AcceptsOnlyLettersDigitsAndUnderscores)
{
    EXPECT_EQ(TypedNames::isPlainIdentifier(QString::fromUtf8(GetParam().name)), GetParam().valid)
        << GetParam().name;
}

// A name must begin with an ASCII letter. A leading digit or underscore, spaces, quotes, brackets,
// semicolons, dashes, dots, line breaks and non-ASCII letters such as Ö are all refused.
INSTANTIATE_TEST_SUITE_P(
    Names, PlainIdentifier,
    testing::Values(NameCase{"Plant2024", true}, NameCase{"a", true}, NameCase{"Site_B_2", true},
                    NameCase{"", false}, NameCase{"2024Plant", false}, NameCase{"_hidden", false},
                    NameCase{"My Plant", false}, NameCase{"x;DROP DATABASE master", false},
                    NameCase{"x--", false}, NameCase{"x'", false}, NameCase{"[x]", false},
                    NameCase{"x\"y", false}, NameCase{"x\ny", false}, NameCase{"Ölwerk", false},
                    NameCase{"a.b", false}, NameCase{"a-b", false}));

// A folder text and whether isSafePathText must accept it.
struct PathCase {
    const char *path;
    bool valid;
};

class SafePath : public testing::TestWithParam<PathCase> {};

TEST_P(SafePath, RefusesQuotesSeparatorsAndControlCharacters)
{
    EXPECT_EQ(TypedNames::isSafePathText(QString::fromUtf8(GetParam().path)), GetParam().valid)
        << GetParam().path;
}

// The empty text passes. Spaces, parentheses, non-ASCII letters and a leading double backslash
// also pass. Single, double and back quotes, semicolons, tab, CR LF and DEL (0x7F) are refused.
INSTANTIATE_TEST_SUITE_P(
    Paths, SafePath,
    testing::Values(PathCase{"", true}, PathCase{"C:\\Data\\", true},
                    PathCase{"D:\\Mess daten (neu)\\Öl-Werk\\", true},
                    PathCase{"\\\\server\\share\\", true}, PathCase{"C:\\it's\\", false},
                    PathCase{"C:\\a\"b\\", false}, PathCase{"C:\\a`b\\", false},
                    PathCase{"C:\\a;b\\", false}, PathCase{"C:\\a\tb\\", false},
                    PathCase{"C:\\a\r\nb\\", false}, PathCase{"C:\\a\x7f" "b\\", false}));

} // namespace
