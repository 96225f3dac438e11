/*
 * Checks the recurrence rule of an event as a value and as a calculation on calendar days. One
 * group of tests covers what the constructor corrects, what the fields accept afterwards, and
 * equality and hashing. The other covers the steps a rule goes through with a calendar: filling in
 * its pattern from the start date, testing a day against it, finding the first occurrence and
 * turning an until date into the last instant it allows. Many expected times are written in UTC,
 * because a wall time is missing or ambiguous where clocks change. The calendars are shared
 * constants, and each test builds its own rules.
 */
#include "RoridoDizi/Recurrence/EventRecurrence.h"
#include "RoridoDizi/Recurrence/EventRecurrenceUpdate.h"

#include "tests/RoridoDizi/CoreTestSupport.h"
#include "tests/platform/foundation/CalendarTestSupport.h"

#include <gtest/gtest.h>

#include <QSet>

#include <unordered_set>

using orvo::core::EventRecurrence;
using orvo::core::EventRecurrenceUpdate;
using orvo::platform::Calendar;
using orvo::platform::Date;
using orvo::test::gregorian;
using orvo::test::utc;
using orvo::test::wallTime;

using Frequency = EventRecurrence::Frequency;
using End = EventRecurrence::End;
using NthWeekday = EventRecurrence::NthWeekday;

namespace {

// São Paulo skipped midnight on 2018-11-04 and repeated 23:00–24:00 on 2019-02-16; Prague
// skips 02:00–03:00 on 2026-03-29 and repeats it on 2026-10-25.
const Calendar utcCalendar = gregorian("UTC");
const Calendar saoPaulo = gregorian("America/Sao_Paulo", "pt_BR");
const Calendar prague = gregorian("Europe/Prague", "cs_CZ");

// Goes through the constructor, so expected values built here are normalised just like the inputs.
// Arguments left out mean interval 1, no day pattern and no end.
EventRecurrence rule(Frequency frequency, int interval = 1, std::vector<int> weekdays = {},
                     std::optional<int> dayOfMonth = std::nullopt,
                     std::optional<NthWeekday> nth = std::nullopt,
                     std::optional<int> month = std::nullopt, End end = End::never()) {
    return EventRecurrence(frequency, interval, std::move(weekdays), dayOfMonth, nth, month, end);
}

TEST(EventRecurrence, ConstructorNormalisesOnlyWhatItMust) {
    const NthWeekday nth{9, 7};
    // Each argument breaks a different limit. The weekdays 9 and 0 lie outside 1 to 7 and are
    // dropped, and the second 2 is removed as a duplicate. Day 40 and month 13 are pulled back to
    // 31 and 12 instead of being dropped.
    const EventRecurrence r =
        rule(Frequency::monthly, 0, {9, 2, 2, 0, 7}, 40, nth, 13, End::count(-3));
    EXPECT_EQ(r.interval, 1);
    EXPECT_EQ(r.weekdays, (std::vector<int>{2, 7}));
    EXPECT_EQ(r.dayOfMonth, 31);
    EXPECT_EQ(r.month, 12);
    EXPECT_EQ(r.nthWeekday, nth); // stored without checks
    // A negative count is kept as given too, so code that reads the end cannot count on a positive
    // number.
    EXPECT_EQ(r.end, End::count(-3));

    struct Case {
        const char* what;
        int interval;
        // Zero is a value and is raised to 1, while an unset day or month stays unset. The
        // difference matters later, because resolved() fills in only what is unset.
        std::optional<int> dayOfMonth, month;
        int expectedInterval;
        std::optional<int> expectedDay, expectedMonth;
    } cases[] = {
        {"negative interval", -4, 0, 0, 1, 1, 1},
        {"interval kept", 3, std::nullopt, std::nullopt, 3, std::nullopt, std::nullopt},
        {"in range", 1, 15, 6, 1, 15, 6},
    };
    for (const auto& c : cases) {
        const EventRecurrence normalised =
            rule(Frequency::yearly, c.interval, {}, c.dayOfMonth, std::nullopt, c.month);
        EXPECT_EQ(normalised.interval, c.expectedInterval) << c.what;
        EXPECT_EQ(normalised.dayOfMonth, c.expectedDay) << c.what;
        EXPECT_EQ(normalised.month, c.expectedMonth) << c.what;
    }
}

// Normalising happens at construction only. After a direct assignment the interval can be 0 and
// the weekdays unsorted, so code that reads a rule cannot rely on the constructor's limits.
TEST(EventRecurrence, FieldsStoreWhatTheyAreGiven) {
    EventRecurrence r = EventRecurrence::daily();
    r.interval = 0;
    r.weekdays = {7, 2};
    EXPECT_EQ(r.interval, 0);
    EXPECT_EQ(r.weekdays, (std::vector<int>{7, 2}));
}

TEST(EventRecurrence, PresetsHaveIntervalOneAndNoEnd) {
    EXPECT_EQ(EventRecurrence::daily(), rule(Frequency::daily));
    EXPECT_EQ(EventRecurrence::weekly(), rule(Frequency::weekly));
    EXPECT_EQ(EventRecurrence::monthly(), rule(Frequency::monthly));
    EXPECT_EQ(EventRecurrence::yearly(), rule(Frequency::yearly));
    // The weekdays are listed from Friday down to Monday. Equality compares the stored order, so
    // this holds only if both rules end up storing them in the same order.
    EXPECT_EQ(EventRecurrence::weekdaysOnly(), rule(Frequency::weekly, 1, {6, 5, 4, 3, 2}));
    EXPECT_EQ(EventRecurrence::rawValue(Frequency::monthly), QStringLiteral("monthly"));
    EXPECT_EQ(EventRecurrence::frequencyFromRaw(QStringLiteral("yearly")), Frequency::yearly);
    // The lookup respects case, and an unknown name gives no value instead of a default frequency.
    EXPECT_EQ(EventRecurrence::frequencyFromRaw(QStringLiteral("Yearly")), std::nullopt);
}

TEST(EventRecurrence, ResolvedSpellsOutThePatternFromTheStart) {
    // The start supplies whatever a rule leaves open: weekday 4, day of month 11 and month 3.
    const Date wednesday11March = wallTime(utcCalendar, 2026, 3, 11, 9);
    // An ordinal of -1 means the last such weekday of the month, here the last Friday.
    const NthWeekday lastFriday{6, -1};
    // Each frequency keeps only the pattern parts it uses and drops the rest: daily none, weekly
    // the weekdays, monthly either an n-th weekday or a day, yearly the same plus a month. An n-th
    // weekday takes precedence, so the day 5 beside it disappears and the start's day is not
    // filled in. Interval and end pass through unchanged.
    struct Case {
        const char* what;
        EventRecurrence input;
        EventRecurrence expected;
    } cases[] = {
        {"weekly without weekdays takes the start's", rule(Frequency::weekly),
         rule(Frequency::weekly, 1, {4})},
        {"weekly keeps its weekdays", rule(Frequency::weekly, 2, {2, 6}, 5, lastFriday, 3),
         rule(Frequency::weekly, 2, {2, 6})},
        {"daily drops the day pattern",
         rule(Frequency::daily, 1, {2}, 5, lastFriday, 3, End::count(4)),
         rule(Frequency::daily, 1, {}, std::nullopt, std::nullopt, std::nullopt, End::count(4))},
        {"monthly n-th weekday loses the day", rule(Frequency::monthly, 1, {2}, 5, lastFriday, 3),
         rule(Frequency::monthly, 1, {}, std::nullopt, lastFriday)},
        {"monthly without pattern gets the start's day", rule(Frequency::monthly, 3),
         rule(Frequency::monthly, 3, {}, 11)},
        {"monthly keeps its day", rule(Frequency::monthly, 1, {}, 31),
         rule(Frequency::monthly, 1, {}, 31)},
        {"yearly gets the start's day and month", rule(Frequency::yearly),
         rule(Frequency::yearly, 1, {}, 11, std::nullopt, 3)},
        {"yearly keeps its month", rule(Frequency::yearly, 1, {}, std::nullopt, lastFriday, 7),
         rule(Frequency::yearly, 1, {}, std::nullopt, lastFriday, 7)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.input.resolved(wednesday11March, utcCalendar), c.expected) << c.what;
}

TEST(EventRecurrence, ResolvedReadsTheDayInTheCalendarsZone) {
    // 02:00 UTC on Thursday 12 March is still Wednesday 11 March in São Paulo.
    const Date instant = utc(2026, 3, 12, 2);
    // The same instant gives weekday 4 at 23:00 local time in São Paulo and weekday 5 in UTC, so
    // resolving with another calendar than the event's can move a weekly rule by a day.
    EXPECT_EQ(EventRecurrence::weekly().resolved(instant, saoPaulo).weekdays, std::vector<int>{4});
    EXPECT_EQ(EventRecurrence::weekly().resolved(instant, utcCalendar).weekdays,
              std::vector<int>{5});
}

TEST(EventRecurrence, UntilInstantIsTheLastSecondOfTheUntilDay) {
    // The expected instant is one second before the next local day begins, however long the day
    // is. Adding 24 hours to the start of 29 March in Prague would overshoot: that day has 23
    // hours, so the limit would fall at 00:59:59 on 30 March. On São Paulo's day with the repeated
    // hour, 23:59:59 comes twice and the second one counts, 02:59:59 UTC.
    struct Case {
        const char* what;
        Calendar calendar;
        Date until;
        Date expected;
    } cases[] = {
        {"ordinary day", prague, wallTime(prague, 2026, 3, 10),
         wallTime(prague, 2026, 3, 10, 23, 59, 59)},
        {"the until date's time of day does not matter", prague,
         wallTime(prague, 2026, 3, 10, 17, 45), wallTime(prague, 2026, 3, 10, 23, 59, 59)},
        {"Prague spring day of 23 hours", prague, wallTime(prague, 2026, 3, 29),
         utc(2026, 3, 29, 21, 59, 59)},
        {"Prague autumn day of 25 hours", prague, wallTime(prague, 2026, 10, 25),
         utc(2026, 10, 25, 22, 59, 59)},
        {"São Paulo day whose midnight was skipped", saoPaulo, utc(2018, 11, 4, 15),
         utc(2018, 11, 5, 1, 59, 59)},
        {"São Paulo day before the skipped midnight", saoPaulo, utc(2018, 11, 3, 15),
         utc(2018, 11, 4, 2, 59, 59)},
        {"São Paulo day with the repeated hour", saoPaulo, utc(2019, 2, 16, 15),
         utc(2019, 2, 17, 2, 59, 59)},
    };
    for (const auto& c : cases) {
        const EventRecurrence r = rule(Frequency::daily, 1, {}, std::nullopt, std::nullopt,
                                       std::nullopt, End::until(c.until));
        EXPECT_EQ(r.untilInstant(c.calendar), c.expected) << c.what;
    }
    // An end by count, or no end at all, has no until instant. Callers have to handle the empty
    // result as "no limit by date".
    EXPECT_EQ(rule(Frequency::daily, 1, {}, std::nullopt, std::nullopt, std::nullopt, End::count(3))
                  .untilInstant(prague),
              std::nullopt);
    EXPECT_EQ(EventRecurrence::daily().untilInstant(prague), std::nullopt);
}

TEST(EventRecurrence, MatchesTheDayPattern) {
    // Noon in UTC, the zone the rules are tested in, so `day` names the same calendar day for the
    // rule and for the reader.
    const auto day = [](int month, int dayOfMonth) {
        return wallTime(utcCalendar, 2026, month, dayOfMonth, 12);
    };
    // March 2026: Mondays 2, 9, 16, 23, 30. February 2026: Mondays 2, 9, 16, 23.
    struct Case {
        const char* what;
        // Only the day pattern decides. The interval plays no part, as the daily rule with
        // interval 5 shows by matching a day without any start to count from.
        EventRecurrence rule;
        Date day;
        // An open pattern matches every day, so an unresolved weekly or monthly rule is wider than
        // the same rule after resolved(). Ordinals 4 and -1 can both fit one day: 23 February is
        // the fourth Monday and also the last, since 23 + 7 = 30 is past the 28 days of the month.
        // 23 March is the fourth only, because the 30th is a Monday as well.
        bool matches;
    } cases[] = {
        {"daily every day", rule(Frequency::daily, 5), day(3, 7), true},
        {"weekly without weekdays every day", rule(Frequency::weekly), day(3, 7), true},
        {"weekly on a listed weekday", rule(Frequency::weekly, 1, {2, 4}), day(3, 11), true},
        {"weekly on another weekday", rule(Frequency::weekly, 1, {2, 4}), day(3, 12), false},
        {"last Monday", rule(Frequency::monthly, 1, {}, std::nullopt, NthWeekday{2, -1}),
         day(3, 30), true},
        {"fourth Monday that is not last is not last",
         rule(Frequency::monthly, 1, {}, std::nullopt, NthWeekday{2, -1}), day(3, 23), false},
        {"fifth Monday", rule(Frequency::monthly, 1, {}, std::nullopt, NthWeekday{2, 5}),
         day(3, 30), true},
        {"fourth Monday that is also last",
         rule(Frequency::monthly, 1, {}, std::nullopt, NthWeekday{2, 4}), day(2, 23), true},
        {"last Monday of a four-Monday month",
         rule(Frequency::monthly, 1, {}, std::nullopt, NthWeekday{2, -1}), day(2, 23), true},
        {"n-th weekday beats the day of month",
         rule(Frequency::monthly, 1, {}, 23, NthWeekday{3, 4}), day(2, 23), false},
        {"day of month", rule(Frequency::monthly, 1, {}, 10), day(4, 10), true},
        {"other day of month", rule(Frequency::monthly, 1, {}, 10), day(4, 11), false},
        {"monthly without pattern", rule(Frequency::monthly), day(4, 11), true},
        {"yearly in its month", rule(Frequency::yearly, 1, {}, 10, std::nullopt, 3), day(3, 10),
         true},
        {"yearly in another month", rule(Frequency::yearly, 1, {}, 10, std::nullopt, 3), day(4, 10),
         false},
        {"yearly without month", rule(Frequency::yearly, 1, {}, 10), day(4, 10), true},
    };
    // Where a rule has both an n-th weekday and a day of month, only the n-th weekday is checked:
    // 23 February fits day 23 but is a Monday, so a rule for the fourth Tuesday rejects it.
    for (const auto& c : cases)
        EXPECT_EQ(c.rule.matches(c.day, utcCalendar), c.matches) << c.what;
}

TEST(EventRecurrence, FirstOccurrenceKeepsTheTimeOfDay) {
    // The result is the first matching day from `from` on, `from` itself included, at the same
    // local clock time. Elapsed time therefore varies: 10:00 to 10:00 takes 23 hours over Prague's
    // spring change, from 09:00 to 08:00 UTC, and 25 hours over the autumn one.
    struct Case {
        const char* what;
        Calendar calendar;
        // Months too short for the rule are skipped, not shortened: day 31 from 10 February gives
        // 31 March, not 28 February. A leap day needs a search of about three years, from 1 March
        // 2025 to 29 February 2028.
        EventRecurrence rule;
        // When this day already matches, its instant has to survive. 01:30 UTC on 25 October is
        // the second 02:30 in Prague; rebuilding it from its clock time could pick the first one,
        // an hour earlier.
        Date from;
        // A clock time that is skipped moves to the first valid one: 00:30 on 4 November 2018 does
        // not exist in São Paulo, so the result is 01:00, which is 03:00 UTC. A repeated time
        // takes its first pass, so 23:30 on 16 February 2019 is 01:30 UTC and not 02:30. For a day
        // that never comes, such as 30 February, the result is `from` itself, so it need not match
        // the rule.
        Date expected;
    } cases[] = {
        {"monthly on day 31 from 10 February, across Prague's spring change", prague,
         rule(Frequency::monthly, 1, {}, 31), wallTime(prague, 2026, 2, 10, 9, 30),
         wallTime(prague, 2026, 3, 31, 9, 30)},
        {"Sunday of Prague's spring change", prague, rule(Frequency::weekly, 1, {1}),
         wallTime(prague, 2026, 3, 28, 10), utc(2026, 3, 29, 8)},
        {"Sunday of Prague's autumn change", prague, rule(Frequency::weekly, 1, {1}),
         wallTime(prague, 2026, 10, 24, 10), utc(2026, 10, 25, 9)},
        {"the Prague change day itself", prague, rule(Frequency::weekly, 1, {1}),
         utc(2026, 10, 25, 1, 30), utc(2026, 10, 25, 1, 30)},
        {"São Paulo day whose midnight was skipped", saoPaulo, rule(Frequency::weekly, 1, {1}),
         utc(2018, 11, 3, 13), utc(2018, 11, 4, 12)},
        {"a skipped clock time moves to the first valid time", saoPaulo,
         rule(Frequency::weekly, 1, {1}), utc(2018, 11, 3, 3, 30), utc(2018, 11, 4, 3)},
        {"São Paulo day with the repeated hour takes the first", saoPaulo,
         rule(Frequency::weekly, 1, {7}), utc(2019, 2, 16, 1, 30), utc(2019, 2, 17, 1, 30)},
        {"daily is the date itself whatever the interval", prague, rule(Frequency::daily, 9),
         wallTime(prague, 2026, 5, 5, 7, 15), wallTime(prague, 2026, 5, 5, 7, 15)},
        {"29 February four years on", utcCalendar,
         rule(Frequency::yearly, 1, {}, 29, std::nullopt, 2), wallTime(utcCalendar, 2025, 3, 1, 8),
         wallTime(utcCalendar, 2028, 2, 29, 8)},
        {"30 February never comes", utcCalendar,
         rule(Frequency::yearly, 1, {}, 30, std::nullopt, 2), wallTime(utcCalendar, 2026, 1, 5, 8),
         wallTime(utcCalendar, 2026, 1, 5, 8)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.rule.firstOccurrence(c.from, c.calendar), c.expected)
            << c.what << ": "
            << c.rule.firstOccurrence(c.from, c.calendar).debugDescription().toStdString();
    }
}

TEST(EventRecurrence, FirstOccurrenceDropsTheFractionOfASecond) {
    // Tuesday 5 May with a fraction of a second. The daily rule matches this same day and the
    // weekly one the Wednesday after, so the fraction has to go whether or not the day moves.
    const Date from = wallTime(prague, 2026, 5, 5, 7, 15, 20).addingSeconds(0.75);
    EXPECT_EQ(EventRecurrence::daily().firstOccurrence(from, prague),
              wallTime(prague, 2026, 5, 5, 7, 15, 20));
    EXPECT_EQ(rule(Frequency::weekly, 1, {4}).firstOccurrence(from, prague),
              wallTime(prague, 2026, 5, 6, 7, 15, 20));
}

TEST(EventRecurrence, EqualityIsFieldByFieldAndHashesFollowIt) {
    EventRecurrence a = rule(Frequency::weekly, 1, {2, 4});
    EventRecurrence b = a;
    // Assigning the field skips the constructor, which is what lets the two rules hold the same
    // weekdays in different order.
    b.weekdays = {4, 2};
    EXPECT_NE(a, b); // stored order counts
    b.weekdays = {2, 4};
    EXPECT_EQ(a, b);
    // Equal rules must hash alike, or the containers used further down would fail to find a rule
    // they hold.
    EXPECT_EQ(std::hash<EventRecurrence>{}(a), std::hash<EventRecurrence>{}(b));

    const Date day = wallTime(utcCalendar, 2026, 3, 10);
    // Rules that lie close together, several differing in one field only: the ordinal, the
    // interval, the month, the count, or the until date by a single second. A field left out of
    // the comparison would make two of them equal and shrink the set.
    const std::vector<EventRecurrence> distinct = {
        rule(Frequency::monthly, 1, {}, 10),
        rule(Frequency::monthly, 1, {}, std::nullopt, NthWeekday{2, 1}),
        rule(Frequency::monthly, 1, {}, std::nullopt, NthWeekday{2, -1}),
        rule(Frequency::monthly, 2, {}, 10),
        rule(Frequency::yearly, 1, {}, 10),
        rule(Frequency::yearly, 1, {}, 10, std::nullopt, 3),
        rule(Frequency::monthly, 1, {}, 10, std::nullopt, std::nullopt, End::count(3)),
        rule(Frequency::monthly, 1, {}, 10, std::nullopt, std::nullopt, End::count(4)),
        rule(Frequency::monthly, 1, {}, 10, std::nullopt, std::nullopt, End::until(day)),
        rule(Frequency::monthly, 1, {}, 10, std::nullopt, std::nullopt,
             End::until(day.addingSeconds(1))),
    };
    std::unordered_set<EventRecurrence> set(distinct.begin(), distinct.end());
    EXPECT_EQ(set.size(), distinct.size());
    // Looks up each rule again, so hashing has to give the same result for the original and for
    // the copy in the set.
    for (const auto& r : distinct)
        EXPECT_TRUE(set.contains(r));
    // Checked apart from the standard set because Qt's container finds the hash function in its
    // own way.
    EXPECT_EQ(QSet<EventRecurrence>(distinct.begin(), distinct.end()).size(),
              qsizetype(distinct.size()));
}

TEST(EventRecurrence, EndsAreEqualOnlyInTheSameCaseWithTheSamePayload) {
    const Date day = utc(2026, 3, 10);
    EXPECT_EQ(End::never(), End::never());
    EXPECT_EQ(End::count(0), End::count(0));
    // A count of zero is still an end by count and must not be taken for a rule without end.
    EXPECT_NE(End::count(0), End::never());
    // Until dates compare exactly: one millisecond makes two ends different, even though
    // untilInstant() would give the same last second for both.
    EXPECT_NE(End::until(day), End::until(day.addingSeconds(0.001)));
    EXPECT_EQ(End::until(day).untilDate(), day);
    // An accessor for another case gives an empty value, so the kind of end can be read from which
    // accessor holds something.
    EXPECT_EQ(End::count(2).untilDate(), std::nullopt);
    EXPECT_EQ(End::count(2).occurrenceCount(), 2);
}

TEST(EventRecurrenceUpdate, RemoveAndSetCompareByTheirRule) {
    EXPECT_EQ(EventRecurrenceUpdate::remove(), EventRecurrenceUpdate::remove());
    EXPECT_EQ(EventRecurrenceUpdate::set(EventRecurrence::daily()),
              EventRecurrenceUpdate::set(EventRecurrence::daily()));
    EXPECT_NE(EventRecurrenceUpdate::set(EventRecurrence::daily()),
              EventRecurrenceUpdate::set(EventRecurrence::weekly()));
    // Removing the recurrence and setting one are different changes whatever the rule is.
    EXPECT_NE(EventRecurrenceUpdate::set(EventRecurrence::daily()),
              EventRecurrenceUpdate::remove());
    // An update that removes carries no rule, so an empty result here means "remove" and not
    // "leave as it is".
    EXPECT_EQ(EventRecurrenceUpdate::remove().recurrence(), std::nullopt);
    EXPECT_EQ(EventRecurrenceUpdate::set(EventRecurrence::weekly()).recurrence(),
              EventRecurrence::weekly());
}

TEST(NthWeekday, OfADateIsItsWeekdayAndPlaceInTheMonth) {
    // March 2026 begins on a Sunday; February 2026 has 28 days.
    struct Case {
        const char* what;
        int month, day;
        // A fifth weekday is always the last of its month, so 29 March gives -1 and not 5.
        // matches() still accepts an ordinal of 5 when a rule states it.
        NthWeekday expected;
    } cases[] = {
        {"the 1st", 3, 1, {1, 1}},
        {"the 7th", 3, 7, {7, 1}},
        {"the 15th", 3, 15, {1, 3}},
        {"22nd with the same weekday on the 29th", 3, 22, {1, 4}},
        {"24th with the same weekday on the 31st", 3, 24, {3, 4}},
        {"25th is the last Wednesday", 3, 25, {4, -1}},
        {"29th of a 31-day month", 3, 29, {1, -1}},
        {"31st", 3, 31, {3, -1}},
        {"28 February of a common year", 2, 28, {7, -1}},
        {"21 February is the third, though the month has four", 2, 21, {7, 3}},
    };
    for (const auto& c : cases) {
        // Reads weekday and month length through the given calendar. In February the limit is 28
        // days, so the 21st is still the third Saturday and the 28th the last.
        const NthWeekday nth = NthWeekday::of(wallTime(prague, 2026, c.month, c.day, 12), prague);
        EXPECT_EQ(nth, c.expected) << c.what << ": " << nth.weekday << "/" << nth.ordinal;
    }
}

} // namespace
