/*
 * Pins down calendar arithmetic around clock changes, month ends, week rules and locale defaults
 * by comparing results with instants written in UTC or as wall times. Inputs and expectations
 * built by utc and wallTime both pass through Calendar::date, so an error in turning fields into
 * an instant would shift both sides together. The two zone calendars are shared constants; tests
 * that need other rules build their own calendar.
 */
#include "tests/platform/foundation/CalendarTestSupport.h"

#include <gtest/gtest.h>

using namespace orvo::platform;
using orvo::test::gregorian;
using orvo::test::utc;
using orvo::test::wallTime;

namespace {

// In seconds, the unit of duration(): a 23-hour day is 82,800.
constexpr double kHour = 3600;

// São Paulo skipped midnight on 2018-11-04 (00:00 → 01:00) and repeated the hour before
// midnight on 2019-02-16. Prague skips 02:00–03:00 on 2026-03-29 and repeats 02:00–03:00
// on 2026-10-25.
const Calendar saoPaulo = gregorian("America/Sao_Paulo", "pt_BR");
// Both calendars are built at namespace scope, so their zone lookups run before any test body uses
// them.
const Calendar prague = gregorian("Europe/Prague", "cs_CZ");

// The day's first instant is also where 00:00 at the old offset of UTC−3 would fall: 03:00 UTC,
// when the clock jumps straight to 01:00.
TEST(Calendar, StartOfDayOnAMidnightGapIsTheFirstValidTime) {
    const Date noon = utc(2018, 11, 4, 15);
    EXPECT_EQ(saoPaulo.startOfDay(noon), utc(2018, 11, 4, 3));  // 01:00 at UTC−2
}

// A day runs from its first instant to the next day's. São Paulo's 4 November 2018 goes from 03:00
// UTC to 02:00 UTC on the 5th, 23 hours; 16 February 2019 goes from 02:00 UTC to 03:00 UTC on the
// 17th, 25 hours.
TEST(Calendar, DayLengthFollowsDaylightSavingChanges) {
    struct Case {
        const char* what;
        Calendar calendar;
        Date inside;
        double hours;
    } cases[] = {
        {"São Paulo spring day lost an hour", saoPaulo, utc(2018, 11, 4, 15), 23},
        {"São Paulo autumn day repeated an hour", saoPaulo, utc(2019, 2, 16, 15), 25},
        {"Prague spring day", prague, utc(2026, 3, 29, 12), 23},
        {"Prague autumn day", prague, utc(2026, 10, 25, 12), 25},
        {"an ordinary day", prague, utc(2026, 12, 16, 12), 24},
    };
    for (const auto& c : cases) {
        const auto day = c.calendar.dateInterval(CalendarComponent::day, c.inside);
        // The interval may be absent, so the test has to stop here before it is dereferenced.
        ASSERT_TRUE(day) << c.what;
        EXPECT_EQ(day->duration(), c.hours * kHour) << c.what;
        EXPECT_TRUE(day->contains(c.inside)) << c.what;
    }
}

// 00:30 does not exist on this day. nextTime gives up the 30 minutes and takes the first valid
// instant, the two preserving policies keep minute 30 and move to the hour after or before the
// gap, and strict yields no date.
TEST(Calendar, SkippedWallTimeFollowsThePolicy) {
    const Date dayInGap = utc(2018, 11, 4, 15);
    struct Case {
        MatchingPolicy policy;
        std::optional<Date> expected;
    } cases[] = {
        {MatchingPolicy::nextTime, utc(2018, 11, 4, 3)},                           // 01:00
        {MatchingPolicy::nextTimePreservingSmallerComponents, utc(2018, 11, 4, 3, 30)},  // 01:30
        {MatchingPolicy::previousTimePreservingSmallerComponents, utc(2018, 11, 4, 2, 30)},  // 23:30 the day before
        {MatchingPolicy::strict, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(saoPaulo.dateBySettingTime(0, 30, 0, dayInGap, c.policy), c.expected)
            << static_cast<int>(c.policy);
    }
}

// 02:30 happens at 00:30 UTC on summer time and again at 01:30 UTC on winter time. Without a
// policy the earlier one is taken.
TEST(Calendar, RepeatedWallTimeTakesTheFirstUnlessAskedForTheLast) {
    const Date autumnDay = utc(2026, 10, 25, 12);
    EXPECT_EQ(prague.dateBySettingTime(2, 30, 0, autumnDay), utc(2026, 10, 25, 0, 30));
    EXPECT_EQ(prague.dateBySettingTime(2, 30, 0, autumnDay, MatchingPolicy::nextTime,
                                       RepeatedTimePolicy::last),
              utc(2026, 10, 25, 1, 30));
    // The same ambiguity arises when the wall time is given as fields, and date() settles it with
    // the same default.
    DateComponents components{.year = 2026, .month = 10, .day = 25, .hour = 2, .minute = 30};
    EXPECT_EQ(prague.date(components), utc(2026, 10, 25, 0, 30));
    EXPECT_EQ(prague.date(components, RepeatedTimePolicy::last), utc(2026, 10, 25, 1, 30));
}

// 01:30 UTC is the second 02:30, so its hour began at 01:00 UTC. Rebuilding 02:00 from wall-clock
// fields with the default policy would give 00:00 UTC, an hour too early.
TEST(Calendar, StartOfHourKeepsTheSecondOccurrenceOfARepeatedHour) {
    const Date secondTwoThirty = utc(2026, 10, 25, 1, 30);
    EXPECT_EQ(prague.startOf(CalendarComponent::hour, secondTwoThirty), utc(2026, 10, 25, 1));
}

// Days move the wall date and keep 10:00, which here takes 23 hours. Hours are elapsed time, so 24
// of them end at 11:00.
TEST(Calendar, AddingKeepsTheClockTimeAcrossDaylightSavingChanges) {
    const Date saturdayTen = wallTime(prague, 2026, 3, 28, 10);
    EXPECT_EQ(prague.dateByAdding(CalendarComponent::day, 1, saturdayTen),
              wallTime(prague, 2026, 3, 29, 10));
    EXPECT_EQ(prague.dateByAdding(CalendarComponent::hour, 24, saturdayTen),
              wallTime(prague, 2026, 3, 29, 11));
}

// A day the target month lacks becomes that month's last day: 31 January leads to 28 February in
// 2026 and to the 29th in leap year 2028.
TEST(Calendar, AddingMonthsDoesNotWrapPastTheEndOfTheMonth) {
    const Calendar calendar = gregorian("UTC");
    EXPECT_EQ(calendar.dateByAdding(CalendarComponent::month, 1, utc(2026, 1, 31, 9)), utc(2026, 2, 28, 9));
    EXPECT_EQ(calendar.dateByAdding(CalendarComponent::month, 1, utc(2028, 1, 31, 9)), utc(2028, 2, 29, 9));
    EXPECT_EQ(calendar.dateByAdding(CalendarComponent::year, 1, utc(2028, 2, 29)), utc(2029, 2, 28));
    // Both fields count: the month alone would stop at 28 February, and the added day carries into
    // March.
    EXPECT_EQ(calendar.dateByAdding(DateComponents{.month = 1, .day = 1}, utc(2026, 1, 31)), utc(2026, 3, 1));
}

// 0.25 has an exact binary form, so the results can be compared without a tolerance; as
// nanoseconds it is 250,000,000.
TEST(Calendar, SubSecondPartsSurviveArithmetic) {
    const Calendar calendar = gregorian("UTC");
    const Date start = utc(2026, 1, 1).addingSeconds(0.25);
    EXPECT_EQ(calendar.dateByAdding(CalendarComponent::day, 1, start), utc(2026, 1, 2).addingSeconds(0.25));
    EXPECT_EQ(calendar.component(CalendarComponent::nanosecond, start), 250'000'000);
}

// Weekdays are numbered from Sunday as 1, so 2 means Monday. The minimum is how many days of the
// new year a week needs to count as its first.
TEST(Calendar, WeekRulesComeFromTheLocale) {
    struct Case {
        const char* locale;
        int firstWeekday;
        int minimumDays;
    } cases[] = {{"en_US", 1, 1}, {"pt_BR", 1, 1}, {"cs_CZ", 2, 4}, {"de_DE", 2, 4}, {"en_GB", 2, 4}};
    for (const auto& c : cases) {
        const Calendar calendar = gregorian("UTC", c.locale);
        EXPECT_EQ(calendar.firstWeekday(), c.firstWeekday) << c.locale;
        EXPECT_EQ(calendar.minimumDaysInFirstWeek(), c.minimumDays) << c.locale;
    }
    // The ISO identifier outweighs the locale: en_US alone would give 1 and 1.
    const Calendar iso(Calendar::Identifier::iso8601, Locale(QStringLiteral("en_US")), TimeZone::utc());
    EXPECT_EQ(iso.firstWeekday(), 2);
    EXPECT_EQ(iso.minimumDaysInFirstWeek(), 4);
}

TEST(Calendar, WeekOfYearAndItsYear) {
    // 2026 ends on a Thursday, so ISO weeks give it a 53rd week that takes 1 January 2027.
    const auto components = prague.components(
        {CalendarComponent::weekOfYear, CalendarComponent::yearForWeekOfYear, CalendarComponent::weekday},
        wallTime(prague, 2027, 1, 1, 12));
    // The week from Monday 28 December has four days in 2026 and three in 2027. With a minimum of
    // four it stays in 2026, so the week's year differs from the date's own year.
    EXPECT_EQ(components.weekOfYear, 53);
    EXPECT_EQ(components.yearForWeekOfYear, 2026);
    EXPECT_EQ(components.weekday, 6);  // Friday
}

// The same Wednesday belongs to weeks starting on Sunday the 13th, Monday the 14th or, once the
// locale's first weekday is overridden with 7, Saturday the 12th.
TEST(Calendar, StartOfWeekFollowsTheFirstWeekday) {
    const Date wednesday = utc(2026, 12, 16, 12);
    EXPECT_EQ(gregorian("UTC", "en_US").startOf(CalendarComponent::weekOfYear, wednesday), utc(2026, 12, 13));
    EXPECT_EQ(gregorian("UTC", "cs_CZ").startOf(CalendarComponent::weekOfYear, wednesday), utc(2026, 12, 14));
    EXPECT_EQ(gregorian("UTC", "en_US").withFirstWeekday(7).startOf(CalendarComponent::weekOfYear, wednesday),
              utc(2026, 12, 12));
}

// Intervals end at the first instant of the next month or year, not at the last instant inside.
TEST(Calendar, IntervalsOfMonthsAndYears) {
    const Calendar calendar = gregorian("UTC");
    const auto february = calendar.dateInterval(CalendarComponent::month, utc(2028, 2, 10));
    ASSERT_TRUE(february);
    EXPECT_EQ(february->start, utc(2028, 2, 1));
    EXPECT_EQ(february->end, utc(2028, 3, 1));
    const auto year = calendar.dateInterval(CalendarComponent::year, utc(2028, 7, 1));
    ASSERT_TRUE(year);
    EXPECT_EQ(year->start, utc(2028, 1, 1));
    EXPECT_EQ(year->end, utc(2029, 1, 1));
    // The upper bound is exclusive too: 29 days give {1, 30}.
    EXPECT_EQ(calendar.range(CalendarComponent::day, CalendarComponent::month, utc(2028, 2, 10)),
              (std::pair{1, 30}));
    EXPECT_EQ(calendar.range(CalendarComponent::day, CalendarComponent::month, utc(2026, 2, 10)),
              (std::pair{1, 29}));
}

TEST(Calendar, ComparesAtAGranularity) {
    const Date late = wallTime(prague, 2026, 12, 16, 23, 59);
    const Date early = wallTime(prague, 2026, 12, 16, 0, 1);
    EXPECT_EQ(prague.compare(early, late, CalendarComponent::day), ComparisonResult::same);
    EXPECT_EQ(prague.compare(early, late, CalendarComponent::hour), ComparisonResult::ascending);
    // Only a minute separates these two, but what counts is the day each falls in, not the
    // distance.
    EXPECT_EQ(prague.compare(late, wallTime(prague, 2026, 12, 17), CalendarComponent::day),
              ComparisonResult::ascending);
    // The same instants are different days in another zone.
    EXPECT_FALSE(gregorian("America/Sao_Paulo").isDateInSameDay(early, late));
}

// Just 47 hours pass between the two noons. Days are counted on the wall clock first and hours
// take what is left, so the result is 2 and 0, not 1 and 23.
TEST(Calendar, DifferencesCountCalendarDaysAcrossShortDays) {
    const Date before = wallTime(prague, 2026, 3, 28, 12);
    const Date after = wallTime(prague, 2026, 3, 30, 12);
    const auto difference =
        prague.dateComponents({CalendarComponent::day, CalendarComponent::hour}, before, after);
    EXPECT_EQ(difference.day, 2);
    EXPECT_EQ(difference.hour, 0);
    const auto backwards = prague.dateComponents({CalendarComponent::day}, after, before);
    EXPECT_EQ(backwards.day, -2);
}

// The search excludes its start, so 09:00 looking for hour 9 goes to the next day. Fields smaller
// than those named fall to their lowest value: a Friday is found at 00:00, hour 9 at 09:00.
TEST(Calendar, NextDateMatchingFields) {
    const Calendar calendar = gregorian("UTC");
    struct Case {
        const char* what;
        Date start;
        // Fields combine: the second Tuesday of December 2026 was the 8th, already past on the
        // 16th, so the match is 12 January 2027.
        DateComponents matching;
        SearchDirection direction;
        // No value means the search has to give up, both for a date no year contains and for a
        // year behind a forward search.
        std::optional<Date> expected;
    } cases[] = {
        {"next 9 o'clock later today", utc(2026, 12, 16, 8), {.hour = 9}, SearchDirection::forward, utc(2026, 12, 16, 9)},
        {"next 9 o'clock tomorrow", utc(2026, 12, 16, 9), {.hour = 9}, SearchDirection::forward, utc(2026, 12, 17, 9)},
        {"next half past", utc(2026, 12, 16, 8, 40), {.minute = 30}, SearchDirection::forward, utc(2026, 12, 16, 9, 30)},
        {"next Friday", utc(2026, 12, 16, 8), {.weekday = 6}, SearchDirection::forward, utc(2026, 12, 18)},
        {"previous Friday", utc(2026, 12, 16, 8), {.weekday = 6}, SearchDirection::backward, utc(2026, 12, 11)},
        {"next 29 February", utc(2026, 12, 16), {.month = 2, .day = 29}, SearchDirection::forward, utc(2028, 2, 29)},
        {"a day that never comes", utc(2026, 12, 16), {.month = 2, .day = 30}, SearchDirection::forward, std::nullopt},
        {"a year already past", utc(2026, 12, 16), {.year = 2020}, SearchDirection::forward, std::nullopt},
        {"second Tuesday of a month", utc(2026, 12, 16), {.weekday = 3, .weekdayOrdinal = 2}, SearchDirection::forward, utc(2027, 1, 12)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(calendar.nextDate(c.start, c.matching, MatchingPolicy::nextTime,
                                    RepeatedTimePolicy::first, c.direction),
                  c.expected)
            << c.what;
}

// Midnight is missing on the 4th. nextTime settles for 01:00 that day, while strict passes over
// the day and finds the real midnight of the 5th.
TEST(Calendar, NextMidnightOnAGapDayIsTheFirstValidTime) {
    const Date saturday = utc(2018, 11, 3, 15);
    EXPECT_EQ(saoPaulo.nextDate(saturday, {.hour = 0, .minute = 0}), utc(2018, 11, 4, 3));
    EXPECT_EQ(saoPaulo.nextDate(saturday, {.hour = 0, .minute = 0}, MatchingPolicy::strict),
              wallTime(saoPaulo, 2018, 11, 5));
}

// Month 13 becomes January of the next year and day 0 the last day of the month before. A weekday
// with an ordinal can replace the day: the first Monday of December 2026 is the 7th.
TEST(Calendar, DateFromComponentsCarriesOverflowingFields) {
    const Calendar calendar = gregorian("UTC");
    EXPECT_EQ(calendar.date({.year = 2026, .month = 13, .day = 1}), utc(2027, 1, 1));
    EXPECT_EQ(calendar.date({.year = 2026, .month = 3, .day = 0}), utc(2026, 2, 28));
    EXPECT_EQ(calendar.date({.year = 2026, .month = 12, .weekday = 2, .weekdayOrdinal = 1}), utc(2026, 12, 7));
}

// Only the order rotates; each number keeps its meaning, so Sunday is 1 even when it comes last.
TEST(Calendar, WeekdaysInDisplayOrderStartAtTheFirstWeekday) {
    EXPECT_EQ(gregorian("UTC", "cs_CZ").weekdaysInDisplayOrder(), (std::vector{2, 3, 4, 5, 6, 7, 1}));
    EXPECT_EQ(gregorian("UTC", "en_US").weekdaysInDisplayOrder(), (std::vector{1, 2, 3, 4, 5, 6, 7}));
}

TEST(Calendar, WeekendsFollowTheLocale) {
    const Calendar calendar = gregorian("UTC", "en_US");
    EXPECT_TRUE(calendar.isDateInWeekend(utc(2026, 12, 19, 12)));
    EXPECT_FALSE(calendar.isDateInWeekend(utc(2026, 12, 16, 12)));
}

TEST(Calendar, ChineseCalendarHasLeapMonths) {
    const Calendar chinese(Calendar::Identifier::chinese, Locale(QStringLiteral("zh_CN")),
                           *TimeZone::fromIdentifier(QStringLiteral("Asia/Shanghai")));
    // 2023 had a leap second month, from 20 March to 20 April.
    const auto components = chinese.components(
        {CalendarComponent::month, CalendarComponent::day, CalendarComponent::isLeapMonth},
        utc(2023, 4, 1, 4));
    // A leap month repeats the number of the month before it, so only the flag tells the two
    // apart. Counting from 22 March as day 1, 1 April is day 11.
    EXPECT_EQ(components.month, 2);
    EXPECT_EQ(components.isLeapMonth, true);
    EXPECT_EQ(components.day, 11);
}

} // namespace
