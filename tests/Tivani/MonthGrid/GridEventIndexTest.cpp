#include "Tivani/MonthGrid/MonthGridRules.h"

#include "tests/Tivani/MonthGrid/MonthGridFixture.h"

#include "RoridoDizi/CalendarHelpers.h"

#include <gtest/gtest.h>

#include <random>

using namespace orvo::app;
using namespace orvo::test;
using orvo::platform::Date;
using orvo::platform::TimeZone;

namespace {

// The placement must answer exactly as the plain day test does, in zones with and without
// daylight saving, for spans that end at midnight, have no length, run backwards or reach
// outside the fetched window.
TEST(GridEventIndex, DaysHoldExactlyTheEventsTheDayTestFinds) {
    const TimeZone zones[] = {TimeZone::utc(),
                              *TimeZone::fromIdentifier(QStringLiteral("Europe/Prague")),
                              *TimeZone::fromIdentifier(QStringLiteral("America/New_York"))};
    std::mt19937 random(7);
    for (const auto& zone : zones) {
        const auto calendar = utcCalendar(2, zone);
        const auto window = *MonthGridRules::fetchWindow(utcDay(2026, 3, 10), calendar);
        std::vector<orvo::core::EventModel> events;
        std::uniform_real_distribution<double> day(-20, 420);
        std::uniform_int_distribution<int> shape(0, 5);
        for (int k = 0; k < 80; ++k) {
            const Date start =
                calendar.startOfDay(utcDay(2025, 12, 20))
                    .addingSeconds(std::floor(day(random)) * 86400 +
                                   (shape(random) == 0 ? 0 : 3600.0 * shape(random)));
            const double lengths[] = {0, 86400, 3600, -3600, 86400 * 3, 86400 * 800};
            events.push_back(
                event(QString::number(k), start, start.addingSeconds(lengths[shape(random)])));
        }
        auto fetched = std::make_shared<FetchedEvents>(
            events, orvo::platform::DateInterval{calendar.startOfDay(window.start), window.end});
        const auto index = std::make_shared<const GridEventIndex>(fetched, calendar);
        const auto all = MonthGridRules::visibleEvents(index, true, true, EventSearch(QString()));
        // The window's edges and the months the clocks change in; the plain test is slow.
        const orvo::platform::DateInterval spans[] = {{utcDay(2025, 12, 1), utcDay(2026, 1, 20)},
                                                      {utcDay(2026, 3, 1), utcDay(2026, 4, 5)},
                                                      {utcDay(2026, 10, 20), utcDay(2026, 11, 10)},
                                                      {utcDay(2026, 12, 20), utcDay(2027, 2, 15)}};
        for (const auto& span : spans)
            for (Date cellDay = calendar.startOfDay(span.start); cellDay < span.end;
                 cellDay = orvo::core::CalendarPeriod::nextDayStart(cellDay, calendar)) {
                CalendarCellViewModel cell;
                cell.date = cellDay;
                cell.calendar = calendar;
                std::vector<GridEventIndex::Position> expected;
                for (std::size_t p = 0; p < events.size(); ++p) {
                    if (orvo::core::isDay(calendar, cellDay, events[p].start, events[p].end, true))
                        expected.push_back(static_cast<GridEventIndex::Position>(p));
                }
                ASSERT_EQ(MonthGridRules::eventsOnDay(*all, cell), expected)
                    << zone.identifier().toStdString() << " "
                    << cellDay.debugDescription().toStdString();
            }
    }
}

// Occurrences share one copy of what they have in common, and only that: each event read back
// is the event fetched, and occurrences that differ in more than their times (an occurrence
// changed on its own, the same id in another calendar) keep parts of their own.
TEST(FetchedEvents, OccurrencesShareOnlyWhatTheyHaveInCommon) {
    const auto daily = [](int day) {
        return event(QStringLiteral("standup"), utcDay(2026, 1, 1).addingSeconds(day * 86400.0),
                     utcDay(2026, 1, 1).addingSeconds(day * 86400.0 + 900));
    };
    struct Case {
        const char* name;
        std::vector<orvo::core::EventModel> events;
        std::size_t sharedParts;
    };
    std::vector<Case> cases;
    cases.push_back({"a year of one series", {}, 1});
    for (int day = 0; day < 365; ++day)
        cases.back().events.push_back(daily(day));
    cases.push_back({"one occurrence renamed", cases.back().events, 2});
    cases.back().events[100].title = QStringLiteral("Planning");
    cases.push_back({"the series again in another calendar", cases.front().events, 2});
    for (int day = 0; day < 3; ++day) {
        auto other = daily(day);
        other.calendar = calendarModel(QStringLiteral("home"));
        cases.back().events.push_back(other);
    }
    cases.push_back({"events of their own", {}, 3});
    for (const char* id : {"a", "b", "c"})
        cases.back().events.push_back(event(QString::fromLatin1(id), utcDay(2026, 2, 1),
                                            utcDay(2026, 2, 1, 1)));

    for (const auto& [name, events, sharedParts] : cases) {
        const FetchedEvents fetched(events, {utcDay(2025, 12, 20), utcDay(2027, 2, 1)});
        EXPECT_EQ(fetched.sharedPartCount(), sharedParts) << name;
        ASSERT_EQ(fetched.size(), events.size()) << name;
        for (FetchedEvents::Position p = 0; p < fetched.size(); ++p) {
            ASSERT_EQ(fetched.event(p), events[p]) << name << " " << p;
            EXPECT_EQ(fetched.start(p), events[p].start) << name << " " << p;
            EXPECT_EQ(fetched.end(p), events[p].end) << name << " " << p;
        }
    }
}

// A change signal fetches again: an equal answer is recognised as the same, a moved occurrence
// is not.
TEST(FetchedEvents, EqualOnlyWhenEveryOccurrenceIsTheSame) {
    std::vector<orvo::core::EventModel> events;
    for (int day = 0; day < 30; ++day)
        events.push_back(event(QStringLiteral("walk"), utcDay(2026, 3, 1 + unsigned(day), 7),
                               utcDay(2026, 3, 1 + unsigned(day), 8)));
    const orvo::platform::DateInterval window{utcDay(2025, 12, 20), utcDay(2027, 2, 1)};
    auto moved = events;
    moved[12] = moved[12].rescheduled(moved[12].start.addingSeconds(3600), moved[12].end);
    EXPECT_EQ(FetchedEvents(events, window), FetchedEvents(events, window));
    EXPECT_NE(FetchedEvents(events, window), FetchedEvents(moved, window));
}

} // namespace
