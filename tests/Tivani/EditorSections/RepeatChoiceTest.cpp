/*
 * Checks which entry of the repeat menu stands for a given rule. RepeatChoice::current takes the
 * rule from EditorBasics and reads it together with the event's start, so a weekly rule without
 * weekdays and one naming the start's own weekday are the same choice. How the repeat ends plays
 * no part. A rule that fits no preset, or that the editor cannot read, is the custom choice.
 */
#include "Tivani/EditorSections/RepeatChoice.h"

#include "Tivani/EventEditor/EditorBasics.h"
#include "tests/platform/foundation/CalendarTestSupport.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace orvo::app {
namespace {

using core::EventRecurrence;
using core::RecurrencePreset;
using End = EventRecurrence::End;
using Frequency = EventRecurrence::Frequency;
using platform::Calendar;
using platform::Date;

const Calendar prague = test::gregorian("Europe/Prague");
// A Thursday, the 17th.
const Date thursday = test::wallTime(prague, 2026, 12, 17, 9);

// Weekdays count from 1 for Sunday, so 5 is Thursday and {2, 3, 4, 5, 6} is Monday to Friday. An
// empty list leaves the day to the start.
EventRecurrence weekly(std::vector<int> weekdays, int interval = 1, End end = End::never()) {
    return EventRecurrence(Frequency::weekly, interval, std::move(weekdays), std::nullopt,
                           std::nullopt, std::nullopt, end);
}

// Callers give either a day of the month or a weekday with its position. {{5, 3}} is the third
// Thursday, which in December 2026 is the 17th, the start's own day, and it still reads as custom.
EventRecurrence monthly(std::optional<int> day, std::optional<EventRecurrence::NthWeekday> nth) {
    return EventRecurrence(Frequency::monthly, 1, {}, day, nth, std::nullopt, End::never());
}

TEST(RepeatChoice, EachPresetChosenFromTheMenuReadsBackAsThatPreset) {
    for (const RecurrencePreset preset : core::kAllRecurrencePresets) {
        SCOPED_TRACE(core::rawValue(preset).toStdString());
        EditorBasics basics;
        // If choose left the interval of 3 or the weekdays in place, the weekly preset would read
        // back as custom.
        basics.setRecurrence(weekly({2, 4}, 3, End::count(5))); // a custom rule before
        basics.choose(preset);
        EXPECT_EQ(RepeatChoice::current(basics, thursday, prague), RepeatChoice::preset(preset));
    }
}

struct CurrentCase {
    const char* what;
    std::optional<EventRecurrence> rule;
    // Wins over the rule: with it set, even a plain weekly rule is reported as custom.
    bool unknown;
    RepeatChoice expected;
};

TEST(RepeatChoice, CurrentChoiceFollowsTheRuleAsTheStartCompletesIt) {
    const CurrentCase cases[] = {
        {"no rule", std::nullopt, false, RepeatChoice::preset(RecurrencePreset::never)},
        {"weekly on the start's own weekday spelled out", weekly({5}), false,
         RepeatChoice::preset(RecurrencePreset::weekly)},
        {"an end of repeat does not decide", weekly({}, 1, End::count(5)), false,
         RepeatChoice::preset(RecurrencePreset::weekly)},
        {"every other week until a date", weekly({}, 2, End::until(thursday)), false,
         RepeatChoice::preset(RecurrencePreset::biweekly)},
        {"Monday to Friday", weekly({2, 3, 4, 5, 6}), false,
         RepeatChoice::preset(RecurrencePreset::weekdays)},
        {"weekly on another weekday than the start's", weekly({2}), false, RepeatChoice::custom()},
        {"weekly on two days", weekly({2, 5}), false, RepeatChoice::custom()},
        {"every third week", weekly({}, 3), false, RepeatChoice::custom()},
        {"monthly on the start's day spelled out", monthly(17, std::nullopt), false,
         RepeatChoice::preset(RecurrencePreset::monthly)},
        {"monthly on another day", monthly(3, std::nullopt), false, RepeatChoice::custom()},
        {"monthly on the third Thursday", monthly(std::nullopt, {{5, 3}}), false,
         RepeatChoice::custom()},
        {"a rule this editor cannot read, whatever is stored", std::nullopt, true,
         RepeatChoice::custom()},
        {"an unreadable rule that looks weekly", weekly({}), true, RepeatChoice::custom()},
    };
    for (const CurrentCase& row : cases) {
        SCOPED_TRACE(row.what);
        EditorBasics basics;
        basics.setRecurrence(row.rule);
        // Set after the rule, so the flag is what current finds last, whatever setting a rule does
        // to it.
        basics.setHasUnknownRecurrence(row.unknown);
        EXPECT_EQ(RepeatChoice::current(basics, thursday, prague), row.expected);
    }
}

TEST(RepeatChoice, EqualChoicesHashAlikeAndEveryChoiceIsItsOwn) {
    std::unordered_set<std::size_t> hashes;
    for (const RecurrencePreset preset : core::kAllRecurrencePresets) {
        EXPECT_EQ(RepeatChoice::preset(preset), RepeatChoice::preset(preset));
        EXPECT_NE(RepeatChoice::preset(preset), RepeatChoice::custom());
        EXPECT_EQ(std::hash<RepeatChoice>()(RepeatChoice::preset(preset)),
                  std::hash<RepeatChoice>()(RepeatChoice::preset(preset)));
        hashes.insert(std::hash<RepeatChoice>()(RepeatChoice::preset(preset)));
    }
    hashes.insert(std::hash<RepeatChoice>()(RepeatChoice::custom()));
    // One distinct hash for each preset and one for custom. This asks more than std::hash
    // promises, since unequal values may normally collide.
    EXPECT_EQ(hashes.size(), core::kAllRecurrencePresets.size() + 1);
    EXPECT_NE(RepeatChoice::preset(RecurrencePreset::weekly),
              RepeatChoice::preset(RecurrencePreset::biweekly));
}

} // namespace
} // namespace orvo::app
