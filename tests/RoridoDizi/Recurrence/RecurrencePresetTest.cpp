/*
 * Checks the short list of ready-made repetitions: which one a given rule amounts to, which rule
 * each stands for, and the raw value and title each has. Matching depends on the event's start,
 * since a rule that names the start's own day means the same as one that names no day. A rule
 * outside the list gives nullopt, which differs from having no rule at all. Titles follow the
 * language set in the environment, so that test changes it while it runs.
 */
#include "RoridoDizi/Recurrence/RecurrencePreset.h"

#include "tests/RoridoDizi/CoreTestSupport.h"
#include "tests/platform/foundation/CalendarTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace orvo::core;
using orvo::platform::Calendar;
using orvo::platform::Date;
using orvo::test::gregorian;
using orvo::test::wallTime;

using Frequency = EventRecurrence::Frequency;
using End = EventRecurrence::End;

namespace {

// Has to come before the date below, which is built from it during the same top-down
// initialisation.
const Calendar prague = gregorian("Europe/Prague", "cs_CZ");
// Tuesday 10 March 2026.
const Date tuesday = wallTime(prague, 2026, 3, 10, 9);

// Weekdays run from 1 for Sunday, so 3 is the Tuesday of the shared start. An empty list leaves
// the weekday to the start.
EventRecurrence weeklyRule(int interval, std::vector<int> weekdays, End end = End::never()) {
    return EventRecurrence(Frequency::weekly, interval, std::move(weekdays), std::nullopt,
                           std::nullopt, std::nullopt, end);
}

// The end plays no part in matching: a daily rule with ten occurrences is still the daily preset.
// Interval and days do count, so every three weeks, or the second Tuesday of the month, matches
// nothing.
TEST(RecurrencePreset, MatchingFindsThePresetARuleAmountsTo) {
    struct Case {
        const char* what;
        // No rule means an event that doesn't repeat, and that has a preset of its own.
        std::optional<EventRecurrence> rule;
        // Here nullopt means the rule repeats in a way that no preset describes. For the Tuesday
        // start, weekday 3 gives weekly but 4 gives nullopt; likewise day 10 is monthly and day 11
        // is not.
        std::optional<RecurrencePreset> preset;
    } cases[] = {
        {"no rule", std::nullopt, RecurrencePreset::never},
        {"daily ending after ten",
         EventRecurrence(Frequency::daily, 1, {}, std::nullopt, std::nullopt, std::nullopt,
                         End::count(10)),
         RecurrencePreset::daily},
        {"weekly on the start's weekday", weeklyRule(1, {3}), RecurrencePreset::weekly},
        {"weekly without weekdays", weeklyRule(1, {}), RecurrencePreset::weekly},
        {"weekly on another weekday", weeklyRule(1, {4}), std::nullopt},
        {"weekly on two weekdays", weeklyRule(1, {3, 5}), std::nullopt},
        {"every two weeks", weeklyRule(2, {3}), RecurrencePreset::biweekly},
        {"every three weeks", weeklyRule(3, {3}), std::nullopt},
        {"Monday to Friday", weeklyRule(1, {2, 3, 4, 5, 6}), RecurrencePreset::weekdays},
        {"Monday to Friday until a date", weeklyRule(1, {2, 3, 4, 5, 6}, End::until(tuesday)),
         RecurrencePreset::weekdays},
        {"monthly on the start's day",
         EventRecurrence(Frequency::monthly, 1, {}, 10, std::nullopt, std::nullopt, End::never()),
         RecurrencePreset::monthly},
        {"monthly on another day",
         EventRecurrence(Frequency::monthly, 1, {}, 11, std::nullopt, std::nullopt, End::never()),
         std::nullopt},
        {"monthly on the second Tuesday",
         EventRecurrence(Frequency::monthly, 1, {}, std::nullopt, EventRecurrence::NthWeekday{3, 2},
                         std::nullopt, End::never()),
         std::nullopt},
        {"yearly", EventRecurrence::yearly(), RecurrencePreset::yearly},
        {"yearly in another month",
         EventRecurrence(Frequency::yearly, 1, {}, std::nullopt, std::nullopt, 4, End::never()),
         std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(matchingRecurrencePreset(c.rule, tuesday, prague), c.preset) << c.what;

    // Monday to Friday matches whatever weekday the series starts on.
    const Date sunday = wallTime(prague, 2026, 3, 15, 9);
    // Sunday is weekday 1 and not among 2 to 6, so this match can't rest on the start's weekday as
    // the weekly one does.
    EXPECT_EQ(matchingRecurrencePreset(weeklyRule(1, {2, 3, 4, 5, 6}), sunday, prague),
              RecurrencePreset::weekdays);
}

TEST(RecurrencePreset, RawValuesTitlesAndRules) {
    struct Case {
        RecurrencePreset preset;
        // The raw value is converted in both directions and must match exactly; it stays the same
        // in each language.
        const char* raw;
        const char* english;
        const char* portuguese;
    } cases[] = {
        {RecurrencePreset::never, "never", "Never", "Nunca"},
        {RecurrencePreset::daily, "daily", "Every day", "Todo dia"},
        {RecurrencePreset::weekdays, "weekdays", "Weekdays", "Dias úteis"},
        {RecurrencePreset::weekly, "weekly", "Every week", "Toda semana"},
        {RecurrencePreset::biweekly, "biweekly", "Every 2 weeks", "A cada 2 semanas"},
        {RecurrencePreset::monthly, "monthly", "Every month", "Todo mês"},
        {RecurrencePreset::yearly, "yearly", "Every year", "Todo ano"},
    };
    // Each preset is asked for its title twice in one run, so a title remembered from the first
    // language would fail the second check.
    for (const auto& c : cases) {
        EXPECT_EQ(rawValue(c.preset), QString::fromLatin1(c.raw));
        EXPECT_EQ(recurrencePresetFromRaw(QString::fromLatin1(c.raw)), c.preset);
        {
            // LANGUAGE, LC_ALL and LC_MESSAGES take precedence over LANG when the message language
            // is chosen. A value left over from the machine running the test would win, so they
            // are cleared here. The inner braces end this environment before the Portuguese one is
            // built.
            orvo::test::ScopedEnvironment environment{{"LANGUAGE", nullptr},
                                                      {"LC_ALL", nullptr},
                                                      {"LC_MESSAGES", nullptr},
                                                      {"LANG", "en_US.UTF-8"}};
            EXPECT_EQ(title(c.preset), QString::fromUtf8(c.english));
        }
        orvo::test::ScopedEnvironment environment{{"LANGUAGE", nullptr},
                                                  {"LC_ALL", nullptr},
                                                  {"LC_MESSAGES", nullptr},
                                                  {"LANG", "pt_BR.UTF-8"}};
        EXPECT_EQ(title(c.preset), QString::fromUtf8(c.portuguese));
    }
    // Capitals are not accepted: the raw value is "weekly".
    EXPECT_EQ(recurrencePresetFromRaw(QStringLiteral("Weekly")), std::nullopt);
    // The counterpart of the first matching row: never stands for no rule, not for a rule without
    // occurrences.
    EXPECT_EQ(rule(RecurrencePreset::never), std::nullopt);
    // The preset's rule names no weekday, so one rule serves any start and the day is settled
    // later.
    EXPECT_EQ(rule(RecurrencePreset::biweekly), weeklyRule(2, {}));
    EXPECT_EQ(rule(RecurrencePreset::weekdays), EventRecurrence::weekdaysOnly());
}

} // namespace
