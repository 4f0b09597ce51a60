/*
 * Checks conversion between QDateTime and day numbers, counted from 1899-12-30 with the time of
 * day as the fraction. Also checks formatDate, which writes a day number by a named or custom
 * pattern in the current locale. Dates are built in UTC, so no local zone moves a wall-clock time.
 * One test sets the process's zone through LocalZone to show that a skipped time still converts.
 * Day numbers beyond the years 100 to 9999, NaN and infinity give an invalid QDateTime.
 */
#include "platform/vb/vbformat.h"
#include "support/locale_guard.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>
#include <limits>
#include <time.h>

namespace {

// A wall-clock date and time, as day numbers count them.
QDateTime at(int y, int m, int d, int h = 0, int n = 0, int s = 0, int ms = 0)
{
    // UTC has no daylight saving, so every wall-clock time exists and compares exactly.
    return QDateTime(QDate(y, m, d), QTime(h, n, s, ms), Qt::UTC);
}

// Sets the process's local time zone for one test.
class LocalZone {
public:
    // Records whether TZ was set, and its value, before replacing it.
    explicit LocalZone(const char *zone) : m_saved(qgetenv("TZ")), m_had(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        // tzset makes the C library reread TZ, so local-time conversions follow the new zone at
        // once.
        tzset();
    }
    ~LocalZone()
    {
        // Puts back the earlier value, or unsets TZ if there was none, then rereads it.
        if (m_had)
            qputenv("TZ", m_saved);
        else
            qunsetenv("TZ");
        tzset();
    }
    // Copying is deleted, so only one object restores the zone.
    LocalZone(const LocalZone &) = delete;
    LocalZone &operator=(const LocalZone &) = delete;

private:
    QByteArray m_saved;
    bool m_had;
};

// 14:30 is 14.5 of 24 hours, which gives a fraction of 0.6041666…
const double march5At1430 = 39512 + 14.5 / 24;   // 2008-03-05 14:30

TEST(DayNumber, CountsDaysFrom1899December30WithTheTimeAsFraction)
{
    // Before day 0 the whole part counts back while the fraction still runs forward through that
    // day. So -1.25 is 1899-12-29 at 06:00, and 18:00 of the 28th is -2 + 0.75 = -2.75.
    const struct { QDateTime dateTime; double dayNumber; } cases[] = {
        {at(1899, 12, 30), 0}, {at(1899, 12, 30, 12), 0.5}, {at(1899, 12, 31), 1},
        {at(1900, 1, 1), 2}, {at(1899, 12, 29), -1}, {at(1899, 12, 29, 6), -1.25},
        {at(1899, 12, 28, 18), -2.75}, {at(2008, 3, 5, 14, 30), march5At1430},
        {at(100, 1, 1), -657434}, {at(9999, 12, 31), 2958465}};
    for (const auto &c : cases) {
        EXPECT_DOUBLE_EQ(VB::toDayNumber(c.dateTime), c.dayNumber) << c.dateTime.toString().toStdString();
        EXPECT_EQ(VB::fromDayNumber(c.dayNumber), c.dateTime) << c.dayNumber;
    }
}

TEST(DayNumber, NegativeHalfDayIsNoonOfDayZero)
{
    // -0.5 has a whole part of 0, so its half day falls on day 0 itself.
    EXPECT_EQ(VB::fromDayNumber(-0.5), at(1899, 12, 30, 12));
}

TEST(DayNumber, KeepsMillisecondsAndCarriesMidnight)
{
    const QDateTime t = at(2020, 2, 29, 23, 59, 59, 999);
    EXPECT_EQ(VB::fromDayNumber(VB::toDayNumber(t)), t);
    // 43890 is 2020-02-29. The fraction falls short of a whole day by about 0.009 ms, so rounding
    // to the millisecond carries to midnight of 2020-03-01.
    EXPECT_EQ(VB::fromDayNumber(43890.9999999999), at(2020, 3, 1));
}

// Day numbers are wall-clock times: the half hour that Central Europe skipped on 2021-03-28,
// when its clocks went from 02:00 to 03:00, still converts, and back.
TEST(DayNumber, ATimeTheLocalZoneSkipsStillConverts)
{
    const LocalZone centralEurope("CET-1CEST,M3.5.0,M10.5.0/3");
    const double skipped = 44283 + 2.5 / 24;   // 2021-03-28 02:30
    const QDateTime converted = VB::fromDayNumber(skipped);
    ASSERT_TRUE(converted.isValid());
    EXPECT_EQ(converted.date(), QDate(2021, 3, 28));
    EXPECT_EQ(converted.time(), QTime(2, 30));
    // The skipped time converts back to the same number, with no hour added for the gap.
    EXPECT_DOUBLE_EQ(VB::toDayNumber(converted), skipped);
    EXPECT_EQ(VB::formatDate(skipped, QStringLiteral("yyyy-mm-dd hh:nn")),
              QStringLiteral("2021-03-28 02:30"));
}

TEST(DayNumber, OutsideTheRuntimesDatesIsInvalid)
{
    // -657434 and 2958465 are the first and last days allowed. One day beyond either end, NaN and
    // infinity all give an invalid QDateTime.
    for (double d : {-657435.0, 2958466.0, std::numeric_limits<double>::quiet_NaN(),
                     std::numeric_limits<double>::infinity()})
        EXPECT_FALSE(VB::fromDayNumber(d).isValid()) << d;
    // An invalid QDateTime counts as day 0.
    EXPECT_EQ(VB::toDayNumber(QDateTime()), 0);
}

TEST(DayNumber, TodayIsNowAtMidnight)
{
    const double today = VB::today();
    EXPECT_EQ(today, std::floor(today));
    EXPECT_GE(VB::now(), today);
    // now is read after today, so the bound runs a little past one day in case midnight passes
    // between the calls.
    EXPECT_LT(VB::now(), today + 1.01);
}

struct DateCase {
    double dayNumber;
    const char *pattern;
    const char *expected;
};

class DateFormat : public EnglishLocaleTest, public testing::WithParamInterface<DateCase> {};

TEST_P(DateFormat, WritesThePattern)
{
    const DateCase c = GetParam();
    EXPECT_EQ(VB::formatDate(c.dayNumber, QString::fromUtf8(c.pattern)),
              QString::fromUtf8(c.expected))
        << c.dayNumber << " with " << c.pattern;
}

// Pattern names match regardless of case, and an empty pattern writes the general form.
INSTANTIATE_TEST_SUITE_P(Named, DateFormat, testing::Values(
    DateCase{march5At1430, "Short Date", "3/5/2008"}, DateCase{march5At1430, "short date", "3/5/2008"},
    DateCase{march5At1430, "Long Date", "Wednesday, March 5, 2008"},
    DateCase{march5At1430, "Medium Date", "05-Mar-08"},
    DateCase{march5At1430, "Long Time", "2:30:00 PM"}, DateCase{march5At1430, "long Time", "2:30:00 PM"},
    DateCase{march5At1430, "Medium Time", "02:30 PM"}, DateCase{march5At1430, "Short Time", "14:30"},
    DateCase{march5At1430, "General Date", "3/5/2008 2:30:00 PM"},
    DateCase{march5At1430, "", "3/5/2008 2:30:00 PM"},
    // The general form leaves out a midnight time and the date of day 0.
    DateCase{39512, "General Date", "3/5/2008"}, DateCase{0.5, "General Date", "12:00:00 PM"},
    DateCase{0, "General Date", "12:00:00 AM"}, DateCase{-1.25, "General Date", "12/29/1899 6:00:00 AM"},
    // Out of range.
    DateCase{2958466, "Short Date", ""}, DateCase{std::numeric_limits<double>::quiet_NaN(), "hh", ""}));

// "mm" after an hour is minutes and elsewhere the month. "y" is the day of the year: 31 + 29 + 5 =
// 65 for 2008-03-05. 0.0035 of a day is 302.4 s, which gives 12:05 am. Quoted text and a character
// after a backslash are written as they are. 1.9999999 is 8.64 ms short of day 2, 1900-01-01, so
// it rounds to that midnight.
INSTANTIATE_TEST_SUITE_P(Custom, DateFormat, testing::Values(
    DateCase{39146.75, "dd_mm_yyyy", "05_03_2007"}, DateCase{march5At1430, "hh:mm", "14:30"},
    DateCase{march5At1430, "hh:nn", "14:30"}, DateCase{march5At1430, "hh:mm:ss", "14:30:00"},
    DateCase{march5At1430, "mm/dd/yyyy", "03/05/2008"}, DateCase{march5At1430, "d/m/yy", "5/3/08"},
    DateCase{march5At1430, "yyyy-mm-dd hh:mm", "2008-03-05 14:30"},
    DateCase{march5At1430, "mmm mmmm ddd dddd", "Mar March Wed Wednesday"},
    DateCase{march5At1430, "h:nn AM/PM", "2:30 PM"}, DateCase{0.0035, "h:nn am/pm", "12:05 am"},
    DateCase{march5At1430, "h A/P", "2 P"}, DateCase{march5At1430, "h AMPM", "2 PM"},
    DateCase{march5At1430, "\"at\" h\\h", "at 14h"}, DateCase{march5At1430, "y", "65"},
    // Durations as day fractions (1000 records at 0.13 s), rounded to the second.
    DateCase{130.0 / 86400, "hh:mm:ss", "00:02:10"}, DateCase{0.5 + 0.6 / 86400, "hh:nn:ss", "12:00:01"},
    DateCase{1.9999999, "dd/mm/yyyy hh:nn:ss", "01/01/1900 00:00:00"}));

TEST(DateFormatLocale, FollowsTheUsersLocale)
{
    {
        // The inner block ends the German guard before the Finnish one is made.
        LocaleGuard german{QLocale(QLocale::German, QLocale::Germany)};
        EXPECT_EQ(VB::formatDate(march5At1430, QStringLiteral("Short Date")), QStringLiteral("05.03.2008"));
        // The "/" of a custom pattern becomes the locale's date separator.
        EXPECT_EQ(VB::formatDate(march5At1430, QStringLiteral("dd/mm/yyyy")), QStringLiteral("05.03.2008"));
        EXPECT_EQ(VB::formatDate(march5At1430, QStringLiteral("Long Time")), QStringLiteral("14:30:00"));
        // The month abbreviation follows the locale too.
        EXPECT_EQ(VB::formatDate(march5At1430, QStringLiteral("Medium Date")), QStringLiteral("05-März-08"));
    }
    LocaleGuard finnish{QLocale(QLocale::Finnish, QLocale::Finland)};
    // In Finnish, the ":" of a pattern becomes the locale's time separator, a point.
    EXPECT_EQ(VB::formatDate(march5At1430, QStringLiteral("hh:nn")), QStringLiteral("14.30"));
    EXPECT_EQ(VB::formatDate(march5At1430, QStringLiteral("Short Time")), QStringLiteral("14.30"));
}

} // namespace
