/*
 * Checks how a typed quick-entry line becomes an event with a title, a start, an end and perhaps a
 * recurrence. The first tests fill the parsed title and meeting fields by hand and call resolve(),
 * which isolates the date rules from the reading of text. The later ones go through parseLine(),
 * where the line is parsed and resolved in one call, and the last compares the awaited parse with
 * the synchronous one. Nearly all expectations count from one fixed Tuesday afternoon in Prague,
 * with separate cases for the spring change of clocks.
 */
#include "RoridoDizi/QuickEntry/QuickEntryResolver.h"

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

using Unit = EventTitleDurationUnit;
using Occurrence = EventTitleWeekdayOccurrence;
using Frequency = EventRecurrence::Frequency;
using Language = EventTitleParserLanguage;

namespace {

// Tuesday 15 December 2026, 14:20 in Prague (standard time all month).
const Calendar prague = gregorian("Europe/Prague", "en_US");
// At 14:20 the next full hour is 15:00, which is the start expected wherever a line gives no time.
// A morning time such as 9:00 has already passed today, and several cases depend on that.
const Date now = wallTime(prague, 2026, 12, 15, 14, 20);

// Month and day come first and the year last, as nearly all cases fall in 2026. Without an hour it
// gives midnight, the form in which the starts and ends of all-day events are written below.
Date at(int month, int day, int hour = 0, int minute = 0, int year = 2026) {
    return wallTime(prague, year, month, day, hour, minute);
}

// Leaves the other meeting fields at their defaults, so a test sets only those it is about.
MeetingInstructions meetingTitled(const char* title) {
    MeetingInstructions meeting;
    meeting.cleanedTitle = QString::fromUtf8(title);
    return meeting;
}

// Resolves hand-made title fields without parsing any text. The meeting title is not blank, so the
// fallback to the parsed title plays no part in these tests.
QuickEntryResolution resolve(const EventTitleParseResult& title, Date when = now) {
    return QuickEntryResolver::resolve(title, meetingTitled("Title"), when, prague,
                                       QuickEntryResolver::defaultDuration);
}

TEST(QuickEntryResolver, ResolvesTheTitleFields) {
    // A single event is never moved forward because its time has passed: 9:00 stays on today's
    // date. An end at or before the start goes to the next day, so 22:00 to 01:00 ends on the 16th
    // and 10:00 to 10:00 lasts a full day. A relative start counts from the exact moment, 14:20
    // plus 30 minutes being 14:50, and outranks a day. Today being Tuesday, the nearest Tuesday is
    // the 15th and the following one the 22nd.
    struct Case {
        const char* what;
        EventTitleParseResult title;
        Date start;
        Date end;
        // True when neither a length nor an end time was given and the default hour filled the
        // gap.
        bool usesDefaultDuration;
        // Tells whether the user named a day or a time. A length alone does not count, but 31
        // February does: the date is unusable and the start falls back to today at 15:00, yet
        // something was named.
        bool hasWhen;
    } cases[] = {
        {"nothing named", {}, at(12, 15, 15), at(12, 15, 16), true, false},
        {"a time already past stays today",
         {.time = EventTitleTime{9, 0}},
         at(12, 15, 9),
         at(12, 15, 10),
         true,
         true},
        {"a day at the next full hour",
         {.dayOffset = 1},
         at(12, 16, 15),
         at(12, 16, 16),
         true,
         true},
        {"an end time before the start is tomorrow",
         {.time = EventTitleTime{22, 0}, .endTime = EventTitleTime{1, 0}},
         at(12, 15, 22),
         at(12, 16, 1),
         false,
         true},
        {"an end time equal to the start is tomorrow",
         {.time = EventTitleTime{10, 0}, .endTime = EventTitleTime{10, 0}},
         at(12, 15, 10),
         at(12, 16, 10),
         false,
         true},
        {"day, time and length",
         {.dayOffset = 1,
          .time = EventTitleTime{12, 30},
          .duration = EventTitleDuration{90, Unit::minute}},
         at(12, 16, 12, 30),
         at(12, 16, 14),
         false,
         true},
        {"a length alone is no when",
         {.duration = EventTitleDuration{2, Unit::hour}},
         at(12, 15, 15),
         at(12, 15, 17),
         false,
         false},
        {"a length in days",
         {.duration = EventTitleDuration{2, Unit::day}},
         at(12, 15, 15),
         at(12, 17, 15),
         false,
         false},
        {"a length in weeks",
         {.duration = EventTitleDuration{1, Unit::week}},
         at(12, 15, 15),
         at(12, 22, 15),
         false,
         false},
        {"a relative start ignores the day",
         {.dayOffset = 1, .relativeStart = EventTitleRelativeStart{30, Unit::minute}},
         at(12, 15, 14, 50),
         at(12, 15, 15, 50),
         true,
         true},
        {"a relative start in hours",
         {.relativeStart = EventTitleRelativeStart{2, Unit::hour}},
         at(12, 15, 16, 20),
         at(12, 15, 17, 20),
         true,
         true},
        {"31 February names no day",
         {.numericDate = EventTitleNumericDate{2, 31, {}}},
         at(12, 15, 15),
         at(12, 15, 16),
         true,
         true},
        {"a date without a year is this year's, even past",
         {.numericDate = EventTitleNumericDate{3, 4, {}}, .time = EventTitleTime{8, 0}},
         at(3, 4, 8),
         at(3, 4, 9),
         true,
         true},
        {"a date with a year",
         {.numericDate = EventTitleNumericDate{1, 2, 2027}},
         at(1, 2, 15, 0, 2027),
         at(1, 2, 16, 0, 2027),
         true,
         true},
        {"the nearest Tuesday is today",
         {.weekday = EventTitleWeekday{3, Occurrence::nearest}},
         at(12, 15, 15),
         at(12, 15, 16),
         true,
         true},
        {"the following Tuesday",
         {.weekday = EventTitleWeekday{3, Occurrence::following}},
         at(12, 22, 15),
         at(12, 22, 16),
         true,
         true},
        {"the nearest Monday",
         {.weekday = EventTitleWeekday{2, Occurrence::nearest}},
         at(12, 21, 15),
         at(12, 21, 16),
         true,
         true},
        {"the day offset wins over the other day fields",
         {.dayOffset = 2,
          .numericDate = EventTitleNumericDate{1, 1, {}},
          .weekday = EventTitleWeekday{2, Occurrence::nearest}},
         at(12, 17, 15),
         at(12, 17, 16),
         true,
         true},
    };
    for (const auto& c : cases) {
        const QuickEntryResolution resolution = resolve(c.title);
        EXPECT_EQ(resolution.start, c.start) << c.what;
        EXPECT_EQ(resolution.end, c.end) << c.what;
        // None of these titles asks for an all-day event, so even a length in whole days or weeks
        // keeps its clock time.
        EXPECT_FALSE(resolution.isAllDay) << c.what;
        EXPECT_EQ(resolution.usesDefaultDuration, c.usesDefaultDuration) << c.what;
        EXPECT_EQ(resolution.hasWhen, c.hasWhen) << c.what;
        // The fields passed in carry no repetition, and the resolver must not invent one, not even
        // from a weekday.
        EXPECT_EQ(resolution.recurrence, std::nullopt) << c.what;
    }
}

TEST(QuickEntryResolver, AllDayEventsEndOnTheStartOfTheirLastDay) {
    // The last day is counted in, so three days from the 15th end on the 17th and one week ends on
    // the 21st. A length in hours has no meaning here and leaves one day. In the last case, two
    // quintillion weeks times seven is beyond a 64-bit number, and the event has to stay on its
    // day instead of wrapping to a false date.
    struct Case {
        const char* what;
        std::optional<EventTitleDuration> duration;
        Date end;
    } cases[] = {
        {"three days", EventTitleDuration{3, Unit::day}, at(12, 17)},
        {"one week", EventTitleDuration{1, Unit::week}, at(12, 21)},
        {"one day", EventTitleDuration{1, Unit::day}, at(12, 15)},
        {"hours do not count", EventTitleDuration{2, Unit::hour}, at(12, 15)},
        {"no length", std::nullopt, at(12, 15)},
        {"weeks past any calendar stay on the day",
         EventTitleDuration{2'000'000'000'000'000'000, Unit::week}, at(12, 15)},
    };
    for (const auto& c : cases) {
        // A time of 9:00 is passed on purpose. An all-day event must ignore it and start at
        // midnight.
        const QuickEntryResolution resolution =
            resolve({.time = EventTitleTime{9, 0}, .duration = c.duration, .isAllDay = true});
        EXPECT_TRUE(resolution.isAllDay) << c.what;
        EXPECT_EQ(resolution.start, at(12, 15)) << c.what;
        EXPECT_EQ(resolution.end, c.end) << c.what;
        // Stays false even with no length given, because an all-day event without a length is one
        // day long and the default hour is not used.
        EXPECT_FALSE(resolution.usesDefaultDuration) << c.what;
        EXPECT_TRUE(resolution.hasWhen) << c.what;
    }
}

TEST(QuickEntryResolver, NextFullHour) {
    // A moment already on the hour moves to the next one, so the result always lies after the
    // given time: 10:00 gives 11:00.
    EXPECT_EQ(QuickEntryResolver::nextFullHour(at(12, 15, 10), prague), at(12, 15, 11));
    EXPECT_EQ(QuickEntryResolver::nextFullHour(at(12, 15, 23, 20), prague), at(12, 16, 0));
    // 02:00 does not exist on 29 March 2026 in Prague.
    EXPECT_EQ(QuickEntryResolver::nextFullHour(at(3, 29, 1, 30), prague), at(3, 29, 3));
    // Nothing named late in the evening moves to tomorrow.
    const QuickEntryResolution late = resolve({}, at(12, 15, 23, 20));
    // The end is built from the moved start, so the day changes for both and the event keeps its
    // hour.
    EXPECT_EQ(late.start, at(12, 16, 0));
    EXPECT_EQ(late.end, at(12, 16, 1));
}

TEST(QuickEntryResolver, TitleAndMeetingFields) {
    // The two inputs disagree on the title on purpose. The title parse still holds "at The Mill",
    // while the meeting parse has moved the place into its own field.
    EventTitleParseResult title;
    title.cleanedTitle = QStringLiteral("Lunch with Rita at The Mill");
    title.calendarQuery = QStringLiteral("Work");
    MeetingInstructions meeting = meetingTitled("Lunch with Rita");
    meeting.location = QStringLiteral("The Mill");
    meeting.emails = {QStringLiteral("rita@example.com")};
    meeting.names = {QStringLiteral("Rita")};
    meeting.isTeams = true;
    // Half an hour is passed instead of the default constant, which shows that the argument is
    // used: 15:00 becomes 15:30 below.
    QuickEntryResolution resolution =
        QuickEntryResolver::resolve(title, meeting, now, prague, 1800);
    // The meeting's title wins, since it is the one with the location already removed.
    EXPECT_EQ(resolution.title, QStringLiteral("Lunch with Rita"));
    EXPECT_EQ(resolution.location, QStringLiteral("The Mill"));
    EXPECT_EQ(resolution.emails, meeting.emails);
    EXPECT_EQ(resolution.names, meeting.names);
    EXPECT_TRUE(resolution.isTeams);
    // The calendar comes from the title parse, unlike the fields above, which come from the
    // meeting.
    EXPECT_EQ(resolution.calendarQuery, QStringLiteral("Work"));
    EXPECT_EQ(resolution.end, at(12, 15, 15, 30));

    // A meeting title of blanks gives way to the title parse's; line breaks are content.
    resolution = QuickEntryResolver::resolve(title, meetingTitled(" \t\u00a0 "), now, prague, 3600);
    // A no-break space counts as blank just like a space or a tab, so a title made only of them is
    // not kept.
    EXPECT_EQ(resolution.title, title.cleanedTitle);
    resolution = QuickEntryResolver::resolve(title, meetingTitled(" \n "), now, prague, 3600);
    EXPECT_EQ(resolution.title, QStringLiteral(" \n "));
}

// Runs the whole path from typed text to resolved event. English is the default, and cases about
// other languages or other moments pass their own.
QuickEntryParse parseLine(const char* line, Language language = Language::english,
                          Date when = now) {
    return QuickEntryResolver::parseSynchronously(QString::fromUtf8(line), when, prague, language,
                                                  QuickEntryResolver::defaultDuration);
}

// Builds a series that repeats each week on the given days, numbered from Sunday as 1, so {2} is
// Monday and {6} is Friday. Without an end it runs on for good. The empty arguments are parts that
// a weekly rule does not use, such as the day of the month.
EventRecurrence weeklyOn(std::vector<int> weekdays,
                         EventRecurrence::End end = EventRecurrence::End::never()) {
    return EventRecurrence(Frequency::weekly, 1, std::move(weekdays), std::nullopt, std::nullopt,
                           std::nullopt, end);
}

// Takes the year first, unlike at(). The limit is midnight at the start of the named day in
// Prague, and the parser's result must match that instant.
EventRecurrence::End until(int year, int month, int day) {
    return EventRecurrence::End::until(at(month, day, 0, 0, year));
}

TEST(QuickEntryResolver, TheWholeLine) {
    // Holds a person, a day, a time, a length, a repetition and a calendar in one line, to show
    // that the readers do not take each other's words.
    const char* line = "Lunch with Rita tomorrow at 1pm for 90 minutes every Friday /Work";
    const QString typed = QString::fromUtf8(line);
    const QuickEntryParse parse = parseLine(line);

    // The phrase keeps the line as typed. The ranges below are positions in this text, not in the
    // cleaned title.
    EXPECT_EQ(parse.phrase, typed);
    // The repetition is reported apart from the tokens. Its "Friday" must not turn up as a date
    // token too, or the event would have two competing days.
    EXPECT_EQ(parse.recurrenceRanges,
              (std::vector<TextRange>{rangeOf(typed, QStringLiteral("every Friday"))}));
    // Tokens follow the order of the text, and their ranges take in the lead words "at" and "for"
    // and the slash before the calendar name.
    EXPECT_EQ(parse.tokens,
              (std::vector<EventTitleToken>{
                  {EventTitleTokenKind::date, rangeOf(typed, QStringLiteral("tomorrow"))},
                  {EventTitleTokenKind::time, rangeOf(typed, QStringLiteral("at 1pm"))},
                  {EventTitleTokenKind::duration, rangeOf(typed, QStringLiteral("for 90 minutes"))},
                  {EventTitleTokenKind::calendar, rangeOf(typed, QStringLiteral("/Work"))}}));

    QuickEntryResolution expected;
    expected.title = QStringLiteral("Lunch with Rita");
    // Tomorrow is Wednesday; the first Friday from there.
    expected.start = at(12, 18, 13);
    // Ninety minutes after 13:00. The typed length goes with the event to the Friday on which the
    // series starts.
    expected.end = at(12, 18, 14, 30);
    expected.hasWhen = true;
    expected.names = {QStringLiteral("Rita")};
    expected.calendarQuery = QStringLiteral("Work");
    expected.recurrence = weeklyOn({6});
    // Compares the whole resolution. Fields not set above, such as the location and the
    // default-length flag, must therefore have kept their initial values.
    EXPECT_EQ(parse.resolution, expected);
    EXPECT_EQ(parse.meeting.cleanedTitle, QStringLiteral("Lunch with Rita"));
}

TEST(QuickEntryResolver, TypedLines) {
    struct Case {
        const char* line;
        // Decides which words are understood. "every monday" is plain title text in Czech, and the
        // universal setting accepts English, Spanish and Portuguese lines alike.
        Language language;
        const char* title;
        Date start;
        Date end;
        bool isAllDay;
        // For the length of nine quintillion weeks this is false, as a length was typed. It cannot
        // be applied, so the end falls back to the start itself and not to the default hour.
        bool usesDefaultDuration;
        // Stays true for amounts too large to use: "in 99999999999 days" names a day, even though
        // the start falls back to today at 15:00. The oversized relative start falls back to the
        // present moment, 14:20, and not to the next full hour.
        bool hasWhen;
        // Empty for a single event. When set, the whole rule is compared, including its end: "3
        // vezes" gives a count of three, and "until 1/15/27" gives a date.
        std::optional<EventRecurrence> recurrence;
    } cases[] = {
        {"Standup every monday at 9", Language::english, "Standup", at(12, 21, 9), at(12, 21, 10),
         false, true, true, weeklyOn({2})},
        {"Pills every day at 9", Language::english, "Pills", at(12, 16, 9), at(12, 16, 10), false,
         true, true, EventRecurrence::daily()},
        {"Aluguel todo dia 5", Language::universal, "Aluguel", at(1, 5, 15, 0, 2027),
         at(1, 5, 16, 0, 2027), false, true, true,
         EventRecurrence(Frequency::monthly, 1, {}, 5, std::nullopt, std::nullopt,
                         EventRecurrence::End::never())},
        {"Trip every friday all day for 3 days", Language::english, "Trip", at(12, 18), at(12, 20),
         true, false, true, weeklyOn({5 + 1})},
        {"Standup every weekday at 9am for 15 min", Language::english, "Standup", at(12, 16, 9),
         at(12, 16, 9, 15), false, false, true, EventRecurrence::weekdaysOnly()},
        {"Review next Friday from 2 to 4pm", Language::english, "Review", at(12, 25, 2),
         at(12, 25, 16), false, false, true, std::nullopt},
        {"Call in 30 min", Language::english, "Call", at(12, 15, 14, 50), at(12, 15, 15, 50), false,
         true, true, std::nullopt},
        {"Dentist on March 5th, 2027 at 8:30", Language::english, "Dentist", at(3, 5, 8, 30, 2027),
         at(3, 5, 9, 30, 2027), false, true, true, std::nullopt},
        {"Just a title", Language::english, "Just a title", at(12, 15, 15), at(12, 15, 16), false,
         true, false, std::nullopt},
        {"Oběd every monday", Language::czech, "Oběd every monday", at(12, 15, 15), at(12, 15, 16),
         false, true, false, std::nullopt},
        // Amounts beyond any calendar fall back instead of wrapping round.
        {"Trip in 99999999999 days", Language::english, "Trip", at(12, 15, 15), at(12, 15, 16),
         false, true, true, std::nullopt},
        {"Call in 99999999999999 hours", Language::english, "Call", now, now.addingSeconds(3600),
         false, true, true, std::nullopt},
        {"Sync for 9000000000000000000 weeks", Language::english, "Sync", at(12, 15, 15),
         at(12, 15, 15), false, false, false, std::nullopt},
        // A clock time before the day keeps the day.
        {"Lunch at 1pm with Ana tomorrow", Language::universal, "Lunch with Ana", at(12, 16, 13),
         at(12, 16, 14), false, true, true, std::nullopt},
        {"Call at 3pm with Bob on Friday", Language::universal, "Call with Bob", at(12, 18, 15),
         at(12, 18, 16), false, true, true, std::nullopt},
        {"Comida a las 14 con Ana mañana", Language::universal, "Comida con Ana", at(12, 16, 14),
         at(12, 16, 15), false, true, true, std::nullopt},
        {"Lunch from 1pm to 2pm with Ana tomorrow", Language::universal, "Lunch with Ana",
         at(12, 16, 13), at(12, 16, 14), false, false, true, std::nullopt},
        // An ending after the time: the time is the event's, the ending the series'.
        {"Standup every monday at 9 until 1/15/27", Language::english, "Standup", at(12, 21, 9),
         at(12, 21, 10), false, true, true, weeklyOn({2}, until(2027, 1, 15))},
        {"Reunião toda segunda às 9h até 30/6", Language::portuguese, "Reunião", at(12, 21, 9),
         at(12, 21, 10), false, true, true, weeklyOn({2}, until(2027, 6, 30))},
        {"Reunião toda segunda às 9h até 30/6", Language::universal, "Reunião", at(12, 21, 9),
         at(12, 21, 10), false, true, true, weeklyOn({2}, until(2027, 6, 30))},
        {"Aula toda segunda das 9h às 10h30, 3 vezes", Language::portuguese, "Aula", at(12, 21, 9),
         at(12, 21, 10, 30), false, false, true, weeklyOn({2}, EventRecurrence::End::count(3))},
        // A series whose typed day has passed starts at its first occurrence from today.
        {"Standup 3/1 every monday at 9", Language::english, "Standup", at(12, 21, 9),
         at(12, 21, 10), false, true, true, weeklyOn({2})},
        {"Trip 3/1 every friday all day", Language::english, "Trip", at(12, 18), at(12, 18), true,
         false, true, weeklyOn({6})},
        // A lead word before another gives way to it.
        {"Dinner on next Friday", Language::english, "Dinner", at(12, 25, 15), at(12, 25, 16),
         false, true, true, std::nullopt},
        {"Reunião na próxima sexta às 10h", Language::portuguese, "Reunião", at(12, 25, 10),
         at(12, 25, 11), false, true, true, std::nullopt},
        {"Standup every monday at 9 until 1/15/27", Language::universal, "Standup", at(12, 21, 9),
         at(12, 21, 10), false, true, true, weeklyOn({2}, until(2027, 1, 15))},
        {"Churrasco no quintal", Language::universal, "Churrasco no quintal", at(12, 15, 15),
         at(12, 15, 16), false, true, false, std::nullopt},
        {"Plantar árvores na terra", Language::universal, "Plantar árvores na terra",
         at(12, 15, 15), at(12, 15, 16), false, true, false, std::nullopt},
        // Ordinary words near a weekday name are no weekdays.
        {"Churrasco no quintal", Language::portuguese, "Churrasco no quintal", at(12, 15, 15),
         at(12, 15, 16), false, true, false, std::nullopt},
        {"Plantar árvores na terra", Language::portuguese, "Plantar árvores na terra",
         at(12, 15, 15), at(12, 15, 16), false, true, false, std::nullopt},
    };
    for (const auto& c : cases) {
        const QuickEntryParse parse = parseLine(c.line, c.language);
        const QuickEntryResolution& resolution = parse.resolution;
        EXPECT_EQ(resolution.title, QString::fromUtf8(c.title)) << c.line;
        EXPECT_EQ(resolution.start, c.start) << c.line;
        EXPECT_EQ(resolution.end, c.end) << c.line;
        EXPECT_EQ(resolution.isAllDay, c.isAllDay) << c.line;
        EXPECT_EQ(resolution.usesDefaultDuration, c.usesDefaultDuration) << c.line;
        EXPECT_EQ(resolution.hasWhen, c.hasWhen) << c.line;
        EXPECT_EQ(resolution.recurrence, c.recurrence) << c.line;
        // Ties the two together: a stretch of text is marked as a repetition exactly when a rule
        // was resolved from it. A marked stretch without a rule would take words out of the title
        // and give nothing for them.
        EXPECT_EQ(parse.recurrenceRanges.empty(), !c.recurrence) << c.line;
    }
}

// Prague moves its clocks from 02:00 to 03:00 on Sunday 29 March 2026.
TEST(QuickEntryResolver, TypedLinesAroundTheSpringChangeOfClocks) {
    // The day before the change, in the morning, so "tomorrow" is the day with the missing hour
    // and "at 23" leads into it.
    const Date saturday = at(3, 28, 10, 20);
    // A length counts time that really passes, while an end time is read off the clock. Four hours
    // from 23:00 end at 04:00, because the hour from 02:00 to 03:00 is skipped. "From 22 to 6"
    // still ends at 06:00, though only seven hours go by. "Every day at 9", typed at 10:20, starts
    // on the 29th at 9:00 by the new clock.
    struct Case {
        const char* line;
        Date start;
        Date end;
    } cases[] = {
        // 02:30 does not exist: the start moves on by the gap.
        {"Flight tomorrow at 2:30", at(3, 29, 3, 30), at(3, 29, 4, 30)},
        {"Shift from 22 to 6", at(3, 28, 22), at(3, 29, 6)},
        {"Party at 23 for 4 hours", at(3, 28, 23), at(3, 29, 4)},
        {"Trip tomorrow all day for 2 days", at(3, 29), at(3, 30)},
        {"Standup every day at 9", at(3, 29, 9), at(3, 29, 10)},
    };
    for (const auto& c : cases) {
        const QuickEntryParse parse = parseLine(c.line, Language::english, saturday);
        EXPECT_EQ(parse.resolution.start, c.start) << c.line;
        EXPECT_EQ(parse.resolution.end, c.end) << c.line;
    }
    // Typed half an hour before the jump, with no day or time named.
    const QuickEntryParse night = parseLine("Nothing named", Language::english, at(3, 29, 1, 30));
    EXPECT_EQ(night.resolution.start, at(3, 29, 3));
    // Measured in seconds and not by clock reading, so the default length is shown to be a full
    // hour right after the gap.
    EXPECT_EQ(night.resolution.end.secondsSince(night.resolution.start), 3600);
}

TEST(QuickEntryResolver, AwaitedParseEqualsTheSynchronousOne) {
    // The line mixes a person, a day, a time, a meeting service and a repetition, so the
    // comparison below covers many fields at once.
    const QString line = QStringLiteral("Lunch with Rita tomorrow at 1pm no Teams every Friday");
    const auto outcome = orvo::test::waitForOutcome(QuickEntryResolver::parse(
        line, now, prague, Language::english, QuickEntryResolver::defaultDuration));
    // Stops here if no value came back, since the next lines dereference it.
    ASSERT_TRUE(outcome.value);
    // Compares the full parse, including tokens and ranges. Both entry points have to be changed
    // together for this to hold.
    EXPECT_EQ(*outcome.value,
              QuickEntryResolver::parseSynchronously(line, now, prague, Language::english,
                                                     QuickEntryResolver::defaultDuration));
    // Equality alone would also hold if both paths had missed the meeting service, so this field
    // is checked by its value.
    EXPECT_TRUE(outcome.value->resolution.isTeams);
}

} // namespace
