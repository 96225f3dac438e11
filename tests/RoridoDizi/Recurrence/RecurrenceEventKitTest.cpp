/*
 * Converts recurrence rules to and from the calendar store's form and compares the results with
 * hand-written expectations. Writing needs the event's start and a calendar, because parts left
 * unset in a rule are filled from that start. Reading needs only the calendar and gives nullopt
 * for a stored shape that one rule can't express. The two directions are first tested apart with
 * tables, then chained so that a written rule is read back. Weekdays are numbered from 1 for
 * Sunday to 7 for Saturday throughout.
 */
#include "RoridoDizi/Recurrence/EventRecurrence.h"

#include "tests/RoridoDizi/CoreTestSupport.h"
#include "tests/platform/foundation/CalendarTestSupport.h"

#include <gtest/gtest.h>

using namespace orvo::core;
using orvo::platform::Calendar;
using orvo::platform::Date;
using orvo::platform::calendarstore::RecurrenceDayOfWeek;
using orvo::platform::calendarstore::RecurrenceEnd;
using orvo::platform::calendarstore::RecurrenceFrequency;
using orvo::platform::calendarstore::RecurrenceRule;
using orvo::test::gregorian;
using orvo::test::utc;
using orvo::test::wallTime;

using Frequency = EventRecurrence::Frequency;
using End = EventRecurrence::End;
using NthWeekday = EventRecurrence::NthWeekday;

namespace {

// Constants at this level are initialised from top to bottom, so the calendar has to stand above
// the date built from it.
const Calendar prague = gregorian("Europe/Prague", "cs_CZ");
// Needed for a day without a midnight: this zone's clocks jumped from 00:00 to 01:00 on 4 November
// 2018.
const Calendar saoPaulo = gregorian("America/Sao_Paulo", "pt_BR");
// Thursday 12 March 2026.
const Date thursday = wallTime(prague, 2026, 3, 12, 9);

// Defaults describe the barest rule: every single period, no end, and nothing said about the day.
// An unset weekday, day or month is not an error; it is taken from the event's start when the rule
// is written.
EventRecurrence rule(Frequency frequency, int interval = 1, std::vector<int> weekdays = {},
                     std::optional<int> dayOfMonth = std::nullopt,
                     std::optional<NthWeekday> nth = std::nullopt,
                     std::optional<int> month = std::nullopt, End end = End::never()) {
    return EventRecurrence(frequency, interval, std::move(weekdays), dayOfMonth, nth, month, end);
}

// Sets only frequency and interval and leaves the rest at the type's defaults, so a table row
// names just the parts it adds. A row that adds nothing expects no days, months or end.
RecurrenceRule stored(RecurrenceFrequency frequency, int interval = 1) {
    RecurrenceRule r;
    r.frequency = frequency;
    r.interval = interval;
    return r;
}

// Every row is written for the same start, Thursday 12 March 2026 in Prague. Rows with unset parts
// show what is taken from that start, and rows with set parts show that the start then has no say.
// The expected values come from lambdas called on the spot, since the stored type is filled field
// by field.
TEST(RecurrenceEventKit, WritesTheResolvedRule) {
    struct Case {
        const char* what;
        EventRecurrence rule;
        RecurrenceRule expected;
    } cases[] = {
        {"daily", rule(Frequency::daily, 2), stored(RecurrenceFrequency::daily, 2)},
        {"weekly takes the start's weekday", rule(Frequency::weekly),
         [] {
             RecurrenceRule r = stored(RecurrenceFrequency::weekly);
             // 5 is Thursday, taken from the start. The second number is the week number, and 0
             // means none.
             r.daysOfTheWeek = {{5, 0}};
             return r;
         }()},
        {"weekly on two days", rule(Frequency::weekly, 3, {2, 4}),
         [] {
             RecurrenceRule r = stored(RecurrenceFrequency::weekly, 3);
             // The rule names its own days, so the start's Thursday is not added to them.
             r.daysOfTheWeek = {{2, 0}, {4, 0}};
             return r;
         }()},
        {"last Monday", rule(Frequency::monthly, 1, {}, 5, NthWeekday{2, -1}),
         [] {
             RecurrenceRule r = stored(RecurrenceFrequency::monthly);
             // The rule also carries day of month 5, but an n-th weekday wins over it: only Monday
             // with -1, the last one, is written, and no day of the month.
             r.daysOfTheWeek = {{2, -1}};
             return r;
         }()},
        {"monthly takes the start's day", rule(Frequency::monthly),
         [] {
             RecurrenceRule r = stored(RecurrenceFrequency::monthly);
             // The 12 comes from the start, 12 March.
             r.daysOfTheMonth = {12};
             return r;
         }()},
        {"yearly takes the start's day and month", rule(Frequency::yearly),
         [] {
             RecurrenceRule r = stored(RecurrenceFrequency::yearly);
             r.daysOfTheMonth = {12};
             // A yearly rule needs a month as well as a day; both are read off the start, giving
             // 12 and 3.
             r.monthsOfTheYear = {3};
             return r;
         }()},
        {"count 0 is written as 1",
         rule(Frequency::daily, 1, {}, std::nullopt, std::nullopt, std::nullopt, End::count(0)),
         [] {
             RecurrenceRule r = stored(RecurrenceFrequency::daily);
             // A count below one is raised on writing. Reading does not do this: the last row of
             // the next test keeps a stored 0 as 0.
             r.recurrenceEnd = RecurrenceEnd::byCount(1);
             return r;
         }()},
        {"until ends on the last second of the day",
         rule(Frequency::daily, 1, {}, std::nullopt, std::nullopt, std::nullopt,
              End::until(wallTime(prague, 2026, 3, 10))),
         [] {
             RecurrenceRule r = stored(RecurrenceFrequency::daily);
             // The rule ends at midnight on 10 March, but the last second is stored so that the
             // whole day still belongs to the series. The end lies before the start of 12 March
             // and is written all the same.
             r.recurrenceEnd = RecurrenceEnd::byDate(wallTime(prague, 2026, 3, 10, 23, 59, 59));
             return r;
         }()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.rule.eventKitRule(thursday, prague), c.expected) << c.what;
}

// A stored part that would change the meaning gives nullopt rather than a rule that silently
// repeats on other days. A few values are repaired instead: interval 0 reads as 1, and day of
// month 40 is clamped to 31.
TEST(RecurrenceEventKit, ReadsOnlyShapesARuleCanHold) {
    // The parameter is a plain function pointer, so the lambdas passed in can't capture anything.
    // The interval stays at 1.
    const auto with = [](RecurrenceFrequency frequency, void (*fill)(RecurrenceRule&)) {
        RecurrenceRule r = stored(frequency);
        fill(r);
        return r;
    };
    struct Case {
        const char* what;
        // The member shares its name with the helper function, but hides it only inside the
        // struct; the rows below still call the function.
        RecurrenceRule stored;
        std::optional<EventRecurrence> expected;
    } cases[] = {
        {"daily", stored(RecurrenceFrequency::daily, 0), rule(Frequency::daily)},
        {"daily with a day of the week",
         with(RecurrenceFrequency::daily,
              [](RecurrenceRule& r) {
                  // A daily rule has no place for a weekday. Dropping it would turn one day a week
                  // into every day.
                  r.daysOfTheWeek = {{2, 0}};
              }),
         std::nullopt},
        {"daily with a month",
         with(RecurrenceFrequency::daily, [](RecurrenceRule& r) { r.monthsOfTheYear = {5}; }),
         std::nullopt},
        {"weekly Monday and Wednesday, month ignored",
         with(RecurrenceFrequency::weekly,
              [](RecurrenceRule& r) {
                  // Shows three repairs at once: 9 is outside 1 to 7 and is dropped, the second 4
                  // is merged, and the rest is sorted, which leaves 2 and 4.
                  r.daysOfTheWeek = {{4, 0}, {2, 0}, {4, 0}, {9, 0}};
                  // Only the weekly reader passes over a month; the daily and monthly rows with a
                  // month give nullopt.
                  r.monthsOfTheYear = {5};
              }),
         rule(Frequency::weekly, 1, {2, 4})},
        {"weekly with a week number",
         with(RecurrenceFrequency::weekly,
              [](RecurrenceRule& r) {
                  // The same Monday with week number 0 would be accepted, as in the row above.
                  r.daysOfTheWeek = {{2, 1}};
              }),
         std::nullopt},
        {"weekly with a set position",
         with(RecurrenceFrequency::weekly, [](RecurrenceRule& r) { r.setPositions = {1}; }),
         std::nullopt},
        {"monthly on day -1",
         with(RecurrenceFrequency::monthly, [](RecurrenceRule& r) { r.daysOfTheMonth = {-1}; }),
         std::nullopt},
        {"monthly on days 1 and 15",
         with(RecurrenceFrequency::monthly,
              [](RecurrenceRule& r) {
                  // A rule holds a single day of the month, so a list of two can't be kept.
                  r.daysOfTheMonth = {1, 15};
              }),
         std::nullopt},
        {"monthly with a month",
         with(RecurrenceFrequency::monthly,
              [](RecurrenceRule& r) {
                  r.daysOfTheMonth = {3};
                  // Day 3 alone would fit a monthly rule; the month is what makes this row fail.
                  r.monthsOfTheYear = {5};
              }),
         std::nullopt},
        {"yearly on 10 June",
         with(RecurrenceFrequency::yearly,
              [](RecurrenceRule& r) {
                  r.daysOfTheMonth = {10};
                  r.monthsOfTheYear = {6};
              }),
         rule(Frequency::yearly, 1, {}, 10, std::nullopt, 6)},
        {"yearly in two months",
         with(RecurrenceFrequency::yearly,
              [](RecurrenceRule& r) {
                  // As with days, there is room for one month only.
                  r.monthsOfTheYear = {6, 7};
              }),
         std::nullopt},
        {"last Monday by set position",
         with(RecurrenceFrequency::monthly,
              [](RecurrenceRule& r) {
                  r.daysOfTheWeek = {{2, 0}};
                  // Weekday 2 without a week number plus set position -1 means the last Monday,
                  // and gives the same rule as a weekday stored with week number -1.
                  r.setPositions = {-1};
              }),
         rule(Frequency::monthly, 1, {}, std::nullopt, NthWeekday{2, -1})},
        {"two set positions",
         with(RecurrenceFrequency::monthly,
              [](RecurrenceRule& r) {
                  r.daysOfTheWeek = {{2, 0}};
                  // First and third Monday would need two ordinals, and a rule has one.
                  r.setPositions = {1, 3};
              }),
         std::nullopt},
        {"every Monday of the month",
         with(RecurrenceFrequency::monthly,
              [](RecurrenceRule& r) {
                  // With neither a week number nor a set position this means all Mondays, which no
                  // single n-th weekday can say.
                  r.daysOfTheWeek = {{2, 0}};
              }),
         std::nullopt},
        {"second Monday by week number",
         with(RecurrenceFrequency::monthly,
              [](RecurrenceRule& r) {
                  // The other spelling of an n-th weekday: the ordinal sits in the weekday itself
                  // and no set position is needed.
                  r.daysOfTheWeek = {{2, 2}};
              }),
         rule(Frequency::monthly, 1, {}, std::nullopt, NthWeekday{2, 2})},
        {"fifth Monday",
         with(RecurrenceFrequency::monthly,
              [](RecurrenceRule& r) {
                  // An ordinal of 5 is refused, while 2 and -1 are read.
                  r.daysOfTheWeek = {{2, 5}};
              }),
         std::nullopt},
        {"week number and set position",
         with(RecurrenceFrequency::monthly,
              [](RecurrenceRule& r) {
                  r.daysOfTheWeek = {{2, 2}};
                  // Both places give the ordinal 2, yet the pair is refused even though they
                  // agree.
                  r.setPositions = {2};
              }),
         std::nullopt},
        {"n-th weekday and a day of month",
         with(RecurrenceFrequency::monthly,
              [](RecurrenceRule& r) {
                  r.daysOfTheWeek = {{2, 2}};
                  // The second Monday and the 3rd are two conditions at once; the reader doesn't
                  // choose between them.
                  r.daysOfTheMonth = {3};
              }),
         std::nullopt},
        {"two weekdays",
         with(RecurrenceFrequency::monthly,
              [](RecurrenceRule& r) {
                  r.daysOfTheWeek = {{2, 1}, {3, 1}};
              }),
         std::nullopt},
        {"a weekday number out of range",
         with(RecurrenceFrequency::monthly,
              [](RecurrenceRule& r) {
                  // The weekly reader drops a 9 and goes on with the other days. Here it is the
                  // only weekday, and the result is nullopt, not a plain monthly rule.
                  r.daysOfTheWeek = {{9, 1}};
              }),
         std::nullopt},
        {"a set position without a weekday",
         with(RecurrenceFrequency::monthly, [](RecurrenceRule& r) { r.setPositions = {1}; }),
         std::nullopt},
        {"day 40 is clamped",
         with(RecurrenceFrequency::yearly, [](RecurrenceRule& r) { r.daysOfTheMonth = {40}; }),
         rule(Frequency::yearly, 1, {}, 31)},
        {"weeks of the year",
         with(RecurrenceFrequency::yearly, [](RecurrenceRule& r) { r.weeksOfTheYear = {20}; }),
         std::nullopt},
        {"days of the year",
         with(RecurrenceFrequency::yearly, [](RecurrenceRule& r) { r.daysOfTheYear = {100}; }),
         std::nullopt},
        {"hourly", stored(RecurrenceFrequency::hourly), std::nullopt},
        {"count kept as stored",
         with(RecurrenceFrequency::daily,
              [](RecurrenceRule& r) { r.recurrenceEnd = RecurrenceEnd::byCount(0); }),
         rule(Frequency::daily, 1, {}, std::nullopt, std::nullopt, std::nullopt, End::count(0))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EventRecurrence::fromEventKit(c.stored, prague), c.expected) << c.what;
}

// The end of a day is found by the calendar, not by adding 24 hours. On 29 March 2026 Prague's day
// has 23 hours, so 24 hours less a second after midnight would be 00:59:59 on 30 March; the right
// end is 21:59:59 UTC. São Paulo's 4 November 2018 starts at 01:00, which is 03:00 UTC, and ends
// at 01:59:59 UTC on the 5th.
TEST(RecurrenceEventKit, UntilIsStoredAsTheLastSecondAndReadBackAsTheDay) {
    struct Case {
        const char* what;
        Calendar calendar;
        Date untilDay;
        Date storedEnd;
    } cases[] = {
        {"10 March", prague, wallTime(prague, 2026, 3, 10),
         wallTime(prague, 2026, 3, 10, 23, 59, 59)},
        {"Prague's spring change", prague, wallTime(prague, 2026, 3, 29),
         utc(2026, 3, 29, 21, 59, 59)},
        {"São Paulo's skipped midnight", saoPaulo, utc(2018, 11, 4, 3),
         utc(2018, 11, 5, 1, 59, 59)},
    };
    for (const auto& c : cases) {
        const EventRecurrence r = rule(Frequency::daily, 1, {}, std::nullopt, std::nullopt,
                                       std::nullopt, End::until(c.untilDay));
        // The end day doubles as the start. That has no effect on the rule, as a daily one takes
        // nothing from its start.
        const RecurrenceRule written = r.eventKitRule(c.untilDay, c.calendar);
        // Must stop the test on failure, because the next line dereferences the optional.
        ASSERT_TRUE(written.recurrenceEnd) << c.what;
        EXPECT_EQ(written.recurrenceEnd->endDate, c.storedEnd) << c.what;
        // The stored last second has to read back as an end equal to the one built from the day's
        // first moment.
        EXPECT_EQ(EventRecurrence::fromEventKit(written, c.calendar), r) << c.what;
    }
}

// The result is compared with the resolved rule, not with the original, because writing fills in
// the unset parts. A bare weekly rule comes back with weekday 5, and a bare yearly one with day 12
// and month 3.
TEST(RecurrenceEventKit, RoundTripGivesTheResolvedRule) {
    // The values include edges: weekdays 1 and 7, the fourth Friday, and the last Thursday of
    // November, which needs weekday, ordinal and month together.
    const std::vector<EventRecurrence> rules = {
        rule(Frequency::daily, 4, {}, std::nullopt, std::nullopt, std::nullopt, End::count(7)),
        rule(Frequency::weekly),
        rule(Frequency::weekly, 2, {1, 7}),
        rule(Frequency::monthly),
        rule(Frequency::monthly, 1, {}, std::nullopt, NthWeekday{6, 4}),
        rule(Frequency::yearly, 3),
        rule(Frequency::yearly, 1, {}, std::nullopt, NthWeekday{5, -1}, 11),
    };
    for (const auto& r : rules)
        EXPECT_EQ(EventRecurrence::fromEventKit(r.eventKitRule(thursday, prague), prague),
                  r.resolved(thursday, prague));
}

} // namespace
