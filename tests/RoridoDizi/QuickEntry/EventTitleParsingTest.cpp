/*
 * Checks the static helpers of EventTitleParsing one by one, without any reader object: folding of
 * words, numeric dates, month and weekday names, and clock times. What a helper accepts often
 * depends on the locale, so the tables mix calendars and locale names. Weekday lookup takes two
 * steps: localizedWeekdayCandidates builds a list of names, then weekdayNumber or the stricter
 * typedWeekdayNumber searches it. Some tests pass lists made by hand, to control the names that
 * compete.
 */
#include "RoridoDizi/QuickEntry/EventTitleParsing.h"

#include "tests/RoridoDizi/QuickEntry/QuickEntryTestSupport.h"
#include "tests/platform/foundation/CalendarTestSupport.h"

#include <gtest/gtest.h>

using namespace orvo::core;
using orvo::platform::Calendar;
using orvo::platform::TextRange;
using orvo::test::gregorian;
using orvo::test::rangeOf;

namespace {

// The locale of the calendar decides how numeric dates are read: month first here, day first for
// the other two.
const Calendar english = gregorian("America/New_York", "en_US");
const Calendar portuguese = gregorian("America/Sao_Paulo", "pt_BR");
const Calendar czech = gregorian("Europe/Prague", "cs_CZ");

// Takes the month first whatever order the title uses, so "12/5" read in pt_BR is numeric(5, 12).
// An unset year means that the title gave none.
EventTitleNumericDate numeric(int month, int day, std::optional<int> year = std::nullopt) {
    return {month, day, year};
}

TEST(EventTitleParsing, WordsFoldCaseAndDiacriticsButKeepPunctuation) {
    // Punctuation has to survive here; a caller that wants the bare word must trim it itself.
    EXPECT_EQ(EventTitleParsing::normalizedParserWord(QStringLiteral("Zítra, Próxima!")),
              QStringLiteral("zitra, proxima!"));
    // Time values go further and lose plain spaces and full stops, so the different spellings of a
    // meridiem end up the same.
    EXPECT_EQ(EventTitleParsing::normalizedTimeValue(QStringLiteral("7 P. M.")),
              QStringLiteral("7pm"));
    // Other white space than the plain space stays in a time value.
    EXPECT_EQ(EventTitleParsing::normalizedTimeValue(QStringLiteral("7\tam")),
              QStringLiteral("7\tam"));
}

TEST(EventTitleParsing, NumericDatesFollowTheLocalesOrder) {
    // A two-digit year is moved into the 2000s (25 becomes 2025, 00 becomes 2000), while a year of
    // three digits stays as typed. The first two numbers have at most two digits and are never cut
    // out of a longer one, so "123/4" gives nothing and "2025-12-05" is matched only from "12" on.
    // If the locale's order gives no valid month, the other order is not tried: "3/31" is read in
    // en_US but not in pt_BR. Only ASCII digits count.
    struct Case {
        const char* what;
        const char* title;
        // A reference to one of the calendars above, which outlive the table.
        const Calendar& calendar;
        const char* stretch; // none expected when null
        // Not looked at in rows without a stretch.
        EventTitleNumericDate date;
    } cases[] = {
        {"month first in en_US", "Call 12/5", english, "12/5", numeric(12, 5)},
        {"day first in pt_BR", "Call 12/5", portuguese, "12/5", numeric(5, 12)},
        {"two-digit year widened", "Party 31/12/25", portuguese, "31/12/25", numeric(12, 31, 2025)},
        {"final full stop taken", "Porada 1.2.2026.", czech, "1.2.2026.", numeric(2, 1, 2026)},
        {"spaces around separators", "Porada 1. 2. 2026", czech, "1. 2. 2026", numeric(2, 1, 2026)},
        {"mixed separators", "Call 3-4/26", english, "3-4/26", numeric(3, 4, 2026)},
        {"31 March month first", "Due 3/31", english, "3/31", numeric(3, 31)},
        {"ISO date yields only month and day", "Due 2025-12-05", english, "12-05", numeric(12, 5)},
        {"three-digit year kept", "Due 1/2/123", english, "1/2/123", numeric(1, 2, 123)},
        {"year zero widened", "Due 1/2/00", english, "1/2/00", numeric(1, 2, 2000)},
        {"no month 13", "Due 13/13", english, nullptr, {}},
        {"no month 31 day first", "Due 3/31", portuguese, nullptr, {}},
        {"three digits never split", "Due 123/4", english, nullptr, {}},
        {"day 0", "Due 0/5", english, nullptr, {}},
        {"other scripts' digits", "Due \u0663/\u0664", english, nullptr, {}},
    };
    for (const Case& c : cases) {
        const QString title = QString::fromUtf8(c.title);
        const auto items = EventTitleParsing::numericDateMatches(title, c.calendar, {});
        if (!c.stretch) {
            EXPECT_TRUE(items.empty()) << c.what;
            continue;
        }
        // Must stop the test on a wrong count, because items[0] is read next.
        ASSERT_EQ(items.size(), 1u) << c.what;
        EXPECT_EQ(items[0].range, rangeOf(title, QString::fromUtf8(c.stretch))) << c.what;
        EXPECT_EQ(items[0].info.numericDate, c.date) << c.what;
        // A numeric date sets no other field, so whoever combines the matches can tell the kinds
        // of date apart.
        EXPECT_FALSE(items[0].info.dayOffset || items[0].info.time || items[0].info.weekday)
            << c.what;
    }
}

TEST(EventTitleParsing, NumericDatesSkipExcludedAndFindSeveral) {
    const QString title = QStringLiteral("From 1/2 to 3/4 and 5/6");
    // Covers only part of "3/4", yet the whole date is dropped, and the search still goes on to
    // "5/6".
    const std::vector<TextRange> excluding = {rangeOf(title, QStringLiteral("3/"))};
    const auto items = EventTitleParsing::numericDateMatches(title, english, excluding);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].range, rangeOf(title, QStringLiteral("1/2")));
    EXPECT_EQ(items[1].range, rangeOf(title, QStringLiteral("5/6")));
    // A range that only touches the match does not block it.
    const std::vector<TextRange> touching = {{0, 5}};
    // The range covers positions 0 to 4 and "1/2" starts at 5, so they share no character and all
    // three dates are found.
    EXPECT_EQ(EventTitleParsing::numericDateMatches(title, english, touching).size(), 3u);
}

TEST(EventTitleParsing, MonthNamesInEveryFormOfTheLocale) {
    // Case and accents do not matter, and punctuation around the word is ignored, so "(sep)" is
    // September and "..." leaves nothing to look up. Both the form used in dates ("května") and
    // the standalone one ("kveten") are known. There is no tolerance for extra letters: "Mars" is
    // not "Mar".
    struct Case {
        const char* word;
        const char* locale;
        std::optional<int> month;
    } cases[] = {
        {"March", "en_US", 3},          {"MARCH", "en_US", 3},
        {"Mar.", "en_US", 3},           {"(sep)", "en_US", 9},
        {"marco", "pt_BR", 3},          {"Março", "pt_BR", 3},
        {"dez.", "pt_BR", 12},          {"května", "cs_CZ", 5},
        {"kveten", "cs_CZ", 5},         {"Room", "en_US", std::nullopt},
        {"...", "en_US", std::nullopt}, {"Mars", "en_US", std::nullopt},
    };
    for (const auto& c : cases) {
        // The calendar is the English one in every row; the locale argument alone picks the
        // language of the names.
        EXPECT_EQ(EventTitleParsing::monthNumber(QString::fromUtf8(c.word), english,
                                                 QString::fromLatin1(c.locale)),
                  c.month)
            << c.word << " in " << c.locale;
    }
}

TEST(EventTitleParsing, WeekdayCandidatesAreFullNamesThenShortOnes) {
    const auto candidates =
        EventTitleParsing::localizedWeekdayCandidates(english, QStringLiteral("en_US"));
    // Seven full names followed by seven short ones. The assertion protects the access to index 13
    // below.
    ASSERT_EQ(candidates.size(), 14u);
    // Names are stored already folded, and weekdays count from Sunday as 1.
    EXPECT_EQ(candidates[0].name, QStringLiteral("sunday"));
    EXPECT_EQ(candidates[0].weekday, 1);
    EXPECT_TRUE(candidates[0].allowsFuzzyMatching);
    EXPECT_EQ(candidates[13].name, QStringLiteral("sat"));
    EXPECT_EQ(candidates[13].weekday, 7);
    // Short names must match exactly: with three letters, a single wrong one would let words like
    // "sit" or "fun" pass for a day.
    EXPECT_FALSE(candidates[13].allowsFuzzyMatching);
}

TEST(EventTitleParsing, WeekdayNamesForgiveSmallTypingErrors) {
    const auto en = EventTitleParsing::localizedWeekdayCandidates(english, QStringLiteral("en_US"));
    const auto cs = EventTitleParsing::localizedWeekdayCandidates(czech, QStringLiteral("cs_CZ"));
    // The tolerance grows with the length of the name: one error in six letters, two in nine. So
    // "Wxdnesdxy" is still Wednesday, and a third wrong letter is too much. Accents are folded
    // before comparing, so "streda" is an exact match and uses up no tolerance.
    struct Case {
        const char* what;
        const char* word;
        // Refers to the lists built above, so they must stay alive as long as the table.
        const std::vector<EventTitleWeekdayCandidate>& candidates;
        std::optional<int> weekday;
    } cases[] = {
        {"exact", "Friday", en, 6},
        {"abbreviation exact", "Fri", en, 6},
        {"six letters, one wrong", "Mondey", en, 2},
        {"six letters, two wrong", "Mxndey", en, std::nullopt},
        {"nine letters, two wrong", "Wxdnesdxy", en, 4},
        {"nine letters, three wrong", "Wxdnxsdxy", en, std::nullopt},
        {"abbreviation, one wrong", "Mox", en, std::nullopt},
        {"accent dropped", "streda", cs, 4},
        {"capitals and accent", "PÁTEK", cs, 6},
        {"unrelated word", "noon", en, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EventTitleParsing::weekdayNumber(QString::fromUtf8(c.word), c.candidates),
                  c.weekday)
            << c.what;
    }
}

// In a typed title an ordinary word must not turn into a weekday, while slips of the fingers
// in a name still do.
TEST(EventTitleParsing, TypedWeekdayNamesForgiveSlipsButNotOtherWords) {
    const auto en = EventTitleParsing::localizedWeekdayCandidates(english, QStringLiteral("en_US"));
    // Bare names, already folded as the lookup needs them. Several are one letter away from common
    // words, such as "quinta" from "quinto" and "terca" from "terra".
    const std::vector<EventTitleWeekdayCandidate> pt = {{QStringLiteral("segunda"), 2, true},
                                                        {QStringLiteral("terca"), 3, true},
                                                        {QStringLiteral("quarta"), 4, true},
                                                        {QStringLiteral("quinta"), 5, true},
                                                        {QStringLiteral("sexta"), 6, true}};
    // In these rows a slip is forgiven only if the word still begins and ends like the name. A
    // lost letter passes even in a short name ("sxta"), and so does a doubled one inside a long
    // name ("segundda"). A changed or added last letter makes another word, and in a five-letter
    // name so does one wrong letter ("terra").
    struct Case {
        const char* what;
        const char* word;
        const std::vector<EventTitleWeekdayCandidate>& candidates;
        std::optional<int> weekday;
    } cases[] = {
        {"exact", "Friday", en, 6},
        {"six letters, one wrong", "Mondey", en, 2},
        {"nine letters, two wrong", "Wxdnesdxy", en, 4},
        {"a dropped letter", "Wednsday", en, 4},
        {"a dropped letter in a short name", "sxta", pt, 6},
        {"an extra letter in a long name", "segundda", pt, 2},
        {"an extra letter at the end", "quintal", pt, std::nullopt},
        {"another ending", "quinto", pt, std::nullopt},
        {"another ending of a long name", "segundo", pt, std::nullopt},
        {"a wrong letter in a short name", "terra", pt, std::nullopt},
        {"another last letter", "Sundae", en, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EventTitleParsing::typedWeekdayNumber(QString::fromUtf8(c.word), c.candidates),
                  c.weekday)
            << c.what;
    }
}

TEST(EventTitleParsing, FuzzyTiesGoToTheShorterNameThenTheEarlierOne) {
    const std::vector<EventTitleWeekdayCandidate> lengths = {{QStringLiteral("abcdefg"), 1, true},
                                                             {QStringLiteral("abcdef"), 2, true}};
    // "abcdefx" is one edit from both names, a changed letter for the first and an extra one for
    // the second. The shorter name wins although it comes later in the list.
    EXPECT_EQ(EventTitleParsing::weekdayNumber(QStringLiteral("abcdefx"), lengths), 2);
    const std::vector<EventTitleWeekdayCandidate> order = {{QStringLiteral("abcdex"), 3, true},
                                                           {QStringLiteral("abcdey"), 4, true}};
    // Equal distance and equal length, so the order of the list decides.
    EXPECT_EQ(EventTitleParsing::weekdayNumber(QStringLiteral("abcdez"), order), 3);
    const std::vector<EventTitleWeekdayCandidate> distance = {
        {QStringLiteral("abcdxx"), 5, true}, {QStringLiteral("abcdefgh"), 6, true}};
    // One edit from the second name but three from the first. Distance is compared before length
    // and order, so the longer, later name wins.
    EXPECT_EQ(EventTitleParsing::weekdayNumber(QStringLiteral("abcdefgx"), distance), 6);
}

TEST(EventTitleParsing, ClockTimes) {
    using M = EventTitleMeridiem;
    // The whole text must be an hour with optional minutes; a space, a missing part or seconds
    // make it invalid, though a plus sign is accepted. Without a meridiem the hour runs from 0 to
    // 23, with one from 1 to 12, so "0" is valid alone but not with am. 12 am becomes 0:00, 12 pm
    // stays 12:00 and 7 pm becomes 19:00. A number too large to convert gives no time instead of a
    // wrapped one.
    struct Case {
        const char* text;
        // Passed separately from the text, so a caller has to split "7pm" before asking for the
        // time.
        std::optional<M> meridiem;
        std::optional<EventTitleTime> time;
    } cases[] = {
        {"7", std::nullopt, EventTitleTime{7, 0}},
        {"7:30", std::nullopt, EventTitleTime{7, 30}},
        {"0", std::nullopt, EventTitleTime{0, 0}},
        {"23:59", std::nullopt, EventTitleTime{23, 59}},
        {"+7", std::nullopt, EventTitleTime{7, 0}},
        {"24", std::nullopt, std::nullopt},
        {"-1", std::nullopt, std::nullopt},
        {"7:60", std::nullopt, std::nullopt},
        {"7:", std::nullopt, std::nullopt},
        {":30", std::nullopt, std::nullopt},
        {"7:30:00", std::nullopt, std::nullopt},
        {" 7", std::nullopt, std::nullopt},
        {"99999999999999999999", std::nullopt, std::nullopt},
        {"0", M::am, std::nullopt},
        {"12", M::am, EventTitleTime{0, 0}},
        {"12", M::pm, EventTitleTime{12, 0}},
        {"7", M::pm, EventTitleTime{19, 0}},
        {"7:15", M::am, EventTitleTime{7, 15}},
        {"13", M::pm, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EventTitleParsing::clockTime(QString::fromLatin1(c.text), c.meridiem), c.time)
            << c.text;
    }
}

} // namespace
