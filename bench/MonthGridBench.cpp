// The month grid model over a busy year: 10,000 events in the fetched window, 2,000 of them in
// the shown month, with the lunar calendar on. Each figure should stay under a frame (16 ms).
#include "tests/Tivani/MonthGrid/MonthGridFixture.h"

#include "Tivani/MonthGrid/GridEventIndex.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <benchmark/benchmark.h>

using namespace orvo::app;
using namespace orvo::test;
using orvo::platform::Date;

namespace {

constexpr int eventsInWindow = 10'000;
constexpr int eventsInMonth = 2'000;

// A busy grid, started and fetched once.
struct BusyGrid : MonthGridFixture {
    BusyGrid() {
        preferences.showLunarCalendar.set(true);
        preferences.showWeekNumbers.set(true);
        preferences.futureEventsDays.set(3);
        preferences.holidayCalendars.set({QStringLiteral("holidays")});
        QStringList calendarIds;
        std::vector<orvo::core::CalendarModel> calendars;
        for (int c = 0; c < 8; ++c) {
            calendars.push_back(
                calendarModel(QStringLiteral("c%1").arg(c), QStringLiteral("Calendar %1").arg(c),
                              orvo::core::CalendarColor::srgb(c / 8.0, 0.5, 0.5, 1)));
            calendarIds.append(calendars.back().id);
        }
        calendarIds.append(QStringLiteral("holidays"));
        const auto holidays = calendarModel(QStringLiteral("holidays"));
        for (int k = 0; k < eventsInWindow; ++k) {
            // The first 2,000 in January, the rest over the year and its edges.
            const double day = k < eventsInMonth ? k % 31 : -7 + (k * 37) % 400;
            const Date start = utcDay(2026, 1, 1, 24 * day + 8 + k % 10);
            auto model = event(QStringLiteral("Meeting %1 about café plans").arg(k), start,
                               start.addingSeconds(k % 50 == 0 ? 86400 * 3 : 3600),
                               calendars[static_cast<std::size_t>(k % 8)]);
            model.notes =
                QStringLiteral("Agenda: budget, hiring and the offsite in Lisboa, item %1").arg(k);
            model.location = QStringLiteral("Room %1").arg(k % 40);
            if (k % 500 == 0) {
                model.calendar = holidays;
                model.isAllDay = true;
            }
            service->entries.push_back(model);
        }
        enabled.onNext(calendarIds);
        start();
    }
};

void fetchToCells(benchmark::State& state) {
    BusyGrid grid;
    int round = 0;
    for (auto _ : state) {
        // A changed title, so that the fetch differs from the last one and reaches the cells.
        grid.service->entries[5].title = QStringLiteral("Renamed %1").arg(++round);
        grid.service->announceDataChange();
    }
    state.counters["cells"] = static_cast<double>(grid.cells.size());
}

// What the test fake's answer alone costs (it copies the 10,000 events several times): the
// grid's own share of fetchToCells is the difference.
void fakeServiceAnswerAlone(benchmark::State& state) {
    BusyGrid grid;
    for (auto _ : state) {
        std::size_t answered = 0;
        auto subscription =
            grid.service->events(utcDay(2025, 12, 25), utcDay(2027, 2, 1), grid.enabled.value())
                .asObservable()
                .subscribe([&](const std::vector<orvo::core::EventModel>& events) {
                    answered = events.size();
                });
        benchmark::DoNotOptimize(answered);
    }
}

void dayChange(benchmark::State& state) {
    BusyGrid grid;
    int day = 0;
    for (auto _ : state) {
        grid.date.onNext(utcDay(2026, 1, static_cast<unsigned>(1 + day % 28), 10));
        ++day;
    }
}

void monthChange(benchmark::State& state) {
    BusyGrid grid;
    unsigned month = 0;
    for (auto _ : state) {
        grid.date.onNext(utcDay(2026, 1 + month % 12, 10, 10));
        ++month;
    }
}

void searchKeystroke(benchmark::State& state) {
    BusyGrid grid;
    const QString typed[] = {QStringLiteral("c"), QStringLiteral("ca"), QStringLiteral("caf"),
                             QStringLiteral("cafe"), QStringLiteral("cafe p")};
    grid.search.onNext(QStringLiteral("warm up the folded keys"));
    std::size_t key = 0;
    for (auto _ : state) {
        grid.search.onNext(typed[key % std::size(typed)]);
        ++key;
    }
    state.counters["listed"] = static_cast<double>(grid.list ? grid.list->events.size() : 0);
}

// The first keystroke once the fetch has settled: its keys were folded on a worker meanwhile.
void firstSearchAfterTheFetch(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto grid = std::make_unique<BusyGrid>();
        QThreadPool::globalInstance()->waitForDone();
        state.ResumeTiming();
        grid->search.onNext(QStringLiteral("cafe"));
        state.PauseTiming();
        grid.reset();
        state.ResumeTiming();
    }
}

// Folding a year's keys, as the worker does after each fetch.
void foldingTheFetchedKeys(benchmark::State& state) {
    BusyGrid grid;
    std::vector<orvo::core::EventModel> events;
    auto subscription =
        grid.service->events(utcDay(2025, 12, 25), utcDay(2027, 2, 1), grid.enabled.value())
            .asObservable()
            .subscribe([&](const std::vector<orvo::core::EventModel>& answer) { events = answer; });
    const orvo::platform::DateInterval window{utcDay(2025, 12, 25), utcDay(2027, 2, 1)};
    for (auto _ : state) {
        state.PauseTiming();
        auto fetched = std::make_unique<orvo::app::FetchedEvents>(events, window);
        state.ResumeTiming();
        fetched->foldSearchKeys();
    }
}

// What a fetch costs the interface thread on a year of a store like the store benchmark's: 500
// daily series (about 180,000 occurrences) and 10,000 single events, shared as the grid keeps them.
void sharingAYearOfSeries(benchmark::State& state) {
    std::vector<orvo::core::EventModel> events;
    const auto calendar = calendarModel(QStringLiteral("work"));
    for (int day = 0; day < 365; ++day)
        for (int series = 0; series < 500; ++series) {
            const Date start = utcDay(2026, 1, 1, 24.0 * day + 8 + series % 10);
            events.push_back(event(QStringLiteral("series-%1").arg(series), start,
                                   start.addingSeconds(1800), calendar));
        }
    for (int single = 0; single < 10'000; ++single) {
        const Date start = utcDay(2026, 1, 1, 24.0 * (single % 365) + 13);
        events.push_back(event(QStringLiteral("single-%1").arg(single), start,
                               start.addingSeconds(3600), calendar));
    }
    const orvo::platform::DateInterval window{utcDay(2025, 12, 25), utcDay(2027, 2, 1)};
    for (auto _ : state) {
        FetchedEvents fetched(events, window);
        benchmark::DoNotOptimize(fetched.sharedPartCount());
    }
    state.counters["occurrences"] = static_cast<double>(events.size());
}

} // namespace

BENCHMARK(fetchToCells)->Unit(benchmark::kMillisecond);
BENCHMARK(fakeServiceAnswerAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(dayChange)->Unit(benchmark::kMillisecond);
BENCHMARK(monthChange)->Unit(benchmark::kMillisecond);
BENCHMARK(searchKeystroke)->Unit(benchmark::kMillisecond);
BENCHMARK(firstSearchAfterTheFetch)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(foldingTheFetchedKeys)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(sharingAYearOfSeries)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
