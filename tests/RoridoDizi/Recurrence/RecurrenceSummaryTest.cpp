/*
 * Pins the text that EventRecurrence writes for a repeating event, in English and Portuguese,
 * against literal sentences. A rule is built by a preset or by the rule() helper and then given a
 * start date, a calendar and a locale. The start supplies the weekday or day that a preset leaves
 * out, the calendar decides which day an instant falls on, and the locale picks the language. The
 * later tests take the naming helpers one at a time and check how environment variables select the
 * application's own locale.
 */
#include "RoridoDizi/Recurrence/EventRecurrence.h"

#include "tests/RoridoDizi/CoreTestSupport.h"
#include "tests/platform/foundation/CalendarTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

using orvo::core::EventRecurrence;
using orvo::platform::Calendar;
using orvo::platform::Date;
using orvo::platform::Locale;
using orvo::test::gregorian;
using orvo::test::wallTime;

using Frequency = EventRecurrence::Frequency;
using End = EventRecurrence::End;
using NthWeekday = EventRecurrence::NthWeekday;

namespace {

// The zone is fixed so that expected days do not depend on the machine. It must stay declared
// before the date below, which is built from it: objects at namespace scope in one file are
// initialised in order.
const Calendar prague = gregorian("Europe/Prague", "cs_CZ");
// Wednesday 11 March 2026.
const Date wednesday = wallTime(prague, 2026, 3, 11, 9);
const Locale english(QStringLiteral("en_US"));
const Locale portuguese(QStringLiteral("pt_BR"));

// Lets a row state only the parts of a rule it is about; the rest default to interval 1, no day,
// no month and no end. Weekdays are numbered from 1 for Sunday to 7 for Saturday, so {2, 4} is
// Monday and Wednesday. NthWeekday{2, 1} is the first Monday and NthWeekday{6, -1} the last
// Friday.
EventRecurrence rule(Frequency frequency, int interval = 1, std::vector<int> weekdays = {},
                     std::optional<int> dayOfMonth = std::nullopt,
                     std::optional<NthWeekday> nth = std::nullopt,
                     std::optional<int> month = std::nullopt, End end = End::never()) {
    return EventRecurrence(frequency, interval, std::move(weekdays), dayOfMonth, nth, month, end);
}

TEST(RecurrenceSummary, SentencesInEnglishAndPortuguese) {
    // The yearly preset names no day or month, so "February 29" can only come from this start.
    // 2028 is a leap year, which makes the day real.
    const Date leapDay = wallTime(prague, 2028, 2, 29, 9);
    // The until day is taken in the calendar's zone: 23:30 UTC on 9 March is 10 March in Prague.
    const End until10March = End::until(orvo::test::utc(2026, 3, 9, 23, 30));
    // Each row gives one rule and both sentences. The wording depends on more than the frequency:
    // a single weekday at interval 1 reads "Every Sunday", while two read "Weekly on Sunday and
    // Saturday". Monday to Friday every 2 weeks is spelled out day by day, where the weekdays
    // preset is just "Weekdays". Counts choose singular or plural, so 1 gives "1 time" and 0 gives
    // "0 times".
    struct Case {
        const char* what;
        EventRecurrence rule;
        Date start;
        const char* english;
        const char* portuguese;
    } cases[] = {
        {"daily", rule(Frequency::daily), wednesday, "Every day", "Todo dia"},
        {"every 3 days", rule(Frequency::daily, 3), wednesday, "Every 3 days", "A cada 3 dias"},
        {"weekly preset on the start's weekday", EventRecurrence::weekly(), wednesday,
         "Every Wednesday", "Toda quarta"},
        {"weekdays", EventRecurrence::weekdaysOnly(), wednesday, "Weekdays", "Dias úteis"},
        {"weekdays every other week", rule(Frequency::weekly, 2, {2, 3, 4, 5, 6}), wednesday,
         "Every 2 weeks on Monday, Tuesday, Wednesday, Thursday and Friday",
         "A cada 2 semanas às segundas, terças, quartas, quintas e sextas"},
        {"Sunday and Saturday", rule(Frequency::weekly, 1, {1, 7}), wednesday,
         "Weekly on Sunday and Saturday", "Toda semana às domingos e sábados"},
        {"a single Sunday", rule(Frequency::weekly, 1, {1}), wednesday, "Every Sunday",
         "Toda domingo"},
        {"Monday and Wednesday until a day",
         rule(Frequency::weekly, 1, {2, 4}, std::nullopt, std::nullopt, std::nullopt, until10March),
         wednesday, "Weekly on Monday and Wednesday, until Mar 10, 2026",
         "Toda semana às segundas e quartas, até 10 de mar. de 2026"},
        {"monthly on the start's day", EventRecurrence::monthly(), wednesday, "Monthly on day 11",
         "Todo mês no dia 11"},
        {"every 3 months on day 31", rule(Frequency::monthly, 3, {}, 31), wednesday,
         "Every 3 months on day 31", "A cada 3 meses no dia 31"},
        {"first Monday", rule(Frequency::monthly, 1, {}, std::nullopt, NthWeekday{2, 1}), wednesday,
         "Monthly on the first Monday of the month", "Todo mês, a primeira segunda do mês"},
        {"last Friday", rule(Frequency::monthly, 1, {}, std::nullopt, NthWeekday{6, -1}), wednesday,
         "Monthly on the last Friday of the month", "Todo mês, a última sexta do mês"},
        {"ordinal 5 reads last", rule(Frequency::monthly, 2, {}, std::nullopt, NthWeekday{6, 5}),
         wednesday, "Every 2 months on the last Friday of the month",
         "A cada 2 meses, a última sexta do mês"},
        {"yearly on 29 February", EventRecurrence::yearly(), leapDay, "Yearly on February 29",
         "Todo ano em 29 de fevereiro"},
        {"yearly on the first Monday of March",
         rule(Frequency::yearly, 1, {}, std::nullopt, NthWeekday{2, 1}, 3), wednesday,
         "Yearly on the first Monday of March", "Todo ano, a primeira segunda de março"},
        {"every 4 years, 5 times",
         rule(Frequency::yearly, 4, {}, 10, std::nullopt, 3, End::count(5)), wednesday,
         "Every 4 years on March 10, 5 times", "A cada 4 anos em 10 de março, 5 vezes"},
        {"one time",
         rule(Frequency::daily, 1, {}, std::nullopt, std::nullopt, std::nullopt, End::count(1)),
         wednesday, "Every day, 1 time", "Todo dia, 1 vez"},
        {"zero times",
         rule(Frequency::daily, 1, {}, std::nullopt, std::nullopt, std::nullopt, End::count(0)),
         wednesday, "Every day, 0 times", "Todo dia, 0 vezes"},
    };
    for (const auto& c : cases) {
        // The literals hold accented letters, so they are read as UTF-8; a Latin-1 conversion
        // would garble "Dias úteis" and fail the row.
        EXPECT_EQ(c.rule.summary(c.start, prague, english), QString::fromUtf8(c.english)) << c.what;
        EXPECT_EQ(c.rule.summary(c.start, prague, portuguese), QString::fromUtf8(c.portuguese))
            << c.what;
    }
}

// Only the language part of the identifier chooses the sentence, so pt_PT and plain pt read alike.
// A language with no sentences of its own falls back to the English frame but still takes weekday
// names from its locale, which gives "Every středa".
TEST(RecurrenceSummary, LanguageFollowsTheLocalesLanguageCode) {
    struct Case {
        const char* locale;
        const char* sentence;
    } cases[] = {
        {"pt_PT", "Toda quarta"},  {"pt", "Toda quarta"}, {"en_GB", "Every Wednesday"},
        {"cs_CZ", "Every středa"}, // English structure, the locale's names
        {"", "Every Wednesday"},
    };
    for (const auto& c : cases) {
        // The weekly preset carries no weekday; Wednesday comes from the start date in each row.
        EXPECT_EQ(EventRecurrence::weekly().summary(wednesday, prague,
                                                    Locale(QString::fromLatin1(c.locale))),
                  QString::fromUtf8(c.sentence))
            << c.locale;
    }
}

// The flag of list() selects the joining word, "e" for Portuguese and "and" for English. It goes
// before the last name only, with commas between the earlier ones, and an empty list gives an
// empty string.
TEST(RecurrenceSummary, NamingHelpers) {
    EXPECT_EQ(EventRecurrence::list({}, false), QString());
    EXPECT_EQ(EventRecurrence::list({QStringLiteral("A")}, true), QStringLiteral("A"));
    EXPECT_EQ(EventRecurrence::list({QStringLiteral("A"), QStringLiteral("B")}, false),
              QStringLiteral("A and B"));
    EXPECT_EQ(EventRecurrence::list({QStringLiteral("A"), QStringLiteral("B")}, true),
              QStringLiteral("A e B"));
    EXPECT_EQ(EventRecurrence::list({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")},
                                    false),
              QStringLiteral("A, B and C"));
    // The flag here asks for the plural, which changes the Portuguese name but not the English
    // one: the same call with the English locale still gives "Saturday".
    EXPECT_EQ(EventRecurrence::weekdayName(7, true, portuguese), QStringLiteral("sábados"));
    EXPECT_EQ(EventRecurrence::weekdayName(7, true, english), QStringLiteral("Saturday"));
    EXPECT_EQ(EventRecurrence::weekdayName(1, false, english), QStringLiteral("Sunday"));
    EXPECT_EQ(EventRecurrence::monthName(3, portuguese), QStringLiteral("março"));
    EXPECT_EQ(EventRecurrence::monthName(12, english), QStringLiteral("December"));
    // Portuguese ordinals bring their article with them, as the sentence "a primeira segunda do
    // mês" needs.
    EXPECT_EQ(EventRecurrence::ordinalName(4, true), QStringLiteral("a quarta"));
    // Zero is not a position in a month and reads as "last", just as ordinal 5 does in the
    // sentences above.
    EXPECT_EQ(EventRecurrence::ordinalName(0, false), QStringLiteral("last"));
    EXPECT_TRUE(EventRecurrence::isPortuguese(Locale(QStringLiteral("pt_PT"))));
    EXPECT_FALSE(EventRecurrence::isPortuguese(Locale(QStringLiteral("es_ES"))));
    EXPECT_FALSE(EventRecurrence::isPortuguese(Locale()));
}

// The result is one of two locales, whatever the region asked for: pt_PT gives pt_BR and en_GB
// gives en_US. LANGUAGE outranks LANG, and its first entry decides, so "en_GB:pt_BR" is English
// even though LANG is Portuguese. Czech, or no setting at all, gives en_US.
TEST(RecurrenceSummary, AppLocaleFollowsTheFirstPreferredLanguage) {
    struct Case {
        const char* language;
        const char* lang;
        const char* locale;
    } cases[] = {
        {nullptr, "pt_PT.UTF-8", "pt_BR"},
        {"en_GB:pt_BR", "pt_BR.UTF-8", "en_US"},
        {nullptr, nullptr, "en_US"},
        {nullptr, "cs_CZ.UTF-8", "en_US"},
    };
    for (const auto& c : cases) {
        // LC_ALL and LC_MESSAGES are part of each row because they rank above LANG; a value left
        // over from the machine could otherwise decide the result.
        orvo::test::ScopedEnvironment environment{{"LANGUAGE", c.language},
                                                  {"LC_ALL", nullptr},
                                                  {"LC_MESSAGES", nullptr},
                                                  {"LANG", c.lang}};
        EXPECT_EQ(EventRecurrence::appLocale().identifier(), QString::fromLatin1(c.locale))
            << c.lang;
    }
}

} // namespace
