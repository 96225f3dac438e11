/*
 * Checks the calendar arithmetic behind the day, week and month views: where periods start and
 * end, which days they show, how they shift, and which events fall on which day. Intervals are
 * half-open, so an end at midnight does not reach into the day it names. Most expectations use
 * UTC, where days have equal length; two tests use zones where the clocks skip midnight, because
 * there a day starts at 01:00 and that hour must not leak into later days.
 */
#include "RoridoDizi/Layout/CalendarPeriod.h"

#include "tests/RoridoDizi/Layout/LayoutTestSupport.h"

#include <gtest/gtest.h>

using namespace orvo::core;
using orvo::platform::Date;
using orvo::platform::DateInterval;
using orvo::test::gregorian;
using orvo::test::utc;
using orvo::test::wallTime;

namespace {

const auto sundayFirst = CalendarPeriod::calendar(gregorian("UTC", "en_US"), CalendarPeriod::sunday);
const auto mondayFirst = CalendarPeriod::calendar(sundayFirst, CalendarPeriod::monday);

TEST(CalendarPeriod, WeekStartFollowsTheFirstWeekday) {
    const Date wednesday = utc(2026, 12, 16, 15);
    EXPECT_EQ(CalendarPeriod::startOfWeek(wednesday, sundayFirst), utc(2026, 12, 13));
    EXPECT_EQ(CalendarPeriod::startOfWeek(wednesday, mondayFirst), utc(2026, 12, 14));
    EXPECT_EQ(CalendarPeriod::startOfWeek(utc(2026, 12, 13, 9), sundayFirst), utc(2026, 12, 13));
    // First weekdays outside 1 to 7 are ignored: 0 leaves Sunday (1) in place and 8 leaves Monday
    // (2).
    EXPECT_EQ(CalendarPeriod::calendar(sundayFirst, 0).firstWeekday(), 1);
    EXPECT_EQ(CalendarPeriod::calendar(mondayFirst, 8).firstWeekday(), 2);
}

TEST(CalendarPeriod, MonthAndItsVisibleWeeks) {
    const Date february = utc(2024, 2, 15);
    EXPECT_EQ(CalendarPeriod::interval(CalendarPeriodKind::month, february, sundayFirst),
              (DateInterval{utc(2024, 2, 1), utc(2024, 3, 1)}));
    // 1 February 2024 is a Thursday, so the grid reaches back to Sunday 28 January and runs up to,
    // but not including, Sunday 3 March: 35 days, or five weeks.
    EXPECT_EQ(CalendarPeriod::visibleInterval(CalendarPeriodKind::month, february, sundayFirst),
              (DateInterval{utc(2024, 1, 28), utc(2024, 3, 3)}));
    const auto weeks = CalendarPeriod::monthWeeks(february, sundayFirst);
    ASSERT_EQ(weeks.size(), 5u);
    for (const auto& week : weeks)
        EXPECT_EQ(week.size(), 7u);
    EXPECT_EQ(weeks.front().front(), utc(2024, 1, 28));
    // A single day needs no padding to whole weeks, so its visible interval is the day itself.
    EXPECT_EQ(CalendarPeriod::visibleInterval(CalendarPeriodKind::day, february, sundayFirst),
              CalendarPeriod::interval(CalendarPeriodKind::day, february, sundayFirst));
}

TEST(CalendarPeriod, DaysOfAnInterval) {
    // A day that is partly covered counts, and it is reported by its midnight, not by the 10:00 of
    // the interval.
    EXPECT_EQ(CalendarPeriod::days({utc(2026, 12, 16, 10), utc(2026, 12, 17, 10)}, sundayFirst),
              (std::vector{utc(2026, 12, 16), utc(2026, 12, 17)}));
    EXPECT_EQ(CalendarPeriod::days({utc(2026, 12, 16), utc(2026, 12, 17)}, sundayFirst), (std::vector{utc(2026, 12, 16)}));
    // A reversed interval gives no days instead of failing.
    EXPECT_TRUE(CalendarPeriod::days({utc(2026, 12, 17), utc(2026, 12, 16)}, sundayFirst).empty());
}

TEST(CalendarPeriod, DaysAfterASkippedMidnightStartAtMidnightAgain) {
    const auto saoPaulo = gregorian("America/Sao_Paulo", "pt_BR");
    const auto days = CalendarPeriod::days({wallTime(saoPaulo, 2018, 11, 3), wallTime(saoPaulo, 2018, 11, 7)}, saoPaulo);
    ASSERT_EQ(days.size(), 4u);
    EXPECT_EQ(days[1], utc(2018, 11, 4, 3));  // 01:00, the first time that day had
    // Stepping a day at a time from 01:00 on the 4th would keep 01:00 on the 5th and 6th; each
    // start has to be found anew from its own date.
    EXPECT_EQ(days[2], wallTime(saoPaulo, 2018, 11, 5));
    EXPECT_EQ(saoPaulo.component(orvo::platform::CalendarComponent::hour, days[3]), 0);
}

TEST(CalendarPeriod, AMonthWhoseFirstMidnightIsSkippedEndsAtTheNextMonthsMidnight) {
    // October 2017 in Asunción began at 01:00, when the clocks skipped midnight.
    const auto asuncion = gregorian("America/Asuncion");
    const auto october = CalendarPeriod::interval(CalendarPeriodKind::month, wallTime(asuncion, 2017, 10, 15), asuncion);
    // 04:00 UTC is 01:00 local time on 1 October. Adding a month to that start would give 01:00 on
    // 1 November, so the end must be taken back to midnight.
    EXPECT_EQ(october, (DateInterval{utc(2017, 10, 1, 4), wallTime(asuncion, 2017, 11, 1)}));
    const auto days = CalendarPeriod::days(october, asuncion);
    // An end at 01:00 on 1 November would bring in a 32nd day.
    ASSERT_EQ(days.size(), 31u);
    EXPECT_EQ(days.back(), wallTime(asuncion, 2017, 10, 31));
    const auto weeks = CalendarPeriod::monthWeeks(wallTime(asuncion, 2017, 10, 15), asuncion);
    // 1 October 2017 is a Sunday, so five weeks starting there end on Saturday 4 November.
    ASSERT_EQ(weeks.size(), 5u);
    EXPECT_EQ(weeks.back().back(), wallTime(asuncion, 2017, 11, 4));
}

TEST(CalendarPeriod, Shifting) {
    // February has no 31st, so the shift stops at its last day, the 29th in a leap year.
    EXPECT_EQ(CalendarPeriod::shifted(utc(2024, 1, 31), CalendarPeriodKind::month, 1, sundayFirst), utc(2024, 2, 29));
    EXPECT_EQ(CalendarPeriod::shifted(utc(2024, 1, 31), CalendarPeriodKind::week, -2, sundayFirst), utc(2024, 1, 17));
    EXPECT_EQ(CalendarPeriod::shifted(utc(2024, 1, 31), CalendarPeriodKind::day, 1, sundayFirst), utc(2024, 2, 1));
}

TEST(CalendarPeriod, TouchingADay) {
    const Date day = utc(2026, 12, 16);
    struct Case {
        const char* what;
        Date start, end, dayStart;
        // The day and the event are both half-open, but an event of zero length still belongs to
        // the day it sits on, even at that day's first instant.
        bool touches;
    } cases[] = {
        {"inside", utc(2026, 12, 16, 9), utc(2026, 12, 16, 10), day, true},
        {"ending at the next midnight", utc(2026, 12, 16, 23), utc(2026, 12, 17), day, true},
        {"…does not touch the next day", utc(2026, 12, 16, 23), utc(2026, 12, 17), utc(2026, 12, 17), false},
        {"zero length at midnight, that day", day, day, day, true},
        {"zero length at midnight, the day before", day, day, utc(2026, 12, 15), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CalendarPeriod::touches(c.start, c.end, c.dayStart, sundayFirst), c.touches) << c.what;
}

TEST(CalendarPeriod, IndexByDayKeepsInputOrder) {
    struct Item {
        const char* name;
        Date start, end;
    };
    const std::vector<Item> items{
        {"three days", utc(2026, 12, 14, 9), utc(2026, 12, 16, 9)},
        {"one day", utc(2026, 12, 15, 9), utc(2026, 12, 15, 10)},
        {"outside", utc(2026, 12, 20, 9), utc(2026, 12, 20, 10)},
        {"instant", utc(2026, 12, 16), utc(2026, 12, 16)},
    };
    // The index is keyed by the start of a day and filled through the two accessors, so any item
    // type with a start and an end will do.
    const auto index = CalendarPeriod::indexByDay<Item>(
        items, {utc(2026, 12, 13), utc(2026, 12, 18)}, sundayFirst, [](const Item& i) { return i.start; },
        [](const Item& i) { return i.end; });
    auto names = [&](Date day) {
        std::vector<std::string> result;
        if (auto found = index.find(day); found != index.end())
            for (const auto& item : found->second)
                result.push_back(item.name);
        return result;
    };
    // The interval covers five days, but those without an item get no key, and the item on the
    // 20th is dropped.
    EXPECT_EQ(index.size(), 3u);
    EXPECT_EQ(names(utc(2026, 12, 14)), (std::vector<std::string>{"three days"}));
    EXPECT_EQ(names(utc(2026, 12, 15)), (std::vector<std::string>{"three days", "one day"}));
    // The three-day item ends at 09:00 on the 16th and so still touches it; it comes first because
    // it came first in the input.
    EXPECT_EQ(names(utc(2026, 12, 16)), (std::vector<std::string>{"three days", "instant"}));
}

TEST(CalendarPeriod, KindRawValues) {
    EXPECT_EQ(calendarPeriodKindFromRaw(QStringLiteral("week")), CalendarPeriodKind::week);
    EXPECT_EQ(calendarPeriodKindFromRaw(QStringLiteral("year")), std::nullopt);
    // Raw values match exactly, so a capital letter is enough to give no kind.
    EXPECT_EQ(calendarPeriodKindFromRaw(QStringLiteral("Day")), std::nullopt);
    EXPECT_EQ(rawValue(CalendarPeriodKind::month), QStringLiteral("month"));
}

} // namespace
