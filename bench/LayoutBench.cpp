/*
 * Times two layout jobs, the summaries of a whole year and the columns of one week, on 2,000
 * generated events each. Both benchmarks fix their period from the same instant and fill it
 * through one generator before the timed loop, so only the layout work is measured. The same count
 * over a year gives about 5 events a day, over a week about 286, which makes the week the crowded
 * case.
 */
#include "RoridoDizi/Layout/CalendarPeriod.h"
#include "RoridoDizi/Layout/TimeGridLayout.h"
#include "RoridoDizi/Layout/YearLayout.h"

#include <benchmark/benchmark.h>

#include <random>

using namespace orvo::core;
using namespace orvo::platform;

namespace {

const Calendar prague(Calendar::Identifier::gregorian, Locale(QStringLiteral("cs_CZ")),
                      *TimeZone::fromIdentifier(QStringLiteral("Europe/Prague")));

// Events of 15 minutes to 3 hours between 07:00 and 20:00, a few of them spanning days,
// spread over the given interval.
std::vector<EventModel> events(const DateInterval& interval, int count) {
    // The fixed seed repeats the same events on each run, so timings can be compared.
    std::mt19937 random(42);
    const auto days = CalendarPeriod::days(interval, prague);
    // The bounds are inclusive, hence the minus one. The interval must hold at least one day: with
    // none, the unsigned subtraction would wrap round.
    std::uniform_int_distribution<std::size_t> day(0, days.size() - 1);
    std::uniform_int_distribution<int> minute(7 * 60, 20 * 60);
    std::uniform_int_distribution<int> length(15, 180);
    std::vector<EventModel> result;
    for (int index = 0; index < count; ++index) {
        EventModel event;
        event.id = QString::number(index);
        event.title = QStringLiteral("Event %1").arg(index);
        event.calendar.id = QString::number(index % 20);
        event.start = days[day(random)].addingSeconds(minute(random) * 60.0);
        // Indices 0, 50, 100 and so on last three days (4,320 minutes), which makes 40 of 2,000
        // events; one that starts late in the interval runs past its end.
        event.end = event.start.addingSeconds((index % 50 == 0 ? 3 * 1440 : length(random)) * 60.0);
        result.push_back(std::move(event));
    }
    return result;
}

void yearSummaries(benchmark::State& state) {
    const auto year = YearLayout::yearRange(Date::fromSecondsSince1970(1'790'000'000), prague);
    const auto all = events(year, 2'000);
    for (auto _ : state)
        benchmark::DoNotOptimize(YearLayout::summaries(all, year, prague));
}
BENCHMARK(yearSummaries)->Unit(benchmark::kMillisecond);

// A week's grid: the events are indexed by day once, then each day column is laid out.
void weekColumnLayout(benchmark::State& state) {
    const auto week = CalendarPeriod::interval(CalendarPeriodKind::week, Date::fromSecondsSince1970(1'790'000'000), prague);
    const auto all = events(week, 2'000);
    for (auto _ : state) {
        // Indexing is inside the timed loop, so the result covers both the split by day and the
        // layout of the columns.
        const auto byDay = CalendarPeriod::indexByDay<EventModel>(
            all, week, prague, [](const EventModel& e) { return e.start; }, [](const EventModel& e) { return e.end; });
        for (const auto& [dayStart, dayEvents] : byDay)
            benchmark::DoNotOptimize(EventColumnLayout::layout(dayEvents, dayStart, prague));
    }
}
BENCHMARK(weekColumnLayout)->Unit(benchmark::kMillisecond);

} // namespace
