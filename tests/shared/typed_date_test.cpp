// Dates and times typed into a box, read in the user's locale.
#include "shared/typed_date.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>

TEST(TypedDateTest, ReadInTheLocale)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const auto date = TypedDate::DateFromText(QStringLiteral("3/5/2008"), english);
    ASSERT_TRUE(date);
    EXPECT_EQ(*date, 39512);   // 5 March 2008
    EXPECT_FALSE(TypedDate::DateFromText(QStringLiteral("abc"), english));
    const auto time = TypedDate::TimeFromText(QStringLiteral("14:30"), english);
    ASSERT_TRUE(time);
    EXPECT_DOUBLE_EQ(*time, 14.5 / 24);
    EXPECT_FALSE(TypedDate::TimeFromText(QStringLiteral("25:00"), english));
}
