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

} // namespace
