/*
 * Checks how date detections in a typed event title become instructions that name days, clock
 * times and all-day stretches, each tied to a range of the title. All tests but the last put
 * prepared matches into a stub detector, let the parser cut the excluded stretches from the title
 * and show it the rest, then compare the items that come back. Ranges of matches count in the
 * shortened text and ranges of results in the full title, so each expectation also checks the
 * shift between the two. The last test runs typed titles through the parser front with the real
 * detector.
 */
#include "RoridoDizi/QuickEntry/UniversalEventTitleParser.h"

#include "RoridoDizi/QuickEntry/EventTitleParser.h"
#include "platform/datadetector/DateDetector.h"
#include "tests/RoridoDizi/QuickEntry/TitleReadingExpectations.h"
#include "tests/platform/foundation/CalendarTestSupport.h"

#include <gtest/gtest.h>

using namespace orvo::core;
using orvo::platform::Calendar;
using orvo::platform::Date;
using orvo::platform::TextRange;
using orvo::platform::datadetector::DateDetecting;
using orvo::platform::datadetector::DateDetector;
using orvo::platform::datadetector::DateMatch;
using orvo::platform::datadetector::DateMatchKind;
using orvo::test::gregorian;
using orvo::test::rangeOf;
using orvo::test::wallTime;

namespace {

// Saturday 28 March 2026; Prague moves its clocks from 02:00 to 03:00 the next night.
const Calendar prague = gregorian("Europe/Prague", "en_US");
// Expected day offsets count calendar days from this Saturday: 29 March is 1, 3 April is 6 and 27
// March is -1.
const Date now = wallTime(prague, 2026, 3, 28, 14, 20);

// The year is fixed to 2026. Without an hour the result is midnight in Prague, which is how the
// tests give a day that has no clock time.
Date on(int month, int day, int hour = 0, int minute = 0) {
    return wallTime(prague, 2026, month, day, hour, minute);
}

using Occurrence = EventTitleWeekdayOccurrence;

// A detector that finds what the test gives it and remembers the text it was shown.
class StubDetector final : public DateDetecting {
public:
    // Ranges in here count in the text the detector is shown, not in the full title.
    std::vector<DateMatch> found;
    // Mutable because matches() is const. Each call overwrites it, so it holds the text of the
    // latest call only.
    mutable QString seenText;

    // The reference date and the calendar are ignored, so a test has to prepare dates that already
    // suit the reference it passes to the parser.
    std::vector<DateMatch> matches(const QString& text, Date, const Calendar&) const override {
        seenText = text;
        return found;
    }
};

// A detection at the stretch `part` of `text` (the text the detector is shown).
DateMatch detected(const QString& text, const char* part, Date start, bool hasTime,
                   double duration = 0, DateMatchKind kind = DateMatchKind::dateAndTime) {
    // The range is looked up in `text`, so callers pass the shortened text; passing the whole
    // title would move the range by the length of the cut words. The duration is in seconds, and 0
    // stands for a phrase without a length.
    DateMatch match;
    match.kind = kind;
    match.range = rangeOf(text, QString::fromUtf8(part));
    match.date = start;
    match.duration = duration;
    match.hasTime = hasTime;
    return match;
}

// The title's first word excluded, as the front does.
EventTitleInstructions readWithFirstWord(const UniversalEventTitleParser& parser,
                                         const QString& title, Date reference = now) {
    // A title without a space is a single word and is excluded whole. The space itself is kept,
    // which is why the shortened texts in the tests begin with one: "Standup tomorrow" gives {0,
    // 7} and leaves " tomorrow".
    const TextRange firstWord{0, title.indexOf(u' ') < 0 ? title.size() : title.indexOf(u' ')};
    const std::vector<TextRange> excluding = {firstWord};
    // The same range is passed twice: in the list of stretches to cut out, and by itself as the
    // first word.
    return parser.instructions(title, prague, reference, excluding, firstWord);
}

// Weekdays count from Sunday as 1 to Saturday as 7. The weekday has to agree with the offset from
// the reference day: one day after Saturday 28 March is a Sunday, so offset 1 goes with weekday 1.
EventTitleDateMatch day(std::int64_t offset, int weekday, Occurrence occurrence,
                        std::optional<EventTitleTime> time = std::nullopt) {
    return {.dayOffset = offset, .time = time, .weekday = EventTitleWeekday{weekday, occurrence}};
}

TEST(UniversalEventTitleParser, TheDetectorSeesTheTitleWithoutItsFirstWord) {
    StubDetector detector;
    const QString reduced = QStringLiteral(" tomorrow");
    detector.found = {detected(reduced, "tomorrow", on(3, 29), false, 0, DateMatchKind::date)};
    const UniversalEventTitleParser parser(detector);
    const EventTitleInstructions found =
        readWithFirstWord(parser, QStringLiteral("Standup tomorrow"));
    // The stub wrote this during parsing, so the check also shows that the parser asks this very
    // object and not a copy of it.
    EXPECT_EQ(detector.seenText, reduced);
    // "tomorrow" starts at 1 in the shortened text, and the seven letters of "Standup" cut before
    // it move it to 8 in the title; its length stays 8.
    EXPECT_EQ(found.dates, (std::vector<EventTitleInstructions::Item<EventTitleDateMatch>>{
                               {{8, 8}, day(1, 1, Occurrence::nearest)}}));
    EXPECT_TRUE(found.times.empty());
    EXPECT_TRUE(found.relativeStarts.empty());
    EXPECT_TRUE(found.durations.empty());
    EXPECT_TRUE(found.allDayRanges.empty());
}

TEST(UniversalEventTitleParser, WordsWithoutDigitsNameTheDayAndWordsWithDigitsTheTime) {
    StubDetector detector;
    const QString title = QStringLiteral("Call tomorrow at 3pm");
    const QString reduced = QStringLiteral(" tomorrow at 3pm");
    // One match covers both the day and the time; the parser has to split its range between two
    // items.
    detector.found = {detected(reduced, "tomorrow at 3pm", on(3, 29, 15), true)};
    const UniversalEventTitleParser parser(detector);
    const EventTitleInstructions found = readWithFirstWord(parser, title);
    // The "at" carries no digit and so stays with the day, although it leads the time. The day
    // item also carries the clock time of its phrase, here 15:00.
    EXPECT_EQ(found.dates, (std::vector<EventTitleInstructions::Item<EventTitleDateMatch>>{
                               {rangeOf(title, QStringLiteral("tomorrow at")),
                                day(1, 1, Occurrence::nearest, EventTitleTime{15, 0})}}));
    // Only the word with a digit is left for the time. The match has no length, so there is no end
    // time.
    EXPECT_EQ(found.times, (std::vector<EventTitleInstructions::Item<EventTitleTimeMatch>>{
                               {rangeOf(title, QStringLiteral("3pm")), {{15, 0}, std::nullopt}}}));
}

TEST(UniversalEventTitleParser, ALengthGivesTheEndOfTheTime) {
    // Each row varies the start, the length or the reference day of one detected time; `end` is
    // the clock time expected at its end. Ends are plain clock times without a day, so 23:00 plus
    // 7200 seconds gives 1:00. A length of zero or less gives no end, and 5459.9 seconds from
    // 15:00 reach 16:30:59.9, which is reported as 16:30.
    struct Case {
        const char* what;
        Date start;
        double duration;
        // The day the length is laid on. It differs from the day of `start`, which is 30 March in
        // each row: only the row with 29 March as its reference meets the lost hour.
        Date reference;
        std::optional<EventTitleTime> end;
    } cases[] = {
        {"an hour", on(3, 30, 15), 3600, now, EventTitleTime{16, 0}},
        {"past midnight", on(3, 30, 23), 7200, now, EventTitleTime{1, 0}},
        {"no length", on(3, 30, 15), 0, now, std::nullopt},
        {"a negative length", on(3, 30, 15), -600, now, std::nullopt},
        {"seconds are cut off", on(3, 30, 15), 5459.9, now, EventTitleTime{16, 30}},
        // The length is laid on the reference day: across its change of clocks three hours
        // from 01:00 end at 05:00.
        {"on the day the clocks change", on(3, 30, 1), 3 * 3600.0, on(3, 29, 10),
         EventTitleTime{5, 0}},
        {"a day without a change", on(3, 30, 1), 3 * 3600.0, now, EventTitleTime{4, 0}},
    };
    for (const Case& c : cases) {
        StubDetector detector;
        const QString reduced = QStringLiteral(" at 3pm");
        detector.found = {detected(reduced, "3pm", c.start, true, c.duration)};
        const UniversalEventTitleParser parser(detector);
        const EventTitleInstructions found =
            readWithFirstWord(parser, QStringLiteral("Call at 3pm"), c.reference);
        // Stops here when no time was found, because the next line reads the first element.
        ASSERT_EQ(found.times.size(), 1u) << c.what;
        EXPECT_EQ(found.times[0].info.endTime, c.end) << c.what;
    }
}

TEST(UniversalEventTitleParser, DaysAWeekOrMoreAheadAreTheFollowingWeekday) {
    // Seven days ahead is where the nearest weekday turns into the following one: Saturday 4 April
    // is 7 days away and counts as following, Friday 3 April is 6 days away and still counts as
    // nearest. A day in the past, such as yesterday with offset -1, is nearest too.
    struct Case {
        Date start;
        EventTitleDateMatch date;
    } cases[] = {
        {on(4, 6), day(9, 2, Occurrence::following)},
        {on(4, 4), day(7, 7, Occurrence::following)},
        {on(4, 3), day(6, 6, Occurrence::nearest)},
        {on(3, 27), day(-1, 6, Occurrence::nearest)},
        // Sunday has 23 hours: half past midnight on Monday is two days ahead.
        {on(3, 30, 0, 30), day(2, 2, Occurrence::nearest)},
    };
    for (const Case& c : cases) {
        StubDetector detector;
        const QString reduced = QStringLiteral(" someday");
        // The word "someday" means nothing here. The stub supplies the date, so only the step from
        // date to offset and weekday is tested.
        detector.found = {detected(reduced, "someday", c.start, false, 0, DateMatchKind::date)};
        const UniversalEventTitleParser parser(detector);
        const EventTitleInstructions found =
            readWithFirstWord(parser, QStringLiteral("Trip someday"));
        ASSERT_EQ(found.dates.size(), 1u);
        // From the start of 28 March to 00:30 on 30 March only 47.5 hours pass, so dividing by 24
        // hours would give 1 where the calendar gives 2.
        EXPECT_EQ(found.dates[0].info, c.date) << c.start.debugDescription().toStdString();
    }
}

TEST(UniversalEventTitleParser, PhrasesThatMeanTheSameJoinIntoOneItem) {
    StubDetector detector;
    const QString title = QStringLiteral("Call tomorrow at 3pm or Monday or Sunday at 15:00");
    // Drops the four letters of "Call" and keeps the space after it, as readWithFirstWord does.
    const QString reduced = title.sliced(4);
    // The first and third phrases both mean Sunday 29 March at 15:00 and differ only in wording.
    // "Monday" stands between them with another day and no time, so it has to remain an item of
    // its own.
    detector.found = {
        detected(reduced, "tomorrow at 3pm", on(3, 29, 15), true),
        detected(reduced, "Monday", on(3, 30), false, 0, DateMatchKind::date),
        detected(reduced, "Sunday at 15:00", on(3, 29, 15), true),
    };
    const UniversalEventTitleParser parser(detector);
    const EventTitleInstructions found = readWithFirstWord(parser, title);
    // The joined item spans everything between its words and moves behind "Monday".
    EXPECT_EQ(found.dates,
              (std::vector<EventTitleInstructions::Item<EventTitleDateMatch>>{
                  {rangeOf(title, QStringLiteral("Monday")), day(2, 2, Occurrence::nearest)},
                  {rangeOf(title, QStringLiteral("tomorrow at 3pm or Monday or Sunday at")),
                   day(1, 1, Occurrence::nearest, EventTitleTime{15, 0})}}));
    // The times join in the same way, from the first digit word "3pm" to the last one "15:00".
    // "Monday" lies inside that range although it adds no time.
    EXPECT_EQ(found.times, (std::vector<EventTitleInstructions::Item<EventTitleTimeMatch>>{
                               {rangeOf(title, QStringLiteral("3pm or Monday or Sunday at 15:00")),
                                {{15, 0}, std::nullopt}}}));
}

TEST(UniversalEventTitleParser, AnAllDayPhraseMarksEveryWord) {
    StubDetector detector;
    const QString title = QStringLiteral("Offsite 16/4 all day");
    const QString reduced = title.sliced(7);
    // The length of 86400 seconds is a full day, but without a clock time it must not become an
    // end time.
    DateMatch match =
        detected(reduced, "16/4 all day", on(4, 16), false, 86400, DateMatchKind::date);
    // Set by hand because detected() has no parameter for it.
    match.allDay = true;
    detector.found = {match};
    const UniversalEventTitleParser parser(detector);
    const EventTitleInstructions found = readWithFirstWord(parser, title);
    // The slash separates words as a space does, so "16/4" gives two ranges and the slash belongs
    // to neither.
    EXPECT_EQ(found.allDayRanges, (std::vector<TextRange>{rangeOf(title, QStringLiteral("16")),
                                                          rangeOf(title, QStringLiteral("4")),
                                                          rangeOf(title, QStringLiteral("all")),
                                                          rangeOf(title, QStringLiteral("day"))}));
    // The day item covers the whole phrase, digits included. 16 April is 3 + 16 = 19 days after 28
    // March and a Thursday, weekday 5.
    EXPECT_EQ(found.dates, (std::vector<EventTitleInstructions::Item<EventTitleDateMatch>>{
                               {rangeOf(title, QStringLiteral("16/4 all day")),
                                day(19, 5, Occurrence::following)}}));
    EXPECT_TRUE(found.times.empty());
}

// A day written in digits is a day, not a time, unless the phrase also writes a clock time;
// and a phrase of digits alone still names its day.
TEST(UniversalEventTitleParser, DigitsOfADayAreNoTime) {
    StubDetector detector;
    const QString title = QStringLiteral("Workshop Dec 16 and 16/4 15:00 and 4pm");
    const QString reduced = title.sliced(8);
    // Three shapes of phrase: a day with a digit word but no time, a day and a time both written
    // in digits, and a time with no day.
    detector.found = {
        detected(reduced, "Dec 16", on(12, 16), false, 0, DateMatchKind::date),
        detected(reduced, "16/4 15:00", on(4, 16, 15), true),
        detected(reduced, "4pm", on(3, 28, 16), true, 0, DateMatchKind::time),
    };
    const UniversalEventTitleParser parser(detector);
    const EventTitleInstructions found = readWithFirstWord(parser, title);
    // "4pm" adds no day, although its match carries the date of 28 March. For "Dec 16" the offset
    // is 263, which is 37 weeks and 4 days, so Saturday moves on to Wednesday, weekday 4.
    EXPECT_EQ(found.dates,
              (std::vector<EventTitleInstructions::Item<EventTitleDateMatch>>{
                  {rangeOf(title, QStringLiteral("Dec 16")), day(263, 4, Occurrence::following)},
                  {rangeOf(title, QStringLiteral("16/4 15:00")),
                   day(19, 5, Occurrence::following, EventTitleTime{15, 0})}}));
    // "16/4 15:00" has no word without digits to tell the day from the time, so the same full
    // range appears in both lists. "Dec 16" is missing here because its match has no time.
    EXPECT_EQ(found.times, (std::vector<EventTitleInstructions::Item<EventTitleTimeMatch>>{
                               {rangeOf(title, QStringLiteral("16/4 15:00")), {{15, 0}, {}}},
                               {rangeOf(title, QStringLiteral("4pm")), {{16, 0}, {}}}}));
}

// The lead words of a clock time alone go with the time: as a day (today) they would win
// over the day the title names later.
TEST(UniversalEventTitleParser, AClockTimeAloneNamesNoDay) {
    StubDetector detector;
    const QString title = QStringLiteral("Lunch at 1pm or from 1 to 2pm with Ana tomorrow");
    const QString reduced = title.sliced(5);
    // The first two matches carry today's date only because a clock time needs some day; their
    // kinds, time and range, mark them as times alone.
    detector.found = {
        detected(reduced, "at 1pm", on(3, 28, 13), true, 0, DateMatchKind::time),
        detected(reduced, "from 1 to 2pm", on(3, 28, 13), true, 3600, DateMatchKind::range),
        detected(reduced, "tomorrow", on(3, 29), false, 0, DateMatchKind::date),
    };
    const UniversalEventTitleParser parser(detector);
    const EventTitleInstructions found = readWithFirstWord(parser, title);
    EXPECT_EQ(found.dates,
              (std::vector<EventTitleInstructions::Item<EventTitleDateMatch>>{
                  {rangeOf(title, QStringLiteral("tomorrow")), day(1, 1, Occurrence::nearest)}}));
    // "at" and "from" belong to the times here, unlike in "tomorrow at 3pm", where the phrase also
    // names a day. The second phrase gets its end from the length: 13:00 plus 3600 seconds is
    // 14:00.
    EXPECT_EQ(found.times, (std::vector<EventTitleInstructions::Item<EventTitleTimeMatch>>{
                               {rangeOf(title, QStringLiteral("at 1pm")), {{13, 0}, std::nullopt}},
                               {rangeOf(title, QStringLiteral("from 1 to 2pm")),
                                {{13, 0}, EventTitleTime{14, 0}}}}));
}

TEST(UniversalEventTitleParser, DetectionsThatDoNotFitAreSkipped) {
    StubDetector detector;
    const QString reduced = QStringLiteral(" tomorrow");
    // The text and range of this match are valid; the absent date alone has to rule it out.
    DateMatch withoutDate = detected(reduced, "tomorrow", on(3, 29), false);
    withoutDate.date.reset();
    DateMatch outside = detected(reduced, "tomorrow", on(3, 29), false);
    // The shortened text has 9 characters, and this range would end at 15. Mapping it back would
    // point past the end of the title.
    outside.range = {5, 10};
    detector.found = {withoutDate, outside};
    const UniversalEventTitleParser parser(detector);
    const EventTitleInstructions found =
        readWithFirstWord(parser, QStringLiteral("Standup tomorrow"));
    EXPECT_TRUE(found.dates.empty());
    EXPECT_TRUE(found.times.empty());

    // An empty result from the detector is no special case: it gives no items.
    detector.found.clear();
    EXPECT_TRUE(readWithFirstWord(parser, QStringLiteral("Standup tomorrow")).dates.empty());
}

TEST(UniversalEventTitleParser, PositionsMapBackAcrossEveryExcludedStretch) {
    StubDetector detector;
    const QString title = QStringLiteral("Lunch /x tomorrow");
    // Both cut stretches leave their neighbouring spaces behind, hence the two spaces before the
    // word.
    detector.found = {detected(QStringLiteral("  tomorrow"), "tomorrow", on(3, 29), false)};
    const UniversalEventTitleParser parser(detector);
    // The stretches are given out of order on purpose, the later one first, so the result must not
    // depend on their order. "tomorrow" starts at 2 in the shortened text; adding the 5 and 2
    // characters cut before it gives 9 in the title.
    const std::vector<TextRange> excluding = {{6, 2}, {0, 5}};
    const EventTitleInstructions found =
        parser.instructions(title, prague, now, excluding, TextRange{0, 5});
    EXPECT_EQ(detector.seenText, QStringLiteral("  tomorrow"));
    ASSERT_EQ(found.dates.size(), 1u);
    EXPECT_EQ(found.dates[0].range, rangeOf(title, QStringLiteral("tomorrow")));
}

// The real detector, in the four languages it knows, through the parser front.
TEST(UniversalEventTitleParser, TypedTitlesWithTheDateDetector) {
    const DateDetector detector(
        {QStringLiteral("en"), QStringLiteral("pt"), QStringLiteral("cs"), QStringLiteral("es")});
    const UniversalEventTitleParser parser(detector);
    // `cleaned` is the title left once the recognised words are gone, wherever they stood: "Lunch
    // at 1pm with Ana tomorrow" loses two separate stretches and keeps "Lunch with Ana". A field
    // without a value means the title must not set it, and the last row shows that a title with no
    // date passes through unchanged.
    struct Case {
        const char* title;
        const char* cleaned;
        std::optional<std::int64_t> dayOffset;
        std::optional<EventTitleWeekday> weekday;
        std::optional<EventTitleTime> time;
        std::optional<EventTitleTime> endTime;
        bool isAllDay = false;
    } cases[] = {
        {"Lunch tomorrow at 1pm", "Lunch", 1, EventTitleWeekday{1, Occurrence::nearest},
         EventTitleTime{13, 0}, std::nullopt},
        {"Oběd zítra v 13:00", "Oběd", 1, EventTitleWeekday{1, Occurrence::nearest},
         EventTitleTime{13, 0}, std::nullopt},
        {"Almoço amanhã às 13h", "Almoço", 1, EventTitleWeekday{1, Occurrence::nearest},
         EventTitleTime{13, 0}, std::nullopt},
        {"Cena mañana a las 9pm", "Cena", 1, EventTitleWeekday{1, Occurrence::nearest},
         EventTitleTime{21, 0}, std::nullopt},
        // A clock time alone names no day.
        {"Call at 3pm for 2 hours", "Call", std::nullopt, std::nullopt, EventTitleTime{15, 0},
         EventTitleTime{17, 0}},
        {"Lunch at 1pm with Ana tomorrow", "Lunch with Ana", 1,
         EventTitleWeekday{1, Occurrence::nearest}, EventTitleTime{13, 0}, std::nullopt},
        {"Call at 3pm with Bob on Friday", "Call with Bob", 6,
         EventTitleWeekday{6, Occurrence::nearest}, EventTitleTime{15, 0}, std::nullopt},
        {"Comida a las 14 con Ana mañana", "Comida con Ana", 1,
         EventTitleWeekday{1, Occurrence::nearest}, EventTitleTime{14, 0}, std::nullopt},
        {"Workshop Dec 16", "Workshop", 263, EventTitleWeekday{4, Occurrence::following},
         std::nullopt, std::nullopt},
        {"Offsite tomorrow all day", "Offsite", 1, EventTitleWeekday{1, Occurrence::nearest},
         std::nullopt, std::nullopt, true},
        {"Trip next Friday", "Trip", 6, EventTitleWeekday{6, Occurrence::nearest}, std::nullopt,
         std::nullopt},
        {"Just a title", "Just a title", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        // The fixed reference makes relative words predictable: "Friday" and "next Friday" both
        // lead to 3 April, 6 days ahead.
        const EventTitleParseResult result =
            EventTitleParser::parseSynchronously(QString::fromUtf8(c.title), prague, now, &parser);
        EXPECT_EQ(result.cleanedTitle, QString::fromUtf8(c.cleaned)) << c.title;
        EXPECT_EQ(result.dayOffset, c.dayOffset) << c.title;
        EXPECT_EQ(result.weekday, c.weekday) << c.title;
        EXPECT_EQ(result.time, c.time) << c.title;
        EXPECT_EQ(result.endTime, c.endTime) << c.title;
        EXPECT_EQ(result.isAllDay, c.isAllDay) << c.title;
        // These two stay empty in every row. Even "for 2 hours" shows up as an end time, 15:00
        // plus 2 hours, and not as a separate duration.
        EXPECT_EQ(result.relativeStart, std::nullopt) << c.title;
        EXPECT_EQ(result.duration, std::nullopt) << c.title;
    }
}

} // namespace
