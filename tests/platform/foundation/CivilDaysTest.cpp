/*
 * Checks the conversions between a Gregorian date and its day number from 1 January 1970 in both
 * directions, on chosen dates and then day by day from 1800 through 2199.
 */
#include "platform/foundation/CivilDays.h"

#include <gtest/gtest.h>

using orvo::platform::civilFromDays;
using orvo::platform::daysFromCivil;

TEST(CivilDaysTest, KnownDatesCountFromTheUnixEpoch) {
    struct Case {
        std::int64_t year;
        unsigned month;
        unsigned day;
        std::int64_t days;
    };
    // 1900 is no leap year, so its 1 March is day 59 of the year counted from 0: −25,567 + 59 =
    // −25,508. Year 0 exists and follows year −1.
    const Case cases[] = {
        {1970, 1, 1, 0},        {1969, 12, 31, -1},     {2000, 2, 29, 11'016},
        {2000, 3, 1, 11'017},   {1900, 3, 1, -25'508},  {2026, 12, 16, 20'803},
        {0, 3, 1, -719'468},    {-1, 12, 31, -719'529}, {9999, 12, 31, 2'932'896},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.year << '-' << test.month << '-' << test.day);
        EXPECT_EQ(daysFromCivil(test.year, test.month, test.day), test.days);
        const auto back = civilFromDays(test.days);
        EXPECT_EQ(back.year, test.year);
        EXPECT_EQ(back.month, test.month);
        EXPECT_EQ(back.day, test.day);
    }
}

TEST(CivilDaysTest, EveryDayOfFourCenturiesRoundTripsAndFollowsTheDayBefore) {
    const std::int64_t first = daysFromCivil(1800, 1, 1);
    const std::int64_t last = daysFromCivil(2200, 1, 1);
    for (std::int64_t days = first; days < last; ++days) {
        const auto date = civilFromDays(days);
        ASSERT_EQ(daysFromCivil(date.year, date.month, date.day), days);
        const auto next = civilFromDays(days + 1);
        // A round trip alone says nothing about order, so each day must also lead to the next
        // number or to a month's first day.
        const bool sameMonth = next.year == date.year && next.month == date.month;
        ASSERT_TRUE(sameMonth ? next.day == date.day + 1 : next.day == 1) << days;
    }
}
