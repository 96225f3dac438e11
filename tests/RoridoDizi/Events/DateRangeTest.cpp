/*
 * Checks the day facts, the today checks and the past check of a date range. A range takes a
 * start, an end, an optional time zone and a shared clock; facts about midnight, day and month are
 * worked out in that zone, while the today and past checks also ask the clock. The end used for
 * display can lie one second before the real one, and the day and month facts rest on it.
 */
#include "RoridoDizi/Events/DateRange.h"
#include "RoridoDizi/Events/EventModel.h"

#include "tests/RoridoDizi/CoreTestSupport.h"
#include "tests/RoridoDizi/FixedDateProvider.h"
#include "tests/platform/foundation/CalendarTestSupport.h"

#include <gtest/gtest.h>

using orvo::core::DateRange;
using orvo::core::EventModel;
using orvo::platform::Calendar;
using orvo::platform::Date;
using orvo::test::FixedDateProvider;
using orvo::test::gregorian;
using orvo::test::utc;
using orvo::test::wallTime;
using orvo::test::zone;

namespace {

const Calendar prague = gregorian("Europe/Prague", "cs_CZ");

Date at(int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return wallTime(prague, 2026, month, day, hour, minute, second);
}

// The default clock of 1 June lies outside the ranges tested with it, since those tests read facts
// that do not depend on now.
std::shared_ptr<FixedDateProvider> provider(Date now = at(6, 1, 12)) {
    return std::make_shared<FixedDateProvider>(prague, now);
}

// When the end reads 00:00 or 23:59, fixedEnd is one second earlier, so an all-day range ending on
// 11 March at 00:00 still counts as one day. An empty range keeps its end, which would otherwise
// come before its start. At 00:00:30 the shift gives 00:00:29, still the next day, so isSingleDay
// is false.
TEST(DateRange, MidnightFacts) {
    struct Case {
        const char* what;
        Date start, end;
        Date fixedEnd;
        bool startsMidnight, endsMidnight, isSingleDay, isSameMonth;
    } cases[] = {
        {"empty range at midnight", at(3, 10), at(3, 10), at(3, 10), true, true, true, true},
        {"all day", at(3, 10), at(3, 11), at(3, 10, 23, 59, 59), true, true, true, true},
        {"all day on Prague's 23-hour day", at(3, 29), at(3, 30), at(3, 29, 23, 59, 59), true, true,
         true, true},
        {"all day on Prague's 25-hour day", at(10, 25), at(10, 26), at(10, 25, 23, 59, 59), true,
         true, true, true},
        {"until 23:59", at(3, 10, 22), at(3, 10, 23, 59), at(3, 10, 23, 58, 59), false, true, true,
         true},
        {"seconds are not looked at", at(3, 10, 22), at(3, 11, 0, 0, 30), at(3, 11, 0, 0, 29),
         false, true, false, true},
        {"ending at 00:01 keeps its end", at(3, 10, 22), at(3, 11, 0, 1), at(3, 11, 0, 1), false,
         false, false, true},
        {"into the next month", at(3, 31, 10), at(4, 1, 10), at(4, 1, 10), false, false, false,
         false},
        {"ending at the next month's midnight", at(3, 31, 10), at(4, 1), at(3, 31, 23, 59, 59),
         false, true, true, true},
    };
    for (const auto& c : cases) {
        const DateRange range(c.start, c.end, std::nullopt, provider());
        EXPECT_EQ(range.fixedEnd(), c.fixedEnd) << c.what;
        EXPECT_EQ(range.startsMidnight(), c.startsMidnight) << c.what;
        EXPECT_EQ(range.endsMidnight(), c.endsMidnight) << c.what;
        EXPECT_EQ(range.isSingleDay(), c.isSingleDay) << c.what;
        EXPECT_EQ(range.isSameMonth(), c.isSameMonth) << c.what;
    }
}

TEST(DateRange, DayFactsAreTakenInTheRangesZone) {
    // 03:00 UTC is midnight in São Paulo (UTC−3 in 2026) and 04:00 or 05:00 in Prague.
    const auto source = provider();
    const DateRange inSaoPaulo(utc(2026, 3, 10, 3), utc(2026, 3, 11, 3), zone("America/Sao_Paulo"),
                               source);
    EXPECT_TRUE(inSaoPaulo.endsMidnight());
    EXPECT_TRUE(inSaoPaulo.isSingleDay());
    // In Prague the same instants run from 04:00 on 10 March to 04:00 on 11 March, hence two days.
    const DateRange inProvidersZone(utc(2026, 3, 10, 3), utc(2026, 3, 11, 3), std::nullopt, source);
    EXPECT_FALSE(inProvidersZone.endsMidnight());
    EXPECT_FALSE(inProvidersZone.isSingleDay());
    EXPECT_EQ(inProvidersZone.timeZone(), zone("Europe/Prague"));

    EventModel event;
    event.start = utc(2026, 3, 10, 3);
    event.end = utc(2026, 3, 11, 3);
    EXPECT_TRUE(event.range(source, zone("America/Sao_Paulo")).startsMidnight());
    EXPECT_FALSE(event.range(source).startsMidnight());
}

TEST(DateRange, DayFactsAreKeptWhileTodayFollowsTheClock) {
    const auto source = provider(at(3, 10, 12));
    const DateRange range(at(3, 10, 9), at(3, 11), std::nullopt, source);
    EXPECT_TRUE(range.isSingleDay());
    EXPECT_TRUE(range.endsMidnight());
    EXPECT_TRUE(range.startsToday());
    EXPECT_TRUE(range.endsToday()); // it ends, for display, at 23:59:59 today

    // The range shares this clock, so moving it changes the answers without building a new range.
    // endsToday turns false although the raw end, 11 March 00:00, is now today, since the end for
    // display is 10 March 23:59:59.
    source->setNow(at(3, 11, 12));
    EXPECT_TRUE(range.isSingleDay());
    EXPECT_TRUE(range.endsMidnight());
    EXPECT_FALSE(range.startsToday());
    EXPECT_FALSE(range.endsToday());
}

TEST(DateRange, IsPastComparesWholeSeconds) {
    // Fractions are dropped on both sides: the end is 10:00:00.2 and a clock at 10:00:00.9 is
    // still in the same second, so the range is past from 10:00:01.
    const Date end = at(3, 10, 10).addingSeconds(0.2);
    struct Case {
        const char* what;
        Date now;
        bool isPast;
    } cases[] = {
        {"before the end", at(3, 10, 9), false},
        {"same second, later", end.addingSeconds(0.7), false},
        {"next second", at(3, 10, 10, 0, 1), true},
    };
    for (const auto& c : cases) {
        const DateRange range(at(3, 10, 9), end, std::nullopt, provider(c.now));
        EXPECT_EQ(range.isPast(), c.isPast) << c.what;
    }
}

TEST(DateRange, ConstantsSetOnlyHourAndMinute) {
    orvo::platform::DateComponents start;
    start.hour = 0;
    start.minute = 0;
    orvo::platform::DateComponents end;
    end.hour = 23;
    end.minute = 59;
    EXPECT_EQ(DateRange::midnightStart, start);
    EXPECT_EQ(DateRange::midnightEnd, end);
}

} // namespace
