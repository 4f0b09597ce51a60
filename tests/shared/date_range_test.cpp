#include "shared/date_range.h"
#include "platform/vb/vbformat.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>

namespace {

double dayNumberOn(int year, int month, int day, double time = 0)
{
    return double(QDate(1899, 12, 30).daysTo(QDate(year, month, day))) + time;
}

TEST(DateRange, TheDaysOfAHundredAndSeventyYearsFrom1930)
{
    const std::pair<double, bool> cases[] = {
        {dayNumberOn(1929, 12, 31, 0.99), false}, {dayNumberOn(1930, 1, 1), true},
        {dayNumberOn(2026, 12, 15, 0.5), true},   {dayNumberOn(2029, 12, 31, 0.99), true},
        {dayNumberOn(2030, 1, 1), true},          {dayNumberOn(2099, 12, 31, 0.99), true},
        {dayNumberOn(2100, 1, 1), false},         {dayNumberOn(2999, 12, 15), false},
        {dayNumberOn(1830, 1, 1), false},         {0, false},
        {std::numeric_limits<double>::quiet_NaN(), false},
    };
    for (const auto &[day, shown] : cases)
        EXPECT_EQ(DateRange::contains(day), shown) << day;
}

TEST(DateRange, TheRefusalNamesTheTypedTextAndTheRange)
{
    const QString message = DateRange::outsideMessage(QStringLiteral("15/12/2999"));
    EXPECT_TRUE(message.startsWith(QStringLiteral("\"15/12/2999\": A date must lie between ")));
    EXPECT_TRUE(message.contains(VB::formatDate(dayNumberOn(1930, 1, 1), QStringLiteral("Short Date"))));
    EXPECT_TRUE(message.contains(VB::formatDate(dayNumberOn(2099, 12, 31), QStringLiteral("Short Date"))));
}

} // namespace
