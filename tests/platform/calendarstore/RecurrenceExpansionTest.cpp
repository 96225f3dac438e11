/*
 * Parses small iCalendar texts with parseItemFile and checks the occurrences that are expanded
 * from them. Most go through occurrencesOverlapping, which takes a window, the zone for times that
 * name none and, if given, an ExpansionBudget. Expected times are in UTC, so a wrong zone or
 * daylight saving offset shows up as a shifted hour. They are worked out by hand or by a second,
 * simpler walk over the same series. Work beyond the budget ends in an exception, not in a
 * shortened list.
 */
#include "platform/calendarstore/ExpansionBudget.h"
#include "platform/calendarstore/ItemFile.h"
#include "platform/calendarstore/RecurrenceExpansion.h"
#include "tests/platform/foundation/CalendarTestSupport.h"

#include <libical/ical.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include <vector>

using namespace orvo::platform;
using namespace orvo::platform::calendarstore;
using orvo::test::utc;
using orvo::test::zone;

namespace {

// The components must end in a newline of their own, since END:VCALENDAR is appended directly to
// them.
QByteArray calendar(const char* components) {
    return QByteArray("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Test//EN\n") + components + "END:VCALENDAR\n";
}

// Gives only the starts, in the order the expansion returns them, which the comparisons rely on.
// The floating zone matters only for times that name no zone; it is Prague unless a test says
// otherwise.
std::vector<Date> startsIn(const QByteArray& text, Date from, Date to, const char* floating = "Europe/Prague") {
    const ItemFile file = parseItemFile(text);
    std::vector<Date> starts;
    for (const Occurrence& occurrence : occurrencesOverlapping(file, from, to, zone(floating)))
        starts.push_back(occurrence.start);
    return starts;
}

TEST(RecurrenceExpansion, WallTimeStaysAcrossDaylightSavingChanges) {
    // Prague goes from +1 to +2 on 29 March 2026, so 09:00 is 08:00Z the day before and 07:00Z
    // from then on. On that day 02:30 does not exist and is read as 03:30 at +2, which is 01:30Z.
    // On 25 October 02:30 comes twice, and the first, still at +2, is 00:30Z.
    struct Case {
        const char* what;
        const char* event;
        Date from;
        Date to;
        std::vector<Date> expected;
    } cases[] = {
        {"Prague, daily at 09:00 over the spring change",
         "BEGIN:VEVENT\nUID:a\nDTSTART;TZID=Europe/Prague:20260327T090000\nDURATION:PT1H\nRRULE:FREQ=DAILY\nEND:VEVENT\n",
         utc(2026, 3, 28), utc(2026, 3, 31),
         {utc(2026, 3, 28, 8), utc(2026, 3, 29, 7), utc(2026, 3, 30, 7)}},
        {"Prague, weekly at 02:30 lands in the gap and moves an hour on",
         "BEGIN:VEVENT\nUID:b\nDTSTART;TZID=Europe/Prague:20260322T023000\nRRULE:FREQ=WEEKLY\nEND:VEVENT\n",
         utc(2026, 3, 20), utc(2026, 4, 6),
         {utc(2026, 3, 22, 1, 30), utc(2026, 3, 29, 1, 30), utc(2026, 4, 5, 0, 30)}},
        {"Prague, 02:30 on the autumn day is the first of the two",
         "BEGIN:VEVENT\nUID:c\nDTSTART;TZID=Europe/Prague:20261024T023000\nRRULE:FREQ=DAILY;COUNT=2\nEND:VEVENT\n",
         utc(2026, 10, 23), utc(2026, 10, 27),
         {utc(2026, 10, 24, 0, 30), utc(2026, 10, 25, 0, 30)}},
        {"São Paulo, daily at 00:30 over the midnight gap of 2018",
         "BEGIN:VEVENT\nUID:d\nDTSTART;TZID=America/Sao_Paulo:20181103T003000\nRRULE:FREQ=DAILY;COUNT=3\nEND:VEVENT\n",
         utc(2018, 11, 1), utc(2018, 11, 10),
         {utc(2018, 11, 3, 3, 30), utc(2018, 11, 4, 3, 30), utc(2018, 11, 5, 2, 30)}},
        {"São Paulo, 23:30 on the repeated hour of 2019 is the first",
         "BEGIN:VEVENT\nUID:e\nDTSTART;TZID=America/Sao_Paulo:20190215T233000\nRRULE:FREQ=DAILY;COUNT=3\nEND:VEVENT\n",
         utc(2019, 2, 14), utc(2019, 2, 20),
         {utc(2019, 2, 16, 1, 30), utc(2019, 2, 17, 1, 30), utc(2019, 2, 18, 2, 30)}},
    };
    // São Paulo skips from 00:00 to 01:00 on 4 November 2018, so 00:30 becomes 01:30 at -2, or
    // 03:30Z. On 16 February 2019 23:30 comes twice; the first, at -2, is 01:30Z on the 17th,
    // where the second would be 02:30Z.
    for (const auto& c : cases)
        EXPECT_EQ(startsIn(calendar(c.event), c.from, c.to), c.expected) << c.what;
}

TEST(RecurrenceExpansion, UntilInUtcIncludesTheLastOccurrence) {
    // 09:00 in Prague during summer time is 07:00 UTC: the last occurrence is the UNTIL.
    const auto text = calendar("BEGIN:VEVENT\nUID:a\nDTSTART;TZID=Europe/Prague:20240401T090000\n"
                               "RRULE:FREQ=DAILY;UNTIL=20240405T070000Z\nEND:VEVENT\n");
    const auto starts = startsIn(text, utc(2024, 3, 1), utc(2024, 5, 1));
    // The starts are 1 to 5 April. Were UNTIL taken as exclusive, or as Prague wall time, the last
    // would be missing and four would remain.
    ASSERT_EQ(starts.size(), 5u);
    EXPECT_EQ(starts.back(), utc(2024, 4, 5, 7));
}

TEST(RecurrenceExpansion, ExceptionsAddedDatesAndOverridesShapeTheSeries) {
    // The rule gives the Mondays 5, 12, 19 and 26 January and 2 February. The 12th is excluded but
    // still uses up one of the COUNT of five, so the series does not run on to 9 February.
    // Thursday the 8th is added, and the 19th is moved to the 20th at 14:00.
    const auto text = calendar(
        "BEGIN:VEVENT\nUID:s\nDTSTART;TZID=Europe/Prague:20260105T100000\nDTEND;TZID=Europe/Prague:20260105T110000\n"
        "RRULE:FREQ=WEEKLY;BYDAY=MO;COUNT=5\nEXDATE;TZID=Europe/Prague:20260112T100000\n"
        "RDATE;TZID=Europe/Prague:20260108T150000\nSUMMARY:Series\nEND:VEVENT\n"
        "BEGIN:VEVENT\nUID:s\nRECURRENCE-ID;TZID=Europe/Prague:20260119T100000\n"
        "DTSTART;TZID=Europe/Prague:20260120T140000\nDTEND;TZID=Europe/Prague:20260120T143000\n"
        "SUMMARY:Moved\nEND:VEVENT\n");
    const ItemFile file = parseItemFile(text);
    const auto occurrences = occurrencesOverlapping(file, utc(2026, 1, 1), utc(2026, 3, 1), zone("UTC"));
    // Prague is at +1 throughout, so 10:00 is 09:00Z. The added date gives no end and takes the
    // series' length of an hour, while the moved occurrence has its own half hour.
    struct Expected {
        Date start;
        Date end;
        const char* title;
        bool detached;
    } expected[] = {
        {utc(2026, 1, 5, 9), utc(2026, 1, 5, 10), "Series", false},
        {utc(2026, 1, 8, 14), utc(2026, 1, 8, 15), "Series", false},
        {utc(2026, 1, 20, 13), utc(2026, 1, 20, 13, 30), "Moved", true},
        {utc(2026, 1, 26, 9), utc(2026, 1, 26, 10), "Series", false},
        {utc(2026, 2, 2, 9), utc(2026, 2, 2, 10), "Series", false},
    };
    // Fatal on a mismatch, because the loop below indexes both lists with the same number.
    ASSERT_EQ(occurrences.size(), std::size(expected));
    for (std::size_t i = 0; i < occurrences.size(); ++i) {
        EXPECT_EQ(occurrences[i].start, expected[i].start) << i;
        EXPECT_EQ(occurrences[i].end, expected[i].end) << i;
        EXPECT_EQ(occurrences[i].component->title, QString::fromUtf8(expected[i].title)) << i;
        EXPECT_EQ(occurrences[i].isDetached, expected[i].detached) << i;
    }
    // The moved occurrence keeps its place in the series.
    EXPECT_EQ(occurrences[2].occurrenceDate, utc(2026, 1, 19, 9));
    // It is found where it now is, and by its place; not where it was.
    EXPECT_TRUE(occurrenceStartingAt(file, utc(2026, 1, 20, 13), zone("UTC")));
    // Searching by start goes by the time after the move, so the old Monday finds nothing.
    EXPECT_FALSE(occurrenceStartingAt(file, utc(2026, 1, 19, 9), zone("UTC")));
    // An occurrence's id is its original place in the series, so the 19th leads to the occurrence
    // now on the 20th.
    EXPECT_EQ(occurrenceWithId(file, utc(2026, 1, 19, 9), zone("UTC"))->start, utc(2026, 1, 20, 13));
    // An excluded date has no occurrence to find, even though the rule names it.
    EXPECT_FALSE(occurrenceWithId(file, utc(2026, 1, 12, 9), zone("UTC")));
}

TEST(RecurrenceExpansion, ThisAndFutureOverrideReachesLaterOccurrences) {
    const auto text = calendar(
        "BEGIN:VEVENT\nUID:t\nDTSTART:20260101T090000Z\nDTEND:20260101T100000Z\nRRULE:FREQ=DAILY;COUNT=5\n"
        "SUMMARY:Before\nEND:VEVENT\n"
        "BEGIN:VEVENT\nUID:t\nRECURRENCE-ID;RANGE=THISANDFUTURE:20260103T090000Z\n"
        "DTSTART:20260103T110000Z\nDTEND:20260103T113000Z\nSUMMARY:After\nEND:VEVENT\n");
    const ItemFile file = parseItemFile(text);
    const auto occurrences = occurrencesOverlapping(file, utc(2026, 1, 1), utc(2026, 1, 10), zone("UTC"));
    ASSERT_EQ(occurrences.size(), 5u);
    EXPECT_EQ(occurrences[1].component->title, QStringLiteral("Before"));
    // The override moves 09:00 on 3 January to 11:00 and makes it half an hour long.
    // RANGE=THISANDFUTURE carries the same two hours' shift, the length and the title to the 4th
    // and 5th. Index 2 is the 3rd, hence the day i + 1.
    for (std::size_t i = 2; i < 5; ++i) {
        EXPECT_EQ(occurrences[i].component->title, QStringLiteral("After")) << i;
        EXPECT_EQ(occurrences[i].start, utc(2026, 1, static_cast<int>(i) + 1, 11)) << i;
        EXPECT_EQ(occurrences[i].end, utc(2026, 1, static_cast<int>(i) + 1, 11, 30)) << i;
    }
}

TEST(RecurrenceExpansion, AllDayAndFloatingTimesFollowTheFloatingZone) {
    const auto allDay = calendar("BEGIN:VEVENT\nUID:a\nDTSTART;VALUE=DATE:20260301\nRRULE:FREQ=YEARLY\nEND:VEVENT\n");
    const ItemFile file = parseItemFile(allDay);
    const auto occurrences =
        occurrencesOverlapping(file, utc(2030, 1, 1), utc(2031, 1, 1), zone("America/Sao_Paulo"));
    ASSERT_EQ(occurrences.size(), 1u);
    // An all-day item begins at midnight of the floating zone. São Paulo is at -3 in March 2030,
    // so the day runs from 03:00Z to 03:00Z of the next.
    EXPECT_EQ(occurrences[0].start, utc(2030, 3, 1, 3));
    EXPECT_EQ(occurrences[0].end, utc(2030, 3, 2, 3));

    const auto floating = calendar("BEGIN:VEVENT\nUID:f\nDTSTART:20260610T080000\nEND:VEVENT\n");
    // The same 08:00 is a different instant in each floating zone: 06:00Z in Prague at +2 and
    // 11:00Z in São Paulo at -3.
    EXPECT_EQ(startsIn(floating, utc(2026, 6, 1), utc(2026, 7, 1), "Europe/Prague"),
              std::vector<Date>{utc(2026, 6, 10, 6)});
    EXPECT_EQ(startsIn(floating, utc(2026, 6, 1), utc(2026, 7, 1), "America/Sao_Paulo"),
              std::vector<Date>{utc(2026, 6, 10, 11)});
}

TEST(RecurrenceExpansion, ZonesTheSystemDoesNotKnowComeFromTheFile) {
    const auto text = calendar(
        "BEGIN:VTIMEZONE\nTZID:Custom Office Time\nBEGIN:STANDARD\nDTSTART:19700101T000000\n"
        "TZOFFSETFROM:+0530\nTZOFFSETTO:+0530\nEND:STANDARD\nEND:VTIMEZONE\n"
        "BEGIN:VEVENT\nUID:z\nDTSTART;TZID=Custom Office Time:20260201T093000\nEND:VEVENT\n");
    // The offset can only come from the file's own VTIMEZONE: 09:30 at +5:30 is 04:00Z.
    EXPECT_EQ(startsIn(text, utc(2026, 1, 1), utc(2026, 3, 1)), std::vector<Date>{utc(2026, 2, 1, 4)});
    // This text has no VTIMEZONE, so the zone has to be recognised from the end of the TZID,
    // America/Sao_Paulo. At -3, 09:30 is 12:30Z; the floating zone, Prague, would give 08:30Z.
    const auto vendor = calendar(
        "BEGIN:VEVENT\nUID:v\nDTSTART;TZID=/freeassociation.sourceforge.net/Tzfile/America/Sao_Paulo:20260201T093000\n"
        "END:VEVENT\n");
    EXPECT_EQ(startsIn(vendor, utc(2026, 1, 1), utc(2026, 3, 1)), std::vector<Date>{utc(2026, 2, 1, 12, 30)});
    // A Windows zone name, again without a definition in the file. It stands for a zone at +1 in
    // February, so 09:30 is 08:30Z.
    const auto windows = calendar(
        "BEGIN:VEVENT\nUID:w\nDTSTART;TZID=Central Europe Standard Time:20260201T093000\nEND:VEVENT\n");
    EXPECT_EQ(startsIn(windows, utc(2026, 1, 1), utc(2026, 3, 1)), std::vector<Date>{utc(2026, 2, 1, 8, 30)});
}

// Reading a window far into a series jumps there rather than walking from the start; the
// occurrences must be the same as those of a walk from the start.
TEST(RecurrenceExpansion, AWindowDeepInASeriesMatchesTheWholeExpansion) {
    // The intervals catch a jump that loses the rhythm counted from the start. The 31st and 29
    // February catch one that lands in a month or year without such a day, and the negative
    // positions need the whole month to be known.
    const char* rules[] = {
        "FREQ=DAILY",
        "FREQ=DAILY;INTERVAL=3",
        "FREQ=WEEKLY;BYDAY=MO,WE,FR",
        "FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,TH",
        "FREQ=MONTHLY;BYMONTHDAY=31",
        "FREQ=MONTHLY;BYDAY=-1FR",
        "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1",
        "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29",
        "FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU",
    };
    // Both a zoned time and a whole day are tried, since they reach the window's edge at different
    // times.
    const char* starts[] = {"DTSTART;TZID=Europe/Prague:20100131T093000", "DTSTART;VALUE=DATE:20100131"};
    for (const char* start : starts)
    for (const char* rule : rules) {
        const QByteArray event = "BEGIN:VEVENT\nUID:r\n" + QByteArray(start) + "\nRRULE:" +
                                 QByteArray(rule) + "\nEND:VEVENT\n";
        const ItemFile file = parseItemFile(calendar(event.constData()));
        const Date windowStart = utc(2031, 2, 10);
        // The window reaches into spring 2032 so that it holds 29 February 2032. Ending it before
        // that day would leave the leap-day rule without an occurrence and fail the check for an
        // empty list.
        const Date windowEnd = utc(2032, 4, 1);
        std::vector<Date> expected;
        // The wide read begins before the series does, so there is nothing to jump over. Filtering
        // by the end, not by the start, keeps an occurrence that began earlier and still reaches
        // into the window, as the narrow read does.
        for (const Occurrence& occurrence : occurrencesOverlapping(file, utc(2010, 1, 1), windowEnd, zone("UTC")))
            if (occurrence.end > windowStart)
                expected.push_back(occurrence.start);
        std::vector<Date> actual;
        for (const Occurrence& occurrence : occurrencesOverlapping(file, windowStart, windowEnd, zone("UTC")))
            actual.push_back(occurrence.start);
        // Without this, two empty lists would count as a match.
        EXPECT_FALSE(actual.empty()) << start << " " << rule;
        EXPECT_EQ(actual, expected) << start << " " << rule;
    }
}

TEST(RecurrenceExpansion, ARuleThatNeverMatchesLeavesTheFirstOccurrence) {
    const auto text = calendar("BEGIN:VEVENT\nUID:n\nDTSTART:20260101T090000Z\n"
                               "RRULE:FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=30\nEND:VEVENT\n");
    // There is no 30 February, yet DTSTART itself counts as an occurrence. The search through the
    // years up to 2040 has to come to an end by itself.
    EXPECT_EQ(startsIn(text, utc(2025, 1, 1), utc(2040, 1, 1)), std::vector<Date>{utc(2026, 1, 1, 9)});
}

// Rules of days or shorter are searched only as far as the budget pays for; within it they
// must find what libical finds on its own.
TEST(RecurrenceExpansion, RulesOfDaysOrShorterReadAsLibicalWalksThem) {
    // These rules step in units that meet their own filters only now and then. Five-hour steps,
    // for example, do not divide a day, so 9, 14 and 19 o'clock are met on some days and missed on
    // others. Seven-minute steps hit exactly one of the seven minutes after 09:00 each day.
    const char* rules[] = {
        "FREQ=HOURLY;INTERVAL=5;BYHOUR=9,14,19",
        "FREQ=HOURLY;BYDAY=MO;BYHOUR=8",
        "FREQ=MINUTELY;INTERVAL=7;BYHOUR=9;BYMINUTE=0,1,2,3,4,5,6",
        "FREQ=DAILY;INTERVAL=5;BYMONTH=1,3,5,7",
        "FREQ=HOURLY;INTERVAL=13;COUNT=300",
    };
    // Generous, so that a slow machine measures the rules rather than itself.
    const auto budget = [] {
        return ExpansionBudget({.steps = 1'000'000, .time = std::chrono::minutes(1)});
    };
    const auto startsOf = [](const std::vector<Occurrence>& occurrences) {
        std::vector<Date> starts;
        for (const Occurrence& occurrence : occurrences)
            starts.push_back(occurrence.start);
        return starts;
    };
    for (const char* rule : rules) {
        const QByteArray event =
            "BEGIN:VEVENT\nUID:r\nDTSTART:20260101T090000Z\nRRULE:" + QByteArray(rule) +
            "\nEND:VEVENT\n";
        const ItemFile file = parseItemFile(calendar(event.constData()));
        std::vector<Date> expected;
        icalrecurrencetype recurrence = icalrecurrencetype_from_string(rule);
        // The rules without COUNT have no end, so this is what stops the loop below. It is the
        // same moment as the end of the windows that are read for comparison.
        recurrence.until = icaltime_from_string("20260901T000000");
        // The start carries no zone here, while the event has it in UTC. That agrees, because
        // icaltime_as_timet takes the fields as UTC.
        icalrecur_iterator* iterator =
            icalrecur_iterator_new(recurrence, icaltime_from_string("20260101T090000"));
        for (icaltimetype next = icalrecur_iterator_next(iterator); !icaltime_is_null_time(next);
             next = icalrecur_iterator_next(iterator))
            expected.push_back(
                Date::fromSecondsSince1970(static_cast<double>(icaltime_as_timet(next))));
        // An iterator from icalrecur_iterator_new belongs to the caller and has to be freed.
        icalrecur_iterator_free(iterator);
        // libical yields only what the rule matches, whereas the expansion always includes
        // DTSTART. The Monday rule shows the difference: the series starts on a Thursday at 09:00,
        // and its first match is Monday 5 January at 08:00.
        if (expected.empty() || expected.front() != utc(2026, 1, 1, 9))
            expected.insert(expected.begin(), utc(2026, 1, 1, 9));
        // Guards against a comparison of nearly empty lists, which would prove little.
        EXPECT_GT(expected.size(), 10u) << rule;
        EXPECT_EQ(startsOf(occurrencesOverlapping(file, utc(2025, 1, 1), utc(2026, 9, 1),
                                                  zone("UTC"), budget())),
                  expected)
            << rule;
        // A window deep in the series finds the same.
        std::vector<Date> later;
        // The event has no length, so nothing that starts before June can reach into the window
        // and comparing starts is enough.
        for (Date start : expected)
            if (start >= utc(2026, 6, 1))
                later.push_back(start);
        EXPECT_EQ(startsOf(occurrencesOverlapping(file, utc(2026, 6, 1), utc(2026, 9, 1),
                                                  zone("UTC"), budget())),
                  later)
            << rule;
    }
}

TEST(RecurrenceExpansion, WorkBeyondTheBudgetIsRefused) {
    // January has 2,678,400 seconds, more than the default budget pays for.
    const ItemFile everySecond = parseItemFile(calendar(
        "BEGIN:VEVENT\nUID:s\nDTSTART:20260101T000000Z\nRRULE:FREQ=SECONDLY\nEND:VEVENT\n"));
    EXPECT_THROW(occurrencesOverlapping(everySecond, utc(2026, 1, 1), utc(2026, 2, 1), zone("UTC")),
                 ExpansionBudgetExceeded);

    const ItemFile daily = parseItemFile(
        calendar("BEGIN:VEVENT\nUID:d\nDTSTART:20260101T090000Z\nRRULE:FREQ=DAILY\nEND:VEVENT\n"));
    EXPECT_THROW(occurrencesOverlapping(daily, utc(2026, 1, 1), utc(2027, 1, 1), zone("UTC"),
                                        ExpansionBudget({.steps = 100})),
                 ExpansionBudgetExceeded)
        << "a year of days costs more steps than given";
    // Time: a clock that moves a second at each look runs out of two seconds at once.
    auto clock = std::make_shared<std::chrono::steady_clock::time_point>();
    // The clock moves before it is read, so each look is a second later than the last. The time is
    // held by a shared pointer so that copies of this function move the same clock.
    const auto ticking = [clock] { return *clock += std::chrono::seconds(1); };
    EXPECT_THROW(
        occurrencesOverlapping(daily, utc(2026, 1, 1), utc(2026, 2, 1), zone("UTC"),
                               ExpansionBudget({.time = std::chrono::seconds(2)}, ticking)),
        ExpansionBudgetExceeded);
    // The same file and window succeed with the default budget, so the refusal just above is due
    // to the clock and not to the rule.
    EXPECT_EQ(occurrencesOverlapping(daily, utc(2026, 1, 1), utc(2026, 2, 1), zone("UTC")).size(),
              31u);
}

TEST(RecurrenceExpansion, PlacesWithoutZoneUnderAZonedSeriesAreItsWallTimes) {
    // The override and the exception name 10:00 in New York, not 10:00 of the floating zone.
    const auto text = calendar(
        "BEGIN:VEVENT\nUID:z\nDTSTART;TZID=America/New_York:20260105T100000\nDURATION:PT1H\n"
        "RRULE:FREQ=DAILY;COUNT=4\nEXDATE:20260107T100000\nSUMMARY:Series\nEND:VEVENT\n"
        "BEGIN:VEVENT\nUID:z\nRECURRENCE-ID:20260106T100000\nDTSTART;TZID=America/"
        "New_York:20260106T120000\n"
        "DURATION:PT1H\nSUMMARY:Moved\nEND:VEVENT\n");
    // New York is at -5, so 10:00 is 15:00Z and the moved 12:00 is 17:00Z; the 7th is excluded.
    // Read in the floating zone, Prague, both places would be 09:00Z. They would match no
    // occurrence, and the 7th would stay in the list.
    EXPECT_EQ(startsIn(text, utc(2026, 1, 1), utc(2026, 1, 10)),
              (std::vector<Date>{utc(2026, 1, 5, 15), utc(2026, 1, 6, 17), utc(2026, 1, 8, 15)}));
}

TEST(RecurrenceExpansion, AnAllDayItemLastsAtLeastItsDay) {
    struct Case {
        const char* what;
        const char* event;
    } cases[] = {
        {"end equal to the start", "BEGIN:VEVENT\nUID:a\nDTSTART;VALUE=DATE:20260510\nDTEND;VALUE="
                                   "DATE:20260510\nEND:VEVENT\n"},
        {"end before the start", "BEGIN:VEVENT\nUID:b\nDTSTART;VALUE=DATE:20260510\nDTEND;VALUE="
                                 "DATE:20260508\nEND:VEVENT\n"},
        {"no end", "BEGIN:VEVENT\nUID:c\nDTSTART;VALUE=DATE:20260510\nEND:VEVENT\n"},
    };
    // DTEND of an all-day item is exclusive, so an end equal to the start would give it no length
    // at all. Like an earlier or absent end, it is replaced by the next midnight: 10 May ends at
    // 11 May 00:00Z.
    for (const Case& c : cases) {
        const auto occurrences = occurrencesOverlapping(
            parseItemFile(calendar(c.event)), utc(2026, 5, 1), utc(2026, 6, 1), zone("UTC"));
        ASSERT_EQ(occurrences.size(), 1u) << c.what;
        EXPECT_EQ(occurrences[0].start, utc(2026, 5, 10)) << c.what;
        EXPECT_EQ(occurrences[0].end, utc(2026, 5, 11)) << c.what;
    }
}

TEST(RecurrenceExpansion, BoundsLetFinishedSeriesBeSkipped) {
    const auto finished = parseItemFile(calendar(
        "BEGIN:VEVENT\nUID:a\nDTSTART:20200101T090000Z\nRRULE:FREQ=DAILY;COUNT=10\nEND:VEVENT\n"));
    // The last occurrence is on 10 January 2020. The bound may lie somewhat later than that, so
    // the test only asks that it fall before February.
    EXPECT_LT(finished.bounds.high, static_cast<std::int64_t>(utc(2020, 2, 1).secondsSince1970()));
    const auto endless = parseItemFile(calendar(
        "BEGIN:VEVENT\nUID:b\nDTSTART:20200101T090000Z\nRRULE:FREQ=DAILY\nEND:VEVENT\n"));
    // A series without an end has the largest value as its upper bound, so comparing bounds never
    // makes it look finished.
    EXPECT_EQ(endless.bounds.high, std::numeric_limits<std::int64_t>::max());
    EXPECT_LE(endless.bounds.low, static_cast<std::int64_t>(utc(2020, 1, 1, 9).secondsSince1970()));
}

} // namespace

namespace {

// The starts of a series every `step` seconds from `first` (at most `count` of them), that
// lie in [from, to), keeping only the first hundred of each day in UTC.
std::vector<Date> firstHundredOfEachDay(Date first, double step, long count, Date from, Date to) {
    std::vector<Date> starts;
    long onThatDay = 0;
    // No start from 1970 on falls on day -1, so the first one begins a new count.
    long day = -1;
    for (long index = 0; index < count; ++index) {
        const Date start = first.addingSeconds(step * static_cast<double>(index));
        // The starts only grow, so the first one at or past the end finishes the walk.
        if (!(start < to))
            break;
        const auto startDay = static_cast<long>(start.secondsSince1970() / 86'400);
        // Counted before the window is looked at: starts ahead of `from` use up their day's
        // hundred too, which is what makes the result independent of the window.
        onThatDay = startDay == day ? onThatDay + 1 : 1;
        day = startDay;
        if (onThatDay <= 100 && !(start < from))
            starts.push_back(start);
    }
    return starts;
}

} // namespace

// A series that repeats more often than anyone can look at gives every read the first
// hundred occurrences of each day, whatever its window: a narrow read does not show what a
// wide one leaves out.
TEST(RecurrenceExpansion, EachDayGivesTheSameFirstHundredToEveryWindow) {
    // 200,000 seconds from 10:00 on 1 January last until 17:33:19 on the 3rd, beyond the end of
    // the windows below.
    const ItemFile everySecond = parseItemFile(calendar(
        "BEGIN:VEVENT\nUID:s\nDTSTART:20260101T100000Z\nRRULE:FREQ=SECONDLY;COUNT=200000\nEND:VEVENT\n"));
    const ItemFile everyMinute = parseItemFile(calendar(
        "BEGIN:VEVENT\nUID:m\nDTSTART:20260101T100000Z\nRRULE:FREQ=MINUTELY\nEND:VEVENT\n"));
    const struct {
        const char* what;
        const ItemFile& file;
        double step;
        // For the endless series by the minute this is only a limit for the helper: a million
        // minutes are about 694 days, far past the windows.
        long count;
        Date from;
        Date to;
    } cases[] = {
        {"every second, its first day", everySecond, 1, 200'000, utc(2026, 1, 1), utc(2026, 1, 2)},
        {"every second, within its first hundred", everySecond, 1, 200'000, utc(2026, 1, 1, 10, 0, 50), utc(2026, 1, 1, 12)},
        {"every second, past its first hundred", everySecond, 1, 200'000, utc(2026, 1, 1, 11), utc(2026, 1, 1, 12)},
        {"every second, three days", everySecond, 1, 200'000, utc(2025, 12, 31), utc(2026, 1, 3)},
        {"every minute, its first day", everyMinute, 60, 1'000'000, utc(2026, 1, 1), utc(2026, 1, 2)},
        {"every minute, half an hour", everyMinute, 60, 1'000'000, utc(2026, 1, 1, 11), utc(2026, 1, 1, 11, 30)},
        {"every minute, a week", everyMinute, 60, 1'000'000, utc(2026, 1, 1), utc(2026, 1, 8)},
    };
    // By the second, the first day's hundred is 10:00:00 to 10:01:39. A window from 10:00:50
    // therefore gets 50 starts and one from 11:00 gets none. By the minute the hundred lasts until
    // 11:39, so the half hour from 11:00 is complete with 30. The week gives 100 for each of its
    // seven days.
    for (const auto& c : cases) {
        std::vector<Date> starts;
        for (const Occurrence& occurrence :
             occurrencesOverlapping(c.file, c.from, c.to, zone("UTC"),
                                    ExpansionBudget({.steps = 1'000'000, .time = std::chrono::minutes(1)})))
            starts.push_back(occurrence.start);
        EXPECT_EQ(starts, firstHundredOfEachDay(utc(2026, 1, 1, 10), c.step, c.count, c.from, c.to))
            << c.what;
    }
}
