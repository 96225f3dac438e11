/*
 * Pins down how the English reader turns a typed title into instructions, with one table of titles
 * for each group of phrases. A row pairs a title with the stretches that should be found and the
 * meaning of each; expectReads sends the title through read and compares the two. Only the
 * reader's answer is looked at here, so calendar tokens and title clean-up play no part. The last
 * tests call read directly, because they vary the excluded ranges or the reference date, which the
 * tables leave at their defaults.
 */
#include "RoridoDizi/QuickEntry/EnglishEventTitleParser.h"

#include "tests/RoridoDizi/QuickEntry/TitleReadingExpectations.h"
#include "tests/platform/foundation/CalendarTestSupport.h"

#include <gtest/gtest.h>

using namespace orvo::core;
using orvo::platform::Calendar;
using orvo::platform::Date;
using orvo::platform::TextRange;
using orvo::test::at;
using orvo::test::between;
using orvo::test::days;
using orvo::test::gregorian;
using orvo::test::itemsOf;
using orvo::test::on;
using orvo::test::rangeOf;
using orvo::test::TitleCase;
using orvo::test::wallTime;
using orvo::test::weekday;

namespace {

// The en_US locale makes slash dates month first: "12/5" below is 5 December, not 12 May.
const Calendar calendar = gregorian("America/New_York", "en_US");
const Date now = wallTime(calendar, 2026, 12, 15, 14, 20);

using Unit = EventTitleDurationUnit;
using Occurrence = EventTitleWeekdayOccurrence;

// Passes no range for the first word, so a phrase may start anywhere in the title unless the test
// excludes that stretch itself.
EventTitleInstructions read(const QString& title, std::span<const TextRange> excluding = {},
                            Date reference = now) {
    return EnglishEventTitleParser::shared().instructions(title, calendar, reference, excluding,
                                                          std::nullopt);
}

// The title goes along with the answer because the rows name their stretches as text, which has to
// be located in the title before ranges can be compared.
void expectReads(const TitleCase& c) {
    const QString title = QString::fromUtf8(c.title);
    orvo::test::expectReading(read(title), title, c.expected);
}

TEST(EnglishEventTitleParser, RelativeDays) {
    // Weeks come out as days, so "in a week" is an offset of 7, while "in 3 weeks" is not read at
    // all. Zero days is a valid offset. The count must fit 64 bits: 99999999999 does, but the
    // twenty-digit number does not, and then the whole phrase is dropped instead of being clamped.
    // "todays" shows that a keyword must end at a word boundary.
    const TitleCase cases[] = {
        {"Lunch tomorrow", {.dates = {{"tomorrow", days(1)}}}},
        {"Notes from yesterday", {.dates = {{"yesterday", days(-1)}}}},
        {"Call TODAY", {.dates = {{"TODAY", days(0)}}}},
        {"Trip in 3 days", {.dates = {{"in 3 days", days(3)}}}},
        {"Trip in 1 day", {.dates = {{"in 1 day", days(1)}}}},
        {"Trip in 0 days", {.dates = {{"in 0 days", days(0)}}}},
        {"Trip in a week", {.dates = {{"in a week", days(7)}}}},
        {"Trip in one week", {.dates = {{"in one week", days(7)}}}},
        {"Trip in 99999999999 days", {.dates = {{"in 99999999999 days", days(99999999999)}}}},
        {"Trip in 99999999999999999999 days", {}},
        {"Trip in 3 weeks", {}},
        {"todays plan", {}},
    };
    for (const TitleCase& c : cases)
        expectReads(c);
}

TEST(EnglishEventTitleParser, NamedNumericAndWeekdayDates) {
    // A date without a year leaves the year unset instead of taking it from the reference date.
    // Weekdays count from Sunday as 1, so Friday is 6. A lead word such as "on" belongs to the
    // stretch, which matters later when the stretch is cut from the title. A number is no date
    // without a month name beside it ("Room 5 review", "5th of") or when the month has no such day
    // ("March 32").
    const TitleCase cases[] = {
        {"Launch on March 5th, 2025", {.dates = {{"on March 5th, 2025", on(3, 5, 2025)}}}},
        {"Launch 5 March", {.dates = {{"5 March", on(3, 5)}}}},
        {"Launch on 5th of", {}},
        {"Launch Mar. 5", {.dates = {{"Mar. 5", on(3, 5)}}}},
        {"Launch 22nd December 2027", {.dates = {{"22nd December 2027", on(12, 22, 2027)}}}},
        {"Launch March 32", {}},
        {"Room 5 review", {}},
        {"Call 12/5", {.dates = {{"12/5", on(12, 5)}}}},
        // The numeric date comes first, so the day-first "5 March" overlapping it is not taken.
        {"Party 3/5 March", {.dates = {{"3/5", on(3, 5)}}}},
        {"Party tomorrow 3/5", {.dates = {{"tomorrow", days(1)}, {"3/5", on(3, 5)}}}},
        {"Party next Friday", {.dates = {{"next Friday", weekday(6, Occurrence::following)}}}},
        {"Party on Friday", {.dates = {{"on Friday", weekday(6, Occurrence::nearest)}}}},
        {"Party at Sundey", {.dates = {{"at Sundey", weekday(1, Occurrence::nearest)}}}},
        {"Party on Fri", {.dates = {{"on Fri", weekday(6, Occurrence::nearest)}}}},
        {"Party on time", {}},
        // A lead word before another gives way to it, and its stretch goes with the date.
        {"Dinner on next Friday",
         {.dates = {{"on next Friday", weekday(6, Occurrence::following)}}}},
        // Typing slips keep a name's outline; a word of another outline is no weekday.
        {"Party on Mondy", {.dates = {{"on Mondy", weekday(2, Occurrence::nearest)}}}},
        {"Party on Wednsday", {.dates = {{"on Wednsday", weekday(4, Occurrence::nearest)}}}},
        {"Lunch at Sundae Bar", {}},
    };
    for (const TitleCase& c : cases)
        expectReads(c);
}

TEST(EnglishEventTitleParser, ClockTimesAndRanges) {
    // A meridiem applies only to the number it follows, so "from 2 to 4pm" runs from 2:00 to
    // 16:00. One bad end spoils a whole range: "from 10 to 25" does not fall back to 10:00. A day
    // part after a clock time shifts it, so "at 7 in the evening" is a single match at 19:00,
    // while a day part alone stands for a fixed hour, 9:00 for morning and 18:00 for evening.
    const TitleCase cases[] = {
        {"Lunch tomorrow at 1pm",
         {.dates = {{"tomorrow", days(1)}}, .times = {{"at 1pm", at(13)}}}},
        {"Call at 5", {.times = {{"at 5", at(5)}}}},
        {"Call at 17:45", {.times = {{"at 17:45", at(17, 45)}}}},
        {"Review from 2 to 4pm", {.times = {{"from 2 to 4pm", between({2, 0}, {16, 0})}}}},
        {"Work from 9am to 5pm", {.times = {{"from 9am to 5pm", between({9, 0}, {17, 0})}}}},
        {"Work at 9 until noon", {.times = {{"at 9 until noon", between({9, 0}, {12, 0})}}}},
        {"Shift from 10 to 25", {}},
        {"Sleep at 12am", {.times = {{"at 12am", at(0)}}}},
        {"Lunch at 12 pm", {.times = {{"at 12 pm", at(12)}}}},
        {"Tea at 5 p.m.", {.times = {{"at 5 p.m.", at(17)}}}},
        {"Tea at 5 A.M", {.times = {{"at 5 A.M", at(5)}}}},
        {"Tea at 13pm", {}},
        {"Tea at 24", {}},
        {"Lunch at noon", {.times = {{"at noon", at(12)}}}},
        {"Party at midnight", {.times = {{"at midnight", at(0)}}}},
        {"Dinner at 7 in the evening", {.times = {{"at 7 in the evening", at(19)}}}},
        {"Run at 6 in the morning", {.times = {{"at 6 in the morning", at(6)}}}},
        {"Standup tomorrow morning",
         {.dates = {{"tomorrow", days(1)}}, .times = {{"morning", at(9)}}}},
        {"Gym in the evening", {.times = {{"in the evening", at(18)}}}},
        {"Call at 5 and at 6", {.times = {{"at 5", at(5)}, {"at 6", at(6)}}}},
    };
    for (const TitleCase& c : cases)
        expectReads(c);
}

TEST(EnglishEventTitleParser, RelativeStartsDurationsAndAllDay) {
    // "in" with minutes or hours gives a start relative to now, "for" gives a duration. A count of
    // zero yields nothing in either, unlike "in 0 days", which is a date. Large counts are handed
    // on as they are, so code that converts 99999999999999 hours to a smaller unit must mind
    // overflow.
    const TitleCase cases[] = {
        {"Call in 30 min", {.starts = {{"in 30 min", {30, Unit::minute}}}}},
        {"Call in 30minutes", {.starts = {{"in 30minutes", {30, Unit::minute}}}}},
        {"Call in 2hrs", {.starts = {{"in 2hrs", {2, Unit::hour}}}}},
        {"Call in 0 minutes", {}},
        {"Call in 99999999999999 hours",
         {.starts = {{"in 99999999999999 hours", {99999999999999, Unit::hour}}}}},
        {"Trip for 2 weeks", {.durations = {{"for 2 weeks", {2, Unit::week}}}}},
        {"Meet for 90 mins", {.durations = {{"for 90 mins", {90, Unit::minute}}}}},
        {"Stay for 3 days", {.durations = {{"for 3 days", {3, Unit::day}}}}},
        {"Meet for 0 hours", {}},
        {"Off all day", {.allDay = {"all day"}}},
        {"Off FULL DAY", {.allDay = {"FULL DAY"}}},
        {"Lunch with Rita tomorrow at 1pm for 90 minutes",
         {.dates = {{"tomorrow", days(1)}},
          .times = {{"at 1pm", at(13)}},
          .durations = {{"for 90 minutes", {90, Unit::minute}}}}},
    };
    for (const TitleCase& c : cases)
        expectReads(c);
}

TEST(EnglishEventTitleParser, ExcludedStretchesYieldNothing) {
    const QString title = QStringLiteral("On Friday all day tomorrow at 5 for 2 hours");
    // Each range covers just a part of its phrase: "On" of "On Friday", "all" of "all day", "t 5"
    // of "at 5". A partial overlap is enough to drop the phrase.
    const std::vector<TextRange> excluding = {
        {0, 2}, rangeOf(title, QStringLiteral("all")), rangeOf(title, QStringLiteral("t 5"))};
    const EventTitleInstructions found = read(title, excluding);
    // Comparing the whole list also proves that "Friday" is not picked up alone once its lead word
    // is excluded.
    EXPECT_EQ(found.dates, (itemsOf<EventTitleDateMatch>(
                               title, std::vector<std::pair<const char*, EventTitleDateMatch>>{
                                          {"tomorrow", days(1)}})));
    EXPECT_TRUE(found.times.empty());
    EXPECT_TRUE(found.allDayRanges.empty());
    EXPECT_EQ(found.durations.size(), 1u);
}

TEST(EnglishEventTitleParser, ARelativeStartInAnExcludedStretchIsNotRead) {
    const QString title = QStringLiteral("Call in 30 min");
    // Shows that the phrase is found when nothing is excluded, so the empty list below can only
    // come from the exclusion.
    EXPECT_EQ(read(title).relativeStarts.size(), 1u);
    const std::vector<TextRange> excluding = {rangeOf(title, QStringLiteral("min"))};
    EXPECT_TRUE(read(title, excluding).relativeStarts.empty());
}

TEST(EnglishEventTitleParser, TheReferenceDateChangesNothing) {
    // Instructions stay relative ("next Friday", one day ahead), and working out the actual day is
    // left to whoever uses them. The reader's answer must therefore not depend on the reference
    // date.
    const QString title =
        QStringLiteral("Party next Friday 3/5 tomorrow at 9 for 2 hours in 30 min");
    const EventTitleInstructions a = read(title, {}, now);
    // 1 January 1999 is itself a Friday, the weekday the title names, and it differs from now in
    // year, month and hour as well.
    const EventTitleInstructions b = read(title, {}, wallTime(calendar, 1999, 1, 1));
    EXPECT_EQ(a.dates, b.dates);
    EXPECT_EQ(a.times, b.times);
    EXPECT_EQ(a.relativeStarts, b.relativeStarts);
    EXPECT_EQ(a.durations, b.durations);
    // Without this the comparisons above would also hold for two empty answers.
    EXPECT_FALSE(a.dates.empty());
}

} // namespace
