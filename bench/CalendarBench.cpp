/*
 * Times day starts, date components and day addition on one Gregorian calendar in Prague's time
 * zone. Each loop starts at the same fixed instant and moves its date on every pass. The calendar
 * is built once, outside the timed work.
 */
#include "platform/foundation/Calendar.h"

#include <benchmark/benchmark.h>

using namespace orvo::platform;

namespace {

const Calendar prague(Calendar::Identifier::gregorian, Locale(QStringLiteral("cs_CZ")),
                      *TimeZone::fromIdentifier(QStringLiteral("Europe/Prague")));

// The month grid and every layout ask for day starts and components in tight loops.
void startOfDay(benchmark::State& state) {
    Date date = Date::fromSecondsSince1970(1'790'000'000);
    for (auto _ : state) {
        benchmark::DoNotOptimize(prague.startOfDay(date));
        // An hour and seven seconds: about 24 calls share a day before the next midnight is
        // crossed.
        date = date.addingSeconds(3'607);
    }
}
BENCHMARK(startOfDay);

void dayComponents(benchmark::State& state) {
    Date date = Date::fromSecondsSince1970(1'790'000'000);
    const CalendarComponents which{CalendarComponent::year, CalendarComponent::month,
                                   CalendarComponent::day, CalendarComponent::weekday};
    for (auto _ : state) {
        benchmark::DoNotOptimize(prague.components(which, date));
        date = date.addingSeconds(3'607);
    }
}
BENCHMARK(dayComponents);

void addingADay(benchmark::State& state) {
    Date date = Date::fromSecondsSince1970(1'790'000'000);
    for (auto _ : state) {
        // Each result is the next input.
        date = *prague.dateByAdding(CalendarComponent::day, 1, date);
        benchmark::DoNotOptimize(date);
    }
}
BENCHMARK(addingADay);

} // namespace
