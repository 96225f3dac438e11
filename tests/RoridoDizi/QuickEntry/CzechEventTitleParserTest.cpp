/*
 * Checks how Czech event titles are read, at three levels. Most tests call the Czech parser
 * directly through read() and compare the phrases it finds, as typed, with the dates, times,
 * starts, durations and all-day marks they stand for. One test goes through EventTitleParser,
 * which also cleans the title and picks out the calendar, and the last goes through
 * QuickEntryResolver, which turns a line into a start and an end. They share one fixed calendar
 * and one fixed now, so relative phrases have fixed answers.
 */
#include "RoridoDizi/QuickEntry/CzechEventTitleParser.h"

#include "RoridoDizi/QuickEntry/EventTitleParser.h"
#include "RoridoDizi/QuickEntry/QuickEntryResolver.h"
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

// Saturday 28 March 2026, the day before Prague moves its clocks forward.
const Calendar calendar = gregorian("Europe/Prague", "cs_CZ");
// Has to stay below calendar, which it is computed from: variables at namespace scope in one file
// are initialised in the order they are declared. The time of 14:20 also matters, since relative
// starts count from it.
const Date now = wallTime(calendar, 2026, 3, 28, 14, 20);

using Unit = EventTitleDurationUnit;
using Occurrence = EventTitleWeekdayOccurrence;

// Calls the Czech parser without the front around it, so the result holds the phrases that were
// found and not a cleaned title. The excluded ranges are only viewed, so their storage has to live
// until the call returns.
EventTitleInstructions read(const QString& title, std::span<const TextRange> excluding = {}) {
    return CzechEventTitleParser::shared().instructions(title, calendar, now, excluding,
                                                        std::nullopt);
}

// Titles are decoded from UTF-8 before they are read. Expected phrases repeat the title's own
// spelling and case, as in "ZÍTRA", and a case with {} is a title from which nothing should be
// read.
void expectReadings(std::span<const TitleCase> cases) {
    for (const TitleCase& c : cases) {
        const QString title = QString::fromUtf8(c.title);
        orvo::test::expectReading(read(title), title, c.expected);
    }
}

TEST(CzechEventTitleParser, RelativeDays) {
    // The number of days may be zero or very large: 99999999999 fits in 64 bits and is kept, while
    // the 20 digits of the next case exceed that range and the phrase is dropped instead of
    // wrapping round. Weeks work differently, as only a single week is read as a date: "za týden"
    // gives 7 days, but "za 3 týdny" gives nothing.
    const TitleCase cases[] = {
        {"Schůzka zítra", {.dates = {{"zítra", days(1)}}}},
        {"Schůzka ZÍTRA", {.dates = {{"ZÍTRA", days(1)}}}},
        {"Oběd dnes", {.dates = {{"dnes", days(0)}}}},
        {"Poznámky včera", {.dates = {{"včera", days(-1)}}}},
        {"Výlet za týden", {.dates = {{"za týden", days(7)}}}},
        {"Výlet za jeden týden", {.dates = {{"za jeden týden", days(7)}}}},
        {"Výlet za 1 týden", {.dates = {{"za 1 týden", days(7)}}}},
        {"Výlet za 5 dní", {.dates = {{"za 5 dní", days(5)}}}},
        {"Výlet za 5 dnů", {.dates = {{"za 5 dnů", days(5)}}}},
        {"Výlet za 2 dny", {.dates = {{"za 2 dny", days(2)}}}},
        {"Výlet za 1 den", {.dates = {{"za 1 den", days(1)}}}},
        {"Výlet za 0 dní", {.dates = {{"za 0 dní", days(0)}}}},
        {"Výlet za 99999999999 dní", {.dates = {{"za 99999999999 dní", days(99999999999)}}}},
        {"Výlet za 99999999999999999999 dní", {}},
        {"Výlet za 3 týdny", {}},
        {"Plán na zítřek", {}},
    };
    expectReadings(cases);
}

// Czech is often typed without its diacritics; every word is understood either way.
TEST(CzechEventTitleParser, WordsTypedWithoutDiacritics) {
    // The expected phrases are unaccented too, because a reading reports the words as typed and
    // not in their dictionary form.
    const TitleCase cases[] = {
        {"Schuzka zitra vecer", {.dates = {{"zitra", days(1)}}, .times = {{"vecer", at(18)}}}},
        {"Poznamky vcera", {.dates = {{"vcera", days(-1)}}}},
        {"Vylet za tyden", {.dates = {{"za tyden", days(7)}}}},
        {"Vylet za 5 dni", {.dates = {{"za 5 dni", days(5)}}}},
        {"Vylet za 5 dnu", {.dates = {{"za 5 dnu", days(5)}}}},
        {"Obed pristi stredu", {.dates = {{"pristi stredu", weekday(4, Occurrence::following)}}}},
        {"Obed v pondeli", {.dates = {{"v pondeli", weekday(2, Occurrence::nearest)}}}},
        {"Obed v patek", {.dates = {{"v patek", weekday(6, Occurrence::nearest)}}}},
        {"Porada 5. kvetna", {.dates = {{"5. kvetna", on(5, 5)}}}},
        {"Ples o pulnoci", {.times = {{"o pulnoci", at(0)}}}},
        {"Ples v pulnoci", {.times = {{"v pulnoci", at(0)}}}},
        {"Porada v 7 vecer", {.times = {{"v 7 vecer", at(19)}}}},
        {"Porada v 8 rano", {.times = {{"v 8 rano", at(8)}}}},
        {"Dovolena na 1 tyden", {.durations = {{"na 1 tyden", {1, Unit::week}}}}},
        {"Dovolena na 2 tydny", {.durations = {{"na 2 tydny", {2, Unit::week}}}}},
        {"Dovolena na 5 dni", {.durations = {{"na 5 dni", {5, Unit::day}}}}},
        {"Skoleni celodenni", {.allDay = {"celodenni"}}},
        {"Skoleni cely den", {.allDay = {"cely den"}}},
        {"Skoleni na cely den", {.allDay = {"na cely den"}}},
        // Mixed spellings within one phrase are read too.
        {"Skoleni na celý den", {.allDay = {"na celý den"}}},
    };
    expectReadings(cases);
}

TEST(CzechEventTitleParser, NamedNumericAndWeekdayDates) {
    // Weekdays are numbered from Sunday as 1 to Saturday as 7, so "středu" is 4. A weekday after
    // "v" or "ve" is the nearest one, while "příští" asks for the following one. The arguments of
    // on() put the month first, the reverse of the typed order: "5. 6." becomes on(6, 5), the
    // fifth of June. A day no month has, such as 32, voids the phrase, and so does a number
    // followed by a word that is not a month.
    const TitleCase cases[] = {
        {"Porada 5. května 2026", {.dates = {{"5. května 2026", on(5, 5, 2026)}}}},
        {"Porada dne 5. května", {.dates = {{"dne 5. května", on(5, 5)}}}},
        {"Porada 12. prosinec", {.dates = {{"12. prosinec", on(12, 12)}}}},
        {"Porada 3 led", {.dates = {{"3 led", on(1, 3)}}}},
        {"Porada 32. května", {}},
        {"Porada 5. hodina", {}},
        // Day before month, as the Czech calendar writes them.
        {"Porada 5. 6.", {.dates = {{"5. 6.", on(6, 5)}}}},
        {"Porada 5/6/2026", {.dates = {{"5/6/2026", on(6, 5, 2026)}}}},
        {"Porada zítra 5. 6.", {.dates = {{"zítra", days(1)}, {"5. 6.", on(6, 5)}}}},
        {"Oběd ve středu", {.dates = {{"ve středu", weekday(4, Occurrence::nearest)}}}},
        {"Oběd příští středu", {.dates = {{"příští středu", weekday(4, Occurrence::following)}}}},
        {"Oběd příští pátek", {.dates = {{"příští pátek", weekday(6, Occurrence::following)}}}},
        {"Oběd v neděli", {.dates = {{"v neděli", weekday(1, Occurrence::nearest)}}}},
        {"Oběd v sobotu", {.dates = {{"v sobotu", weekday(7, Occurrence::nearest)}}}},
        {"Oběd v úterý", {.dates = {{"v úterý", weekday(3, Occurrence::nearest)}}}},
        {"Oběd ve čtvrtek", {.dates = {{"ve čtvrtek", weekday(5, Occurrence::nearest)}}}},
        {"Oběd ve st", {.dates = {{"ve st", weekday(4, Occurrence::nearest)}}}},
        // One typing error in a full name is forgiven, and the locative "ve středě" with it.
        {"Oběd ve středě", {.dates = {{"ve středě", weekday(4, Occurrence::nearest)}}}},
        {"Oběd v práci", {}},
    };
    expectReadings(cases);
}

TEST(CzechEventTitleParser, ClockTimesAndRanges) {
    // A part of the day after an hour picks the half of the day: "v 7 večer" is 7 + 12 = 19, and
    // "v 12 ráno" is 0. It needs an hour on the twelve-hour clock, so "v 13 večer" gives nothing.
    // Hour 24 and minute 60 are out of range. A range with a bad end is dropped whole: "od 9 do
    // 25" does not fall back to a start at 9.
    const TitleCase cases[] = {
        {"Porada v 9", {.times = {{"v 9", at(9)}}}},
        {"Porada ve 12:30", {.times = {{"ve 12:30", at(12, 30)}}}},
        {"Porada v 10.30", {.times = {{"v 10.30", at(10, 30)}}}},
        {"Porada od 9 do 11", {.times = {{"od 9 do 11", between({9, 0}, {11, 0})}}}},
        {"Porada v 9 do 11.15", {.times = {{"v 9 do 11.15", between({9, 0}, {11, 15})}}}},
        {"Porada od 9 do 25", {}},
        {"Oběd v poledne", {.times = {{"v poledne", at(12)}}}},
        {"Ples o půlnoci", {.times = {{"o půlnoci", at(0)}}}},
        {"Ples v půlnoc", {.times = {{"v půlnoc", at(0)}}}},
        {"Večeře v 7 večer", {.times = {{"v 7 večer", at(19)}}}},
        {"Porada v 10 dopoledne", {.times = {{"v 10 dopoledne", at(10)}}}},
        {"Porada v 3odpoledne", {.times = {{"v 3odpoledne", at(15)}}}},
        {"Porada v 7 p.m.", {.times = {{"v 7 p.m.", at(19)}}}},
        {"Porada v 12 ráno", {.times = {{"v 12 ráno", at(0)}}}},
        {"Porada v 13 večer", {}},
        {"Porada v 24", {}},
        {"Porada v 7:60", {}},
        // The date that a time's digits spell ("1.12") is the time's, not a day.
        {"Porada v 1.12", {.times = {{"v 1.12", at(1, 12)}}}},
        {"Porada 1.12 v 10", {.dates = {{"1.12", on(12, 1)}}, .times = {{"v 10", at(10)}}}},
    };
    expectReadings(cases);
}

TEST(CzechEventTitleParser, PartsOfTheDayNeedADay) {
    // On its own a part of the day stands for a fixed hour: 9 for "ráno" and "dopoledne", 15 for
    // "odpoledne", 18 for "večer". It counts only when the title also names a day, so "Oběd ráno"
    // gives nothing. Next to a clock time it does not set the hour, and "v 8 ráno" stays at 8.
    const TitleCase cases[] = {
        {"Schůzka zítra večer", {.dates = {{"zítra", days(1)}}, .times = {{"večer", at(18)}}}},
        {"Schůzka dnes odpoledne",
         {.dates = {{"dnes", days(0)}}, .times = {{"odpoledne", at(15)}}}},
        {"Oběd ráno", {}},
        {"Oběd v pondělí ráno",
         {.dates = {{"v pondělí", weekday(2, Occurrence::nearest)}}, .times = {{"ráno", at(9)}}}},
        {"Oběd zítra v 8 ráno", {.dates = {{"zítra", days(1)}}, .times = {{"v 8 ráno", at(8)}}}},
        // The parts of the day found once a day is known come after the other times.
        {"Oběd v pondělí dopoledne v 10",
         {.dates = {{"v pondělí", weekday(2, Occurrence::nearest)}},
          .times = {{"v 10", at(10)}, {"dopoledne", at(9)}}}},
    };
    expectReadings(cases);
}

TEST(CzechEventTitleParser, RelativeStartsDurationsAndAllDay) {
    // The preposition decides the meaning: "za" says how far off the event is, "na" how long it
    // lasts. With minutes or hours "za" gives a start counted from now, with days a date, so "za 2
    // dny" lands in dates. Zero is refused for starts and durations, although "za 0 dní" is a
    // valid date. A duration needs a number, so "na týden" gives nothing, and "na celý den" marks
    // an all-day event instead of a length.
    const TitleCase cases[] = {
        {"Hovor za 30 min", {.starts = {{"za 30 min", {30, Unit::minute}}}}},
        {"Hovor za 30min", {.starts = {{"za 30min", {30, Unit::minute}}}}},
        {"Hovor za 30 minut", {.starts = {{"za 30 minut", {30, Unit::minute}}}}},
        {"Hovor za 2 hod.", {.starts = {{"za 2 hod.", {2, Unit::hour}}}}},
        {"Hovor za 1 hodinu", {.starts = {{"za 1 hodinu", {1, Unit::hour}}}}},
        {"Hovor za 0 min", {}},
        {"Hovor za 99999999999999999999 min", {}},
        {"Hovor za 2 dny", {.dates = {{"za 2 dny", days(2)}}}},
        {"Porada na 2 hodiny", {.durations = {{"na 2 hodiny", {2, Unit::hour}}}}},
        {"Porada na 90 minut", {.durations = {{"na 90 minut", {90, Unit::minute}}}}},
        {"Výlet na 3 dny", {.durations = {{"na 3 dny", {3, Unit::day}}}}},
        {"Výlet na 2 týdny", {.durations = {{"na 2 týdny", {2, Unit::week}}}}},
        {"Výlet na týden", {}},
        {"Výlet na 0 dní", {}},
        {"Školení celý den", {.allDay = {"celý den"}}},
        {"Školení na celý den", {.allDay = {"na celý den"}}},
        {"Školení CELODENNÍ", {.allDay = {"CELODENNÍ"}}},
        {"Porada zítra v 10 na 2 hodiny",
         {.dates = {{"zítra", days(1)}},
          .times = {{"v 10", at(10)}},
          .durations = {{"na 2 hodiny", {2, Unit::hour}}}}},
    };
    expectReadings(cases);
}

TEST(CzechEventTitleParser, ExcludedStretchesYieldNothing) {
    const QString title = QStringLiteral("Zítra celý den ve středu v 10 za 30 min na 2 hodiny");
    // The unrestricted reading comes first, to prove that every phrase is found when nothing is
    // excluded; otherwise the empty results below would say little. The two dates are "Zítra" and
    // "ve středu".
    const EventTitleInstructions whole = read(title);
    EXPECT_EQ(whole.dates.size(), 2u);
    EXPECT_EQ(whole.times.size(), 1u);
    EXPECT_EQ(whole.relativeStarts.size(), 1u);
    EXPECT_EQ(whole.durations.size(), 1u);
    EXPECT_EQ(whole.allDayRanges.size(), 1u);

    // Apart from the first, which covers "Zítra" completely, these stretches cover just a part of
    // a phrase: "den" of "celý den", "ve s" of "ve středu", the number or the unit of the others.
    // Touching a part is enough to lose the whole phrase.
    const std::vector<TextRange> excluding = {{0, 5},
                                              rangeOf(title, QStringLiteral("den")),
                                              rangeOf(title, QStringLiteral("ve s")),
                                              rangeOf(title, QStringLiteral("10")),
                                              rangeOf(title, QStringLiteral("30")),
                                              rangeOf(title, QStringLiteral("hodiny"))};
    // Nothing shorter may be read from what is left either, such as a lone "středu" or "na 2".
    const EventTitleInstructions found = read(title, excluding);
    EXPECT_TRUE(found.dates.empty());
    EXPECT_TRUE(found.times.empty());
    EXPECT_TRUE(found.relativeStarts.empty());
    EXPECT_TRUE(found.durations.empty());
    EXPECT_TRUE(found.allDayRanges.empty());
}

TEST(CzechEventTitleParser, AWholeTitleThroughTheFront) {
    const QString title = QStringLiteral("Schůzka zítra v 10 na 2 hodiny /Práce");
    const EventTitleParseResult result =
        EventTitleParser::parseSynchronously(title, calendar, now, EventTitleParserLanguage::czech);
    // What remains once the day, the time, the duration and the calendar after the slash have been
    // taken out, without stray spaces.
    EXPECT_EQ(result.cleanedTitle, QStringLiteral("Schůzka"));
    EXPECT_EQ(result.dayOffset, 1);
    EXPECT_EQ(result.time, (EventTitleTime{10, 0}));
    EXPECT_EQ(result.duration, (EventTitleDuration{2, Unit::hour}));
    EXPECT_EQ(result.calendarQuery, QStringLiteral("Práce"));

    // The first word is never read: "Zítra" here is the title's.
    const EventTitleParseResult first = EventTitleParser::parseSynchronously(
        QStringLiteral("Zítra porada"), calendar, now, EventTitleParserLanguage::czech);
    EXPECT_EQ(first.dayOffset, std::nullopt);
    EXPECT_EQ(first.cleanedTitle, QStringLiteral("Zítra porada"));
}

// The year is fixed to that of now. Leaving out the time gives midnight, which is how the all-day
// cases below write their dates.
Date inPrague(int month, int day, int hour = 0, int minute = 0) {
    return wallTime(calendar, 2026, month, day, hour, minute);
}

// Whole typed lines through quick entry, on the Saturday before the clocks go forward: 02:30
// on Sunday does not exist, so a start then moves on by the hour.
TEST(CzechEventTitleParser, QuickEntryLines) {
    // The defaults describe the common case, a timed event whose line gives no length and
    // therefore lasts an hour: "v pondělí v 12" ends at 13. A typed range, a typed duration or an
    // all-day mark clears usesDefaultDuration. Lines without a time start at 15:00, with now at
    // 14:20. All-day events end on their last day, so three days from 29 March end on 31 March.
    // From this Saturday "příští středu" is 8 April, not the nearest Wednesday, 1 April.
    struct Case {
        const char* line;
        const char* title;
        Date start;
        Date end;
        bool isAllDay = false;
        bool usesDefaultDuration = true;
    } cases[] = {
        {"Schůzka zítra v 10 na 2 hodiny", "Schůzka", inPrague(3, 29, 10), inPrague(3, 29, 12),
         false, false},
        {"Oběd v pondělí v 12", "Oběd", inPrague(3, 30, 12), inPrague(3, 30, 13)},
        {"Oběd v pátek", "Oběd", inPrague(4, 3, 15), inPrague(4, 3, 16)},
        {"Porada příští středu od 9 do 11", "Porada", inPrague(4, 8, 9), inPrague(4, 8, 11), false,
         false},
        {"Porada v příští středu", "Porada", inPrague(4, 8, 15), inPrague(4, 8, 16)},
        {"Schůzka 5. 4. v 9", "Schůzka", inPrague(4, 5, 9), inPrague(4, 5, 10)},
        {"Let zítra v 2:30", "Let", inPrague(3, 29, 3, 30), inPrague(3, 29, 4, 30)},
        {"Hovor za 30 min", "Hovor", inPrague(3, 28, 14, 50), inPrague(3, 28, 15, 50)},
        {"Výlet zítra celý den", "Výlet", inPrague(3, 29), inPrague(3, 29), true, false},
        {"Dovolená zítra celý den na 3 dny", "Dovolená", inPrague(3, 29), inPrague(3, 31), true,
         false},
        // Czech has no repeat phrases: the words stay in the title.
        {"Jóga každé pondělí", "Jóga každé pondělí", inPrague(3, 28, 15), inPrague(3, 28, 16)},
    };
    for (const Case& c : cases) {
        const QuickEntryParse parse = QuickEntryResolver::parseSynchronously(
            QString::fromUtf8(c.line), now, calendar, EventTitleParserLanguage::czech,
            QuickEntryResolver::defaultDuration);
        // Refers into parse, which is why parse is kept as a local variable for the whole round of
        // the loop.
        const QuickEntryResolution& resolution = parse.resolution;
        EXPECT_EQ(resolution.title, QString::fromUtf8(c.title)) << c.line;
        EXPECT_EQ(resolution.start, c.start) << c.line;
        EXPECT_EQ(resolution.end, c.end) << c.line;
        EXPECT_EQ(resolution.isAllDay, c.isAllDay) << c.line;
        EXPECT_EQ(resolution.usesDefaultDuration, c.usesDefaultDuration) << c.line;
        // Holds for every line, the one with "každé pondělí" included: that phrase may set neither
        // a recurrence nor a range, and it does not move the start to a Monday.
        EXPECT_EQ(resolution.recurrence, std::nullopt) << c.line;
        EXPECT_TRUE(parse.recurrenceRanges.empty()) << c.line;
    }
}

} // namespace
