/*
 * Checks the calculations behind a year view: its days, months and month grids, the events
 * gathered per day, the ranking of a day's calendars, and the busy levels, column counts and
 * tooltips. Most tests pass fixed dates through a Gregorian calendar in UTC, so no result depends
 * on the current day. Summaries are keyed by the start of a day, and a grid cell finds its events
 * by looking itself up, so days, monthGrid and summaries must agree on the exact same Date for a
 * day. The tooltip test also depends on the process locale, which it sets itself.
 */
#include "RoridoDizi/Layout/YearLayout.h"

#include "tests/RoridoDizi/Layout/LayoutTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace orvo::core;
using orvo::platform::Date;
using orvo::test::event;
using orvo::test::gregorian;
using orvo::test::utc;

namespace {

const auto sundayFirst = gregorian("UTC", "en_US");
// Weekdays count from Sunday as 1, so 2 is Monday. Zone and locale stay those of sundayFirst.
const auto mondayFirst = sundayFirst.withFirstWeekday(2);

TEST(YearLayout, YearsMonthsAndDays) {
    EXPECT_EQ(YearLayout::days(utc(2026, 6, 1), sundayFirst).size(), 365u);
    // 2028 is a leap year, so the count has to come from the calendar.
    EXPECT_EQ(YearLayout::days(utc(2028, 6, 1), sundayFirst).size(), 366u);
    const auto months = YearLayout::months(utc(2026, 6, 1), sundayFirst);
    ASSERT_EQ(months.size(), 12u);
    EXPECT_EQ(months.front(), utc(2026, 1, 1));
    EXPECT_EQ(months.back(), utc(2026, 12, 1));
    // The end is the first instant of the next year, not the last one of December.
    EXPECT_EQ(YearLayout::yearRange(utc(2026, 6, 1), sundayFirst).end, utc(2027, 1, 1));
}

TEST(YearLayout, MonthGrids) {
    // August 2026 begins on a Saturday: six blanks with Sunday first, and day 31 in the
    // last row.
    const auto august = YearLayout::monthGrid(utc(2026, 8, 10), sundayFirst);
    // The rows are indexed up to 5 below, so a wrong count has to stop the test here.
    ASSERT_EQ(august.size(), 6u);
    for (int column = 0; column < 6; ++column)
        EXPECT_FALSE(august[0][static_cast<std::size_t>(column)]);
    EXPECT_EQ(august[0][6], utc(2026, 8, 1));
    // With six blanks, day 31 is cell 6 + 30 = 36, and 36 = 5 * 7 + 1 puts it in row 5, column 1.
    EXPECT_EQ(august[5][1], utc(2026, 8, 31));
    // February 2026 begins on a Sunday and has 28 days: the last two rows stay empty.
    const auto february = YearLayout::monthGrid(utc(2026, 2, 10), sundayFirst);
    // No blanks and 28 days fill rows 0 to 3 exactly, yet rows 4 and 5 must still exist.
    EXPECT_EQ(february[0][0], utc(2026, 2, 1));
    for (std::size_t row = 4; row < 6; ++row)
        for (const auto& cell : february[row])
            EXPECT_FALSE(cell);
    // 1 June 2026 is a Monday: column 0 here, but it would be column 1 with Sunday first.
    EXPECT_EQ(YearLayout::monthGrid(utc(2026, 6, 10), mondayFirst)[0][0], utc(2026, 6, 1));
}

TEST(YearLayout, CellsOfAMonthWhoseFirstMidnightIsSkippedAreTheDaysStarts) {
    // October 2017 in Asunción began at 01:00; every other day of it at midnight.
    const auto asuncion = orvo::test::gregorian("America/Asuncion");
    // Midnight of the tenth; the event below starts 36,000 seconds later and so runs from 10:00 to
    // 11:00.
    const Date tenth = orvo::test::wallTime(asuncion, 2017, 10, 10);
    const auto summaries = YearLayout::summaries({event(QStringLiteral("on the tenth"), tenth.addingSeconds(36'000),
                                                        tenth.addingSeconds(39'600))},
                                                 YearLayout::yearRange(tenth, asuncion), asuncion);
    std::vector<Date> cells;
    for (const auto& row : YearLayout::monthGrid(tenth, asuncion))
        for (const auto& cell : row)
            if (cell)
                cells.push_back(*cell);
    const auto yearDays = YearLayout::days(tenth, asuncion);
    // 01:00 at UTC-3 is 04:00 UTC, while the later days start at 03:00 UTC. Counting on in steps
    // of 24 hours from the first would give 01:00 for every later day and miss the keys of the
    // summaries.
    const auto firstOfOctober = std::find(yearDays.begin(), yearDays.end(), utc(2017, 10, 1, 4));
    // The vector below reads 31 days on from this iterator, which is only valid if the day was
    // found.
    ASSERT_NE(firstOfOctober, yearDays.end());
    EXPECT_EQ(cells, std::vector<Date>(firstOfOctober, firstOfOctober + 31));
    ASSERT_EQ(cells.size(), 31u);
    // Cell 9 is the tenth. The lookup needs the very same instant as the key, not just the same
    // date.
    EXPECT_TRUE(summaries.contains(cells[9]));
    EXPECT_EQ(YearLayout::months(tenth, asuncion)[9], utc(2017, 10, 1, 4));
}

TEST(YearLayout, WeekdaySymbolsStartAtTheFirstWeekday) {
    // Each symbol is one letter, so a later first weekday shows as a rotation: Monday first moves
    // the leading S to the end.
    EXPECT_EQ(YearLayout::weekdaySymbols(sundayFirst).join(QString()), QStringLiteral("SMTWTFS"));
    EXPECT_EQ(YearLayout::weekdaySymbols(mondayFirst).join(QString()), QStringLiteral("MTWTFSS"));
}

TEST(YearLayout, SummariesPerDay) {
    const auto range = YearLayout::yearRange(utc(2026, 6, 1), sundayFirst);
    // Each event stands for one rule: crossing midnight, ending at midnight, having no length,
    // lying outside the range, or being of a type or status that is left out.
    const std::vector<EventModel> events{
        event(QStringLiteral("overnight"), utc(2026, 3, 1, 23), utc(2026, 3, 2, 1)),
        event(QStringLiteral("to midnight"), utc(2026, 3, 5, 10), utc(2026, 3, 6)),
        event(QStringLiteral("instant"), utc(2026, 3, 7, 10), utc(2026, 3, 7, 10)),
        event(QStringLiteral("instant before"), utc(2025, 12, 31, 10), utc(2025, 12, 31, 10)),
        event(QStringLiteral("reminder"), utc(2026, 3, 8, 10), utc(2026, 3, 8, 11), EventType::reminder(false)),
        event(QStringLiteral("declined"), utc(2026, 3, 8, 10), utc(2026, 3, 8, 11), EventType::event(EventStatus::declined)),
        event(QStringLiteral("pending"), utc(2026, 3, 8, 10), utc(2026, 3, 8, 11), EventType::event(EventStatus::pending)),
        event(QStringLiteral("birthday"), utc(2026, 3, 8), utc(2026, 3, 9), EventType::birthday()),
        event(QStringLiteral("from last year"), utc(2025, 12, 31, 20), utc(2026, 1, 1, 2)),
    };
    const auto summaries = YearLayout::summaries(events, range, sundayFirst);
    // A day without an entry gives an empty list, the same as an entry without titles; the size
    // check at the end tells the two apart. The limit of 10 is above what any day here holds, so
    // no title is cut.
    auto titles = [&](Date day) {
        const auto found = summaries.find(day);
        return found == summaries.end() ? QStringList() : found->second.firstTitles(10);
    };
    EXPECT_EQ(titles(utc(2026, 3, 1)), QStringList{QStringLiteral("overnight")});
    EXPECT_EQ(titles(utc(2026, 3, 2)), QStringList{QStringLiteral("overnight")});
    EXPECT_EQ(titles(utc(2026, 3, 5)), QStringList{QStringLiteral("to midnight")});
    // The event ends at the first instant of the 6th, and an end does not count as part of its
    // day.
    EXPECT_EQ(titles(utc(2026, 3, 6)), QStringList());
    // An event with equal start and end still belongs to its day, although it covers no time.
    EXPECT_EQ(titles(utc(2026, 3, 7)), QStringList{QStringLiteral("instant")});
    // The reminder and the declined event are left out. The pending one keeps its place before the
    // birthday, as in the input, though it starts ten hours later.
    EXPECT_EQ(titles(utc(2026, 3, 8)), (QStringList{QStringLiteral("pending"), QStringLiteral("birthday")}));
    // It began before the range, so only its part in the new year is counted.
    EXPECT_EQ(titles(utc(2026, 1, 1)), QStringList{QStringLiteral("from last year")});
    // The days are 1 January and 1, 2, 5, 7 and 8 March. Neither 6 March nor 31 December may get
    // an empty entry.
    EXPECT_EQ(summaries.size(), 6u);
}

TEST(YearLayout, CalendarsOfADayBusiestFirst) {
    YearDaySummary summary;
    // A and B have two events each and C has one. A was seen first, which settles the tie.
    for (const char* calendar : {"A", "B", "B", "A", "C"})
        summary.events.push_back(event(QStringLiteral("e"), utc(2026, 1, 1), utc(2026, 1, 1), EventType::event(EventStatus::accepted),
                                       QString::fromLatin1(calendar)));
    QStringList ids;
    for (const auto& calendar : summary.calendars())
        ids.append(calendar.id);
    EXPECT_EQ(ids, (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
}

TEST(YearLayout, CalendarsKeptElsewhereRankTheSame) {
    // Filled completely before any address is taken: a push_back may move the elements and leave
    // the pointers in perEvent dangling.
    std::vector<CalendarModel> calendars;
    for (const char* id : {"C", "B", "A"}) {
        CalendarModel calendar;
        calendar.id = QString::fromLatin1(id);
        calendar.title = QStringLiteral("Calendar ") + calendar.id;
        calendars.push_back(calendar);
    }
    // C once, B three times, A three times but first seen after B.
    const std::vector<const CalendarModel*> perEvent{&calendars[0], &calendars[1], &calendars[2],
                                                     &calendars[1], &calendars[2], &calendars[1],
                                                     &calendars[2]};
    // C appears first of all but has the lowest count, so count goes before order of appearance; B
    // and A tie at three and keep their order.
    const auto ranked = YearDaySummary::busiest(perEvent);
    ASSERT_EQ(ranked.size(), 3u);
    EXPECT_EQ(ranked[0], calendars[1]);
    EXPECT_EQ(ranked[1], calendars[2]);
    EXPECT_EQ(ranked[2], calendars[0]);
    EXPECT_TRUE(YearDaySummary::busiest({}).empty());
}

TEST(YearLayout, ManyCalendarsOfADayRankBusiestFirstInOrderOfFirstAppearance) {
    // Twelve calendars, more than a day usually has: calendar i holds i % 3 + 1 events, each
    // seen once before any is seen again.
    std::vector<CalendarModel> calendars(12);
    for (std::size_t i = 0; i < calendars.size(); ++i)
        calendars[i].id = QStringLiteral("c%1").arg(i);
    std::vector<const CalendarModel*> perEvent;
    for (int round = 0; round < 3; ++round) {
        for (std::size_t i = 0; i < calendars.size(); ++i) {
            // Calendar i is added in rounds 0 to i % 3: calendar 2 in all three rounds, calendar 3
            // only in round 0. That makes 4 * 3 + 4 * 2 + 4 * 1 = 24 entries.
            if (static_cast<int>(i % 3) >= round)
                perEvent.push_back(&calendars[i]);
        }
    }
    QStringList ids;
    for (const auto& calendar : YearDaySummary::busiest(perEvent))
        ids.append(calendar.id);
    EXPECT_EQ(ids, QStringList(
                       {"c2", "c5", "c8", "c11", "c1", "c4", "c7", "c10", "c0", "c3", "c6", "c9"}));
}

TEST(YearLayout, BusyLevelsAndColumns) {
    // The pairs 2 and 3, and 5 and 6, sit on either side of a step. A negative count is treated
    // like zero.
    struct Level {
        long long count;
        int level;
    } levels[] = {{-1, 0}, {0, 0}, {2, 1}, {3, 2}, {5, 2}, {6, 3}};
    for (const auto& c : levels)
        EXPECT_EQ(YearLayout::intensity(c.count), c.level) << c.count;
    // A width exactly on a limit already gets the wider layout: 540 gives three columns, 860 gives
    // four.
    struct Width {
        double width;
        int columns;
    } widths[] = {{539, 2}, {540, 3}, {859, 3}, {860, 4}};
    for (const auto& c : widths)
        EXPECT_EQ(YearLayout::columns(c.width), c.columns) << c.width;
}

TEST(YearLayout, TooltipsInEnglishAndPortuguese) {
    // Two more events than the tooltip lists, so the last line has to count the rest: 5 - 3 = 2.
    YearDaySummary five;
    for (int index = 1; index <= 5; ++index)
        five.events.push_back(event(QStringLiteral("Event %1").arg(index), utc(2026, 1, 5, 9), utc(2026, 1, 5, 10)));
    YearDaySummary one;
    one.events.push_back(event(QStringLiteral("Almoço"), utc(2026, 1, 5, 12), utc(2026, 1, 5, 13)));
    {
        // Both environments set the same variables, so this one ends with its block before the
        // Portuguese one begins. LC_ALL outranks the other LC_ variables and LANG.
        orvo::test::ScopedEnvironment english{{"LANGUAGE", nullptr}, {"LC_ALL", "en_US.UTF-8"}, {"LC_MESSAGES", nullptr},
                                              {"LC_TIME", nullptr}, {"LANG", "en_US.UTF-8"}};
        EXPECT_EQ(YearLayout::tooltip(utc(2026, 1, 5, 12), &five, sundayFirst),
                  QStringLiteral("Monday, January 5 · 5 events\n• Event 1\n• Event 2\n• Event 3\n+2 more"));
        EXPECT_EQ(YearLayout::tooltip(utc(2026, 1, 5, 12), nullptr, sundayFirst),
                  QStringLiteral("Monday, January 5\nNo events"));
    }
    orvo::test::ScopedEnvironment portuguese{{"LANGUAGE", nullptr}, {"LC_ALL", "pt_BR.UTF-8"}, {"LC_MESSAGES", nullptr},
                                             {"LC_TIME", nullptr}, {"LANG", "pt_BR.UTF-8"}};
    // The calendar passed is still the en_US one, so the language comes from the environment. A
    // single event takes the singular, and the weekday gets a capital at the start of the line.
    EXPECT_EQ(YearLayout::tooltip(utc(2026, 1, 5, 12), &one, sundayFirst),
              QStringLiteral("Segunda-feira, 5 de janeiro · 1 evento\n• Almoço"));
    const YearDaySummary empty;
    // A summary without events reads the same as the null one in the English block.
    EXPECT_EQ(YearLayout::tooltip(utc(2026, 1, 5, 12), &empty, sundayFirst),
              QStringLiteral("Segunda-feira, 5 de janeiro\nSem eventos"));
}

} // namespace
