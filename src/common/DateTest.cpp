/*
 * Pins down Date's calendar arithmetic and its text forms against literal days, so a slip in a
 * conversion shows up as a wrong date. The tests share no state; they build their dates through
 * FromYmd, FromSerial or FromIsoText and use a default-constructed Date as the invalid one.
 */
#include <gtest/gtest.h>

#include "common/Date.h"

namespace brisvale {
namespace {

TEST(DateTest, FormatsDayMonthYear) {
    EXPECT_EQ(FormatDate(Date::FromYmd(2006, 3, 5)), "05.03.2006");
    EXPECT_EQ(FormatDate(Date::FromYmd(2026, 12, 31)), "31.12.2026");
    EXPECT_EQ(FormatDate(Date()), "-.-.-");
    EXPECT_EQ(FormatDate(Date::FromYmd(2023, 2, 29)), "-.-.-");
}

TEST(DateTest, ValidatesTheCalendar) {
    EXPECT_TRUE(Date::FromYmd(2024, 2, 29).IsValid());
    // A century year is a leap year only when 400 divides it: 1900 has no 29 February, 2000 has
    // one.
    EXPECT_FALSE(Date::FromYmd(1900, 2, 29).IsValid());
    EXPECT_TRUE(Date::FromYmd(2000, 2, 29).IsValid());
    EXPECT_FALSE(Date::FromYmd(2024, 4, 31).IsValid());
    EXPECT_FALSE(Date::FromYmd(2024, 13, 1).IsValid());
    EXPECT_FALSE(Date::FromYmd(2024, 0, 1).IsValid());
    EXPECT_FALSE(Date::FromYmd(0, 1, 1).IsValid());
}

TEST(DateTest, SerialDaysRoundTripAndKnownDays) {
    EXPECT_EQ(Date::FromYmd(1970, 1, 1).Serial(), 0);
    EXPECT_EQ(Date::FromYmd(2000, 3, 1).Serial(), 11017);
    EXPECT_EQ(Date::FromYmd(1899, 12, 30).Serial(), -25569);
    // Samples the years 1 to 9999; 997 is no multiple of 7, so successive samples fall on
    // different weekdays.
    for (std::int32_t s = Date::FromYmd(1, 1, 1).Serial(); s <= Date::FromYmd(9999, 12, 31).Serial(); s += 997) {
        EXPECT_EQ(Date::FromSerial(s).Serial(), s);
    }
    EXPECT_EQ(Date::FromYmd(2002, 12, 30).AddDays(3), Date::FromYmd(2003, 1, 2));
    EXPECT_EQ(Date::FromYmd(2024, 3, 1).AddDays(-1), Date::FromYmd(2024, 2, 29));
}

TEST(DateTest, DayOfWeekCountsFromMonday) {
    EXPECT_EQ(Date::FromYmd(2026, 12, 14).DayOfWeek(), 0);  // Monday
    EXPECT_EQ(Date::FromYmd(2026, 12, 20).DayOfWeek(), 6);  // Sunday
    EXPECT_EQ(Date::FromYmd(1970, 1, 1).DayOfWeek(), 3);    // Thursday
    // This day has serial -3; the weekday must stay within 0 to 6 for negative day numbers too.
    EXPECT_EQ(Date::FromYmd(1969, 12, 29).DayOfWeek(), 0);  // Monday before the epoch
}

TEST(DateTest, IsoTextBothWays) {
    EXPECT_EQ(Date::FromYmd(2024, 1, 5).ToSqlText(), "2024-01-05 00:00:00");
    EXPECT_EQ(Date().ToSqlText(), "");
    EXPECT_EQ(Date::FromIsoText("2024-01-05"), Date::FromYmd(2024, 1, 5));
    EXPECT_EQ(Date::FromIsoText("2024-01-05 13:45:00"), Date::FromYmd(2024, 1, 5));
    EXPECT_EQ(Date::FromIsoText("2024-01-05T13:45:00"), Date::FromYmd(2024, 1, 5));
    // The shape is right here, but the day must also exist in the calendar.
    EXPECT_FALSE(Date::FromIsoText("2024-02-30").IsValid());
    EXPECT_FALSE(Date::FromIsoText("05.01.2024").IsValid());
    EXPECT_FALSE(Date::FromIsoText("2024-01-05x").IsValid());
    EXPECT_FALSE(Date::FromIsoText("").IsValid());
}

}  // namespace
}  // namespace brisvale
