#include "platform/foundation/CalendarDays.h"

#include "tests/platform/foundation/CalendarTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

using orvo::platform::CalendarComponent;
using orvo::platform::calendarDayDistance;
using orvo::platform::calendarDaysBetween;
using orvo::platform::Date;
using orvo::test::gregorian;
using orvo::test::utc;

namespace {

// Instants are written in UTC so that wall times a clock change skips or repeats stay
// unambiguous; the comment of each row gives them on the zone's wall clock.
struct DayCountCase {
    const char* name;
    const char* zone;
    Date now;
    Date date;
    int days;
};

class CalendarDaysBetween : public ::testing::TestWithParam<DayCountCase> {};

TEST_P(CalendarDaysBetween, CountsTheDaysOfTheWallClockNotItsHours) {
    const DayCountCase& c = GetParam();
    const auto calendar = gregorian(c.zone);
    EXPECT_EQ(calendarDaysBetween(c.now, c.date, calendar), c.days);
    EXPECT_EQ(calendarDaysBetween(c.date, c.now, calendar), -c.days);
}

INSTANTIATE_TEST_SUITE_P(
    CalendarDays, CalendarDaysBetween,
    ::testing::Values(
        // Fri 18 Dec 06:00 back to Wed 16 Dec 10:00: 44 hours, two days.
        DayCountCase{"pragueFortyFourHoursAreTwoDays", "Europe/Prague", utc(2026, 12, 18, 5),
                     utc(2026, 12, 16, 9), -2},
        // 00:00 and one second before it.
        DayCountCase{"pragueOneSecondBeforeMidnightIsYesterday", "Europe/Prague",
                     utc(2026, 12, 17, 23), utc(2026, 12, 17, 22, 59, 59), -1},
        // 23:59 and 00:00 of the same day.
        DayCountCase{"pragueFirstAndLastMinuteShareTheDay", "Europe/Prague",
                     utc(2026, 12, 18, 22, 59), utc(2026, 12, 17, 23), 0},
        // Mon 30 Mar 00:30 CEST back to Sat 28 Mar 23:30 CET: 24 hours over the 23-hour Sunday.
        DayCountCase{"pragueSpringForwardTwentyFourHoursAreTwoDays", "Europe/Prague",
                     utc(2026, 3, 29, 22, 30), utc(2026, 3, 28, 22, 30), -2},
        // Sun 25 Oct 23:30 CET back to 00:10 CEST of the same 25-hour day.
        DayCountCase{"pragueFallBackDayOfTwentyFiveHoursIsOneDay", "Europe/Prague",
                     utc(2026, 10, 25, 22, 30), utc(2026, 10, 24, 22, 10), 0},
        DayCountCase{"saoPauloFortyFourHoursAreTwoDays", "America/Sao_Paulo", utc(2026, 12, 18, 9),
                     utc(2026, 12, 16, 13), -2},
        // 4 Nov 2018 began at 01:00: from its noon, 00:30 on the 5th is tomorrow.
        DayCountCase{"saoPauloDayStartingAtOneHasATomorrow", "America/Sao_Paulo",
                     utc(2018, 11, 4, 14), utc(2018, 11, 5, 2, 30), 1},
        // 5 Nov 00:30 back to 3 Nov 23:59:59, across the skipped midnight: 23.5 hours.
        DayCountCase{"saoPauloSkippedMidnightStillCountsItsDay", "America/Sao_Paulo",
                     utc(2018, 11, 5, 2, 30), utc(2018, 11, 4, 2, 59, 59), -2},
        // 17 Feb 2018 ran to 23:59 twice: its second 23:30 back to its 00:00, 24.5 hours.
        DayCountCase{"saoPauloRepeatedHourStaysInItsDay", "America/Sao_Paulo",
                     utc(2018, 2, 18, 2, 30), utc(2018, 2, 17, 2), 0},
        DayCountCase{"kolkataFortyFourHoursAreTwoDays", "Asia/Kolkata", utc(2026, 12, 18, 0, 30),
                     utc(2026, 12, 16, 4, 30), -2},
        // Midnight at half past the UTC hour.
        DayCountCase{"kolkataHalfHourMidnight", "Asia/Kolkata", utc(2026, 12, 17, 18, 30),
                     utc(2026, 12, 17, 18, 29, 59), -1},
        // Fri 18 Dec 00:00 to Thu 24 Dec 09:00: the coming week's last day.
        DayCountCase{"kolkataSixDaysAhead", "Asia/Kolkata", utc(2026, 12, 17, 18, 30),
                     utc(2026, 12, 24, 3, 30), 6}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(CalendarDays, LargerUnitsAreMeasuredBetweenTheDaysToo) {
    const auto prague = gregorian("Europe/Prague");
    // Fri 18 Dec 06:00 back to Wed 9 Dec 10:00: 8 days 20 hours, but nine calendar days.
    const auto distance = calendarDayDistance(
        {CalendarComponent::weekOfMonth, CalendarComponent::day, CalendarComponent::hour},
        utc(2026, 12, 18, 5), utc(2026, 12, 9, 9), prague);
    EXPECT_EQ(distance.value(CalendarComponent::weekOfMonth), -1);
    EXPECT_EQ(distance.value(CalendarComponent::day), -2);
    EXPECT_FALSE(distance.value(CalendarComponent::hour).has_value());

    // Across the spring change the months are the calendar's own: 1 March to 30 April.
    const auto month = calendarDayDistance({CalendarComponent::month, CalendarComponent::day},
                                           utc(2026, 3, 1, 12), utc(2026, 4, 30, 21, 30), prague);
    EXPECT_EQ(month.value(CalendarComponent::month), 1);
    EXPECT_EQ(month.value(CalendarComponent::day), 29);
}

TEST(CalendarDays, InstantsThatAreNotNumbersCountNoDays) {
    const auto prague = gregorian("Europe/Prague");
    const Date nan = Date::fromSecondsSince1970(std::numeric_limits<double>::quiet_NaN());
    const Date infinite = Date::fromSecondsSince1970(std::numeric_limits<double>::infinity());
    EXPECT_EQ(calendarDaysBetween(utc(2026, 12, 18), nan, prague), 0);
    EXPECT_EQ(calendarDaysBetween(infinite, utc(2026, 12, 18), prague), 0);
}

} // namespace
