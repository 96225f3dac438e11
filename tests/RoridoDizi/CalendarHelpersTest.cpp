/*
 * Checks the day and granularity comparisons, the end of a day and the shared time zones. Most
 * cases use fixed UTC instants with one UTC calendar, so no clock change can disturb them. The
 * end-of-day cases instead build a calendar per zone and read the result back as wall-clock
 * fields, because that is where days of unusual length matter.
 */
#include "RoridoDizi/CalendarHelpers.h"

#include "tests/platform/foundation/CalendarTestSupport.h"

#include <gtest/gtest.h>

using namespace orvo::core;
using orvo::platform::CalendarComponent;
using orvo::platform::DateInterval;
using orvo::test::gregorian;
using orvo::test::utc;
using orvo::test::wallTime;

namespace {

const auto calendar = gregorian("UTC");

TEST(CalendarHelpers, IsDayWithAndWithoutTheMidnightFix) {
    // The span ends at 00:00 on the 7th. With the fix that day is not counted, since the span only
    // touches its first instant; without the fix it is.
    const auto start = utc(2026, 3, 5, 10);
    const auto end = utc(2026, 3, 7);
    struct Case {
        int day;
        bool midnightFix;
        bool expected;
    } cases[] = {
        {4, true, false}, {5, true, true}, {6, true, true}, {7, true, false},
        {5, false, true}, {7, false, true}, {8, false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isDay(calendar, utc(2026, 3, c.day, 12), start, end, c.midnightFix), c.expected)
            << "day " << c.day << " fix " << c.midnightFix;
}

TEST(CalendarHelpers, IsDayForZeroLengthAndBackwardSpans) {
    const auto midnight = utc(2026, 3, 7);
    // A span that starts and ends at the same midnight still belongs to that day, even though the
    // fix would otherwise drop an end at midnight.
    EXPECT_TRUE(isDay(calendar, utc(2026, 3, 7, 15), midnight, midnight, true));
    EXPECT_FALSE(isDay(calendar, utc(2026, 3, 6, 15), midnight, midnight, true));
    // The end lies before the start, so no day matches, not even the 5th to the 7th between them.
    for (int day = 4; day <= 8; ++day)
        EXPECT_FALSE(isDay(calendar, utc(2026, 3, day, 12), utc(2026, 3, 7), utc(2026, 3, 5), false));
}

TEST(CalendarHelpers, ComparisonsAtAGranularity) {
    const auto morning = utc(2026, 3, 5, 8);
    const auto evening = utc(2026, 3, 5, 20);
    // At day granularity 08:00 and 20:00 are equal, so the strict comparisons fail and the
    // inclusive ones hold; at hour granularity they differ.
    EXPECT_FALSE(isDateLessThan(calendar, morning, evening, CalendarComponent::day));
    EXPECT_TRUE(isDateLessThan(calendar, morning, evening, CalendarComponent::hour));
    EXPECT_TRUE(isDateLessThanOrEqualTo(calendar, evening, morning, CalendarComponent::day));
    EXPECT_FALSE(isDateGreaterThan(calendar, evening, morning, CalendarComponent::day));
    EXPECT_TRUE(isDateGreaterThanOrEqualTo(calendar, morning, evening, CalendarComponent::day));
}

TEST(CalendarHelpers, IsDateInIsHalfOpen) {
    const DateInterval range{utc(2026, 3, 5), utc(2026, 3, 7)};
    EXPECT_TRUE(isDateIn(calendar, utc(2026, 3, 5, 0), range, CalendarComponent::day));
    EXPECT_TRUE(isDateIn(calendar, utc(2026, 3, 6, 23), range, CalendarComponent::day));
    // The range ends at 00:00 on the 7th, and comparing by day excludes that whole day, 09:00
    // included.
    EXPECT_FALSE(isDateIn(calendar, utc(2026, 3, 7, 9), range, CalendarComponent::day));
    EXPECT_FALSE(isDateIn(calendar, utc(2026, 3, 4, 23), range, CalendarComponent::day));
}

TEST(CalendarHelpers, EndOfDayStaysOnTheDayWhenClocksChange) {
    // These days last 23 or 25 hours, so midnight plus 86,399 seconds would miss. In Prague it
    // gives 00:59:59 on the next day in March and 22:59:59 in October.
    struct Case {
        const char* zone;
        int year, month, day;
    } cases[] = {
        {"America/Sao_Paulo", 2018, 11, 4},   // began at 01:00
        {"America/Sao_Paulo", 2019, 2, 16},   // 23:00–24:00 twice
        {"Europe/Prague", 2026, 3, 29},
        {"Europe/Prague", 2026, 10, 25},
    };
    for (const auto& c : cases) {
        const auto zoneCalendar = gregorian(c.zone);
        const auto noon = wallTime(zoneCalendar, c.year, c.month, c.day, 12);
        const auto end = endOfDay(zoneCalendar, noon);
        const auto fields = zoneCalendar.components(
            {CalendarComponent::day, CalendarComponent::hour, CalendarComponent::minute, CalendarComponent::second}, end);
        EXPECT_EQ(fields.day, c.day) << c.zone;
        EXPECT_EQ(fields.hour, 23) << c.zone;
        EXPECT_EQ(fields.minute, 59) << c.zone;
        EXPECT_EQ(fields.second, 59) << c.zone;
    }
}

TEST(CalendarHelpers, SharedTimeZones) {
    EXPECT_EQ(utcTimeZone().identifier(), QStringLiteral("UTC"));
    // Eight hours ahead of GMT is 8 × 3600 = 28,800 seconds.
    EXPECT_EQ(shanghaiTimeZone().secondsFromGMT(utc(2026, 7, 1)), 28'800);
    // Comparing addresses shows that repeated calls return a reference to one shared object, not a
    // new zone.
    EXPECT_EQ(&utcTimeZone(), &utcTimeZone());
}

} // namespace
