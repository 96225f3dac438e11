/*
 * Covers the front that turns a title into one result, and the choice of reader by language. The
 * front takes calendar tokens off the end of the title, gives the reader those ranges and the
 * first word to leave alone, then reduces the reader's lists to single values, sorted tokens and a
 * cleaned title. Most tests put StubReader behind the front, so that its rules can be checked
 * apart from those of a real language. The later ones go through EventTitleParserLanguage and use
 * the real readers, once by way of the asynchronous parse.
 */
#include "RoridoDizi/QuickEntry/EventTitleParser.h"
#include "RoridoDizi/QuickEntry/CzechEventTitleParser.h"
#include "RoridoDizi/QuickEntry/EventTitleParserLanguage.h"
#include "RoridoDizi/QuickEntry/EventTitleParsing.h"
#include "RoridoDizi/QuickEntry/PortugueseEventTitleParser.h"
#include "RoridoDizi/QuickEntry/UniversalEventTitleParser.h"

#include "tests/RoridoDizi/QuickEntry/QuickEntryTestSupport.h"
#include "tests/platform/foundation/CalendarTestSupport.h"
#include "tests/support/AsyncTestSupport.h"

#include <gtest/gtest.h>

using namespace orvo::core;
using orvo::platform::Calendar;
using orvo::platform::Date;
using orvo::platform::TextRange;
using orvo::test::gregorian;
using orvo::test::rangeOf;
using orvo::test::wallTime;

namespace {

const Calendar calendar = gregorian("Europe/Prague", "en_US");
// 2026 is not a leap year, which the test with 29 February relies on.
const Date now = wallTime(calendar, 2026, 3, 28, 14, 20);

// A reader that answers what the test gives it and remembers what the front handed over.
class StubReader final : public EventTitleParsing {
public:
    // Returned unchanged whatever the title is, so a test must give ranges that fit the title it
    // parses. Left at its default, it stands for a reader that finds nothing.
    EventTitleInstructions answer;
    // A copy, since the span passed in is only a view of storage the caller owns. It is mutable,
    // like the two fields below, because instructions is const.
    mutable std::vector<TextRange> seenExcluding;
    // Holds the value of the latest call only, and nullopt also when no call has been made.
    mutable std::optional<TextRange> seenFirstWord;
    // Tells a reader that was never asked apart from one that was asked and found nothing.
    mutable int calls = 0;

    EventTitleInstructions instructions(const QString&, const Calendar&, Date,
                                        std::span<const TextRange> excluding,
                                        std::optional<TextRange> firstWordRange) const override {
        ++calls;
        seenExcluding.assign(excluding.begin(), excluding.end());
        seenFirstWord = firstWordRange;
        return answer;
    }
};

// Goes through the overload that takes a reader instead of a language; a null reader is allowed
// there.
EventTitleParseResult parse(const QString& title, const EventTitleParsing* reader) {
    return EventTitleParser::parseSynchronously(title, calendar, now, reader);
}

EventTitleDateMatch offset(std::int64_t days) {
    return {.dayOffset = days};
}

TEST(EventTitleParser, EmptyTitleGivesTheEmptyResult) {
    StubReader reader;
    EXPECT_EQ(parse(QString(), &reader), EventTitleParseResult::empty());
    // These two checks hold whether or not the front asked the reader at all: an empty title has
    // no first word and no calendar tokens to hand over.
    EXPECT_EQ(reader.seenFirstWord, std::nullopt);
    EXPECT_TRUE(reader.seenExcluding.empty());
    EXPECT_EQ(parse(QStringLiteral(" \t\n "), &reader), EventTitleParseResult::empty());
}

TEST(EventTitleParser, TrailingSlashTokensNameTheCalendar) {
    // A calendar token starts with a slash after white space and runs to the end of the title or
    // to the next such token, so a name may contain spaces. All the tokens are cut from the title,
    // but the last one names the calendar. A slash that opens the title, follows a letter or has
    // no name behind it makes no token, and neither does a name with another slash or a line break
    // in it.
    struct Case {
        const char* title;
        std::vector<const char*> tokens; // stretches of the calendar tokens
        // The last token's text without its slash; nullopt when the title has no calendar token.
        std::optional<QString> query;
        // Clean-up runs even without a token, which is why the line break in the last row becomes
        // a space.
        const char* cleaned;
    } cases[] = {
        {"Lunch /Work", {"/Work"}, QStringLiteral("Work"), "Lunch"},
        {"Lunch /Work /Home", {"/Work", "/Home"}, QStringLiteral("Home"), "Lunch"},
        {"Lunch /My Team", {"/My Team"}, QStringLiteral("My Team"), "Lunch"},
        {"Lunch /Work meeting", {"/Work meeting"}, QStringLiteral("Work meeting"), "Lunch"},
        {"Lunch /Work  ", {"/Work"}, QStringLiteral("Work"), "Lunch"},
        {"/Work lunch", {}, std::nullopt, "/Work lunch"},
        {"Lunch/Work", {}, std::nullopt, "Lunch/Work"},
        {"Lunch /Work/Home", {}, std::nullopt, "Lunch /Work/Home"},
        {"Lunch / ", {}, std::nullopt, "Lunch /"},
        {"Lunch /Work\nnext", {}, std::nullopt, "Lunch /Work next"},
    };
    StubReader reader;
    for (const Case& c : cases) {
        const QString title = QString::fromUtf8(c.title);
        // The stub finds nothing here, so the calendar tokens are the only ones the result can
        // hold.
        const EventTitleParseResult result = parse(title, &reader);
        std::vector<EventTitleToken> expected;
        for (const char* token : c.tokens)
            expected.push_back(
                {EventTitleTokenKind::calendar, rangeOf(title, QString::fromUtf8(token))});
        EXPECT_EQ(result.tokens, expected) << c.title;
        EXPECT_EQ(result.calendarQuery, c.query) << c.title;
        EXPECT_EQ(result.cleanedTitle, QString::fromUtf8(c.cleaned)) << c.title;
    }
}

TEST(EventTitleParser, ReadersSkipTheSlashTokensAndTheFirstWord) {
    StubReader reader;
    parse(QStringLiteral("Lunch tomorrow at 1pm /Work"), &reader);
    // Ranges are a start and a length: "/Work" begins at 22 and "Lunch" covers the first five
    // characters. The order is part of the check, calendar tokens first and then the first word.
    EXPECT_EQ(reader.seenExcluding, (std::vector<TextRange>{{22, 5}, {0, 5}}));
    EXPECT_EQ(reader.seenFirstWord, (TextRange{0, 5}));

    // A title that starts with a slash keeps that word out of the calendar query, and the
    // reader still has to leave it alone.
    parse(QStringLiteral("  /Work lunch"), &reader);
    // The two leading spaces put the word at 2. It appears once, as the first word, because no
    // calendar token was made of it.
    EXPECT_EQ(reader.seenExcluding, (std::vector<TextRange>{{2, 5}}));
}

TEST(EventTitleParser, WorkedExample) {
    StubReader reader;
    // {6, 8} is "tomorrow" and {15, 6} is "at 1pm" in the title below. With "/Work" at 22 these
    // cover all but "Lunch" and the spaces.
    reader.answer.dates = {{{6, 8}, offset(1)}};
    reader.answer.times = {{{15, 6}, {{13, 0}, std::nullopt}}};
    const EventTitleParseResult result =
        parse(QStringLiteral("Lunch tomorrow at 1pm /Work"), &reader);

    // Fields not set here keep their defaults, so comparing whole results also proves that no end
    // time, duration or all-day flag slipped in.
    EventTitleParseResult expected;
    expected.cleanedTitle = QStringLiteral("Lunch");
    expected.dayOffset = 1;
    expected.time = EventTitleTime{13, 0};
    expected.calendarQuery = QStringLiteral("Work");
    expected.tokens = {{EventTitleTokenKind::date, {6, 8}},
                       {EventTitleTokenKind::time, {15, 6}},
                       {EventTitleTokenKind::calendar, {22, 5}}};
    EXPECT_EQ(result, expected);
}

TEST(EventTitleParser, DaysThatDoNotExistAreDroppedAndStayInTheTitle) {
    StubReader reader;
    const QString title = QStringLiteral("Rent 31/4 or 29/2/2028 or 29/2");
    // April has 30 days, so 31/4 is dropped, while 2028 is a leap year and keeps its 29 February.
    // The last range asks for the second "29/2", as the first one is the beginning of "29/2/2028".
    reader.answer.dates = {
        {rangeOf(title, QStringLiteral("31/4")), {.numericDate = EventTitleNumericDate{4, 31, {}}}},
        {rangeOf(title, QStringLiteral("29/2/2028")),
         {.numericDate = EventTitleNumericDate{2, 29, 2028}}},
        // 2026, the reference year, has no 29 February.
        {rangeOf(title, QStringLiteral("29/2"), 1),
         {.numericDate = EventTitleNumericDate{2, 29, {}}}},
    };
    const EventTitleParseResult result = parse(title, &reader);
    // The first date that exists decides, although another one stands before it in the reader's
    // list.
    EXPECT_EQ(result.numericDate, (EventTitleNumericDate{2, 29, 2028}));
    EXPECT_EQ(result.tokens,
              (std::vector<EventTitleToken>{
                  {EventTitleTokenKind::date, rangeOf(title, QStringLiteral("29/2/2028"))}}));
    // Only the valid date is cut out, which leaves the two "or" side by side.
    EXPECT_EQ(result.cleanedTitle, QStringLiteral("Rent 31/4 or or 29/2"));
}

TEST(EventTitleParser, FirstItemsDecideAndEveryItemIsHighlighted) {
    StubReader reader;
    const QString title = QStringLiteral("Call a b c d e f g h i j");
    // The words are looked up with their leading space, as a bare "a" would match inside "Call".
    auto at = [&](const char* word) { return rangeOf(title, QString::fromLatin1(word)); };
    // The later stretch is listed first on purpose: the reader's order decides, not the position
    // in the title, so the offset is 2 and not 5. The times and the all-day ranges below are also
    // listed against title order.
    reader.answer.dates = {
        {at(" b"),
         {.dayOffset = 2,
          .time = EventTitleTime{8, 0},
          .weekday = EventTitleWeekday{3, EventTitleWeekdayOccurrence::following}}},
        {at(" a"), offset(5)}};
    // The end time belongs to the same item as its start, so 10:00 and 11:30 win together and
    // nothing is taken from the 9:00 item.
    reader.answer.times = {{at(" d"), {{10, 0}, EventTitleTime{11, 30}}},
                           {at(" c"), {{9, 0}, std::nullopt}}};
    reader.answer.relativeStarts = {{at(" e"), {{20, EventTitleDurationUnit::minute}}},
                                    {at(" f"), {{2, EventTitleDurationUnit::hour}}}};
    reader.answer.durations = {{at(" g"), {{3, EventTitleDurationUnit::week}}}};
    reader.answer.allDayRanges = {at(" i"), at(" h")};
    const EventTitleParseResult result = parse(title, &reader);

    EXPECT_EQ(result.dayOffset, 2);
    EXPECT_EQ(result.weekday, (EventTitleWeekday{3, EventTitleWeekdayOccurrence::following}));
    EXPECT_EQ(result.numericDate, std::nullopt);
    // A time phrase wins over the time a day phrase carries.
    EXPECT_EQ(result.time, (EventTitleTime{10, 0}));
    EXPECT_EQ(result.endTime, (EventTitleTime{11, 30}));
    // A relative start is reported next to the clock time; the front does not choose between them.
    EXPECT_EQ(result.relativeStart, (EventTitleRelativeStart{20, EventTitleDurationUnit::minute}));
    EXPECT_EQ(result.duration, (EventTitleDuration{3, EventTitleDurationUnit::week}));
    EXPECT_TRUE(result.isAllDay);
    // Items that lost still count as read, so their stretches leave the title too.
    EXPECT_EQ(result.cleanedTitle, QStringLiteral("Call j"));
    // Two dates, two times, two relative starts, one duration and two all-day ranges. The
    // assertion ends the test on a wrong count, before the loop compares neighbours.
    ASSERT_EQ(result.tokens.size(), 9u);
    for (std::size_t index = 1; index < result.tokens.size(); ++index)
        EXPECT_LT(result.tokens[index - 1].range.location, result.tokens[index].range.location);
}

TEST(EventTitleParser, WithoutATimePhraseTheDayPhrasesTimeCounts) {
    StubReader reader;
    // A day phrase can carry a time of its own, as a word like "tonight" would. It counts only
    // because the times list is empty, and it brings no end time.
    reader.answer.dates = {{{5, 3}, {.dayOffset = 0, .time = EventTitleTime{19, 0}}}};
    const EventTitleParseResult result = parse(QStringLiteral("Film ton night"), &reader);
    EXPECT_EQ(result.time, (EventTitleTime{19, 0}));
    EXPECT_EQ(result.endTime, std::nullopt);
}

TEST(EventTitleParser, TokensThatStartTogetherKeepTheirKindsOrder) {
    StubReader reader;
    // Date and time both start at 5. Tokens are sorted by start, and for equal starts the date
    // goes before the time. The duration at 0 comes first although its kind is listed last by the
    // reader.
    reader.answer.times = {{{5, 4}, {{9, 0}, std::nullopt}}};
    reader.answer.dates = {{{5, 8}, offset(1)}};
    reader.answer.durations = {{{0, 1}, {{1, EventTitleDurationUnit::hour}}}};
    const EventTitleParseResult result = parse(QStringLiteral("Call abcdefgh"), &reader);
    EXPECT_EQ(result.tokens, (std::vector<EventTitleToken>{{EventTitleTokenKind::duration, {0, 1}},
                                                           {EventTitleTokenKind::date, {5, 8}},
                                                           {EventTitleTokenKind::time, {5, 4}}}));
    // The time range lies inside the date range, and the overlap must be removed only once. With
    // the "C" gone as well, "all" is what remains.
    EXPECT_EQ(result.cleanedTitle, QStringLiteral("all"));
}

TEST(EventTitleParser, RemovedStretchesLeaveOneSpaceBetweenWords) {
    StubReader reader;
    // Cutting "xyz" at 9 leaves spaces and a tab on both sides, which shrink to one space; white
    // space at the ends goes altogether.
    reader.answer.dates = {{{9, 3}, offset(0)}};
    const EventTitleParseResult result = parse(QStringLiteral("  Meet   xyz \t  there  "), &reader);
    EXPECT_EQ(result.cleanedTitle, QStringLiteral("Meet there"));
    // A reader's range that reaches past the title is left out of the removal.
    reader.answer.dates = {{{6, 40}, offset(0)}};
    EXPECT_EQ(parse(QStringLiteral("Meet   xyz"), &reader).cleanedTitle,
              QStringLiteral("Meet xyz"));
}

TEST(EventTitleParser, ATitlePastTheCapIsNotRead) {
    StubReader reader;
    reader.answer.dates = {{{6, 8}, offset(1)}};
    // 14 characters, 5000 spaces and 16 more make 5030, which is past the cap. The spaces also
    // show that white space is still collapsed at this length.
    const QString title =
        QStringLiteral("Lunch tomorrow") + QString(5000, u' ') + QStringLiteral("then  more /Work");
    const EventTitleParseResult result = parse(title, &reader);
    // Past the cap the reader is not even asked, so the date in its answer cannot reach the
    // result.
    EXPECT_EQ(reader.calls, 0);
    EXPECT_TRUE(result.tokens.empty());
    EXPECT_EQ(result.calendarQuery, std::nullopt);
    // Calendar tokens are not looked for either, so "/Work" remains as ordinary text.
    EXPECT_EQ(result.cleanedTitle, QStringLiteral("Lunch tomorrow then more /Work"));
}

TEST(EventTitleParser, WithoutAReaderOnlyCalendarTokensAreRead) {
    // The cast gives the null a type, which selects the overload with a reader pointer and not the
    // one with a language.
    const EventTitleParseResult result = EventTitleParser::parseSynchronously(
        QStringLiteral("Almoço amanhã às 13h /Casa"), calendar, now,
        static_cast<const EventTitleParsing*>(nullptr));
    EXPECT_EQ(result.calendarQuery, QStringLiteral("Casa"));
    EXPECT_EQ(result.tokens.size(), 1u);
    EXPECT_EQ(result.cleanedTitle, QStringLiteral("Almoço amanhã às 13h"));
}

TEST(EventTitleParser, ParsesOffTheMainThreadAndAnswersOnIt) {
    // Same title as the worked example, now read by the real English reader, and with the same
    // values expected. The helper waits for the asynchronous answer.
    const auto outcome = orvo::test::waitForOutcome(
        EventTitleParser::parse(QStringLiteral("Lunch tomorrow at 1pm /Work"), calendar, now,
                                EventTitleParserLanguage::english));
    // Ends the test when no value arrived, since the lines below dereference it.
    ASSERT_TRUE(outcome.value);
    EXPECT_EQ(outcome.value->cleanedTitle, QStringLiteral("Lunch"));
    EXPECT_EQ(outcome.value->dayOffset, 1);
    EXPECT_EQ(outcome.value->time, (EventTitleTime{13, 0}));
    EXPECT_EQ(outcome.value->calendarQuery, QStringLiteral("Work"));
}

TEST(EventTitleParserLanguage, RawValuesAreExact) {
    // Raw values match exactly, including case, and a region suffix is not stripped. Looser
    // matching is left to the default taken from the preferred languages.
    struct Case {
        const char* raw;
        std::optional<EventTitleParserLanguage> language;
    } cases[] = {
        {"en", EventTitleParserLanguage::english},
        {"cs", EventTitleParserLanguage::czech},
        {"pt", EventTitleParserLanguage::portuguese},
        {"*", EventTitleParserLanguage::universal},
        {"EN", std::nullopt},
        {"en-US", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(eventTitleParserLanguageFromRaw(QString::fromLatin1(c.raw)), c.language) << c.raw;
        // The way back can only be checked for known values, as nullopt has no raw value.
        if (c.language) {
            EXPECT_EQ(rawValue(*c.language), QString::fromLatin1(c.raw));
        }
    }
}

TEST(EventTitleParserLanguage, DefaultComesFromTheFirstPreferredLanguageItKnows) {
    using L = EventTitleParserLanguage;
    // Only the part before "-" or "_" counts, in any case, and it must match as a whole: "english"
    // is not taken for "en". Unknown entries are passed over, so "zh-Hant" gives way to "pt-PT",
    // which wins over the later "en". When nothing matches, or the list is empty, the universal
    // reader is used.
    struct Case {
        QStringList preferred;
        L language;
    } cases[] = {
        {{QStringLiteral("pt-BR")}, L::portuguese},
        {{QStringLiteral("en_GB")}, L::english},
        {{QStringLiteral("CS")}, L::czech},
        {{QStringLiteral("fr"), QStringLiteral("de")}, L::universal},
        {{QStringLiteral("zh-Hant"), QStringLiteral("pt-PT"), QStringLiteral("en")}, L::portuguese},
        {{QStringLiteral("english")}, L::universal},
        {{}, L::universal},
    };
    for (const auto& c : cases)
        EXPECT_EQ(eventTitleParserLanguage(c.preferred), c.language)
            << c.preferred.join(u',').toStdString();
}

// Each language reads a title with its own reader: the Czech words mean something only to
// the Czech reader and to the detector behind the universal one.
TEST(EventTitleParserLanguage, EachLanguageReadsWithItsOwnReader) {
    using L = EventTitleParserLanguage;
    // Comparing addresses proves that parser hands out the shared instance and not a new object.
    EXPECT_EQ(parser(L::czech), &CzechEventTitleParser::shared());
    EXPECT_EQ(parser(L::portuguese), &PortugueseEventTitleParser::shared());
    EXPECT_EQ(parser(L::universal), &UniversalEventTitleParser::shared());

    // The same Czech calendar is used for every language below, so a difference in the outcome
    // comes from the reader and not from the locale.
    const Calendar czech = gregorian("Europe/Prague", "cs_CZ");
    const QString title = QStringLiteral("Oběd zítra v 10");
    struct Case {
        L language;
        std::optional<std::int64_t> dayOffset;
        std::optional<EventTitleTime> time;
    } cases[] = {
        {L::english, std::nullopt, std::nullopt},
        {L::czech, 1, EventTitleTime{10, 0}},
        {L::portuguese, std::nullopt, std::nullopt},
        {L::universal, 1, EventTitleTime{10, 0}},
    };
    for (const Case& c : cases) {
        const EventTitleParseResult result =
            EventTitleParser::parseSynchronously(title, czech, now, c.language);
        EXPECT_EQ(result.dayOffset, c.dayOffset) << rawValue(c.language).toStdString();
        EXPECT_EQ(result.time, c.time) << rawValue(c.language).toStdString();
    }

    // And the Portuguese words only to the Portuguese reader and the detector.
    const QString portuguese = QStringLiteral("Almoço amanhã às 13h");
    // The calendar is still the Czech one: the Portuguese reader understands its words without a
    // Portuguese locale.
    for (const Case& c : {Case{L::english, std::nullopt, std::nullopt},
                          Case{L::czech, std::nullopt, std::nullopt},
                          Case{L::portuguese, 1, EventTitleTime{13, 0}}}) {
        const EventTitleParseResult result =
            EventTitleParser::parseSynchronously(portuguese, czech, now, c.language);
        EXPECT_EQ(result.dayOffset, c.dayOffset) << rawValue(c.language).toStdString();
        EXPECT_EQ(result.time, c.time) << rawValue(c.language).toStdString();
    }
}

TEST(EventTitleParserLanguage, EnglishHasAReader) {
    // The front accepts a null reader and then reads calendar tokens only, so a language without a
    // reader would fail quietly; this makes it visible.
    EXPECT_NE(parser(EventTitleParserLanguage::english), nullptr);
}

} // namespace
