// The agenda window's own work: preparing a load's events off the main thread, filtering
// them for a search keystroke on the main thread, and stepping to the next period.
#include "tests/Tivani/Agenda/AgendaTestFixture.h"

#include "Tivani/Agenda/AgendaData.h"
#include "Tivani/Agenda/AgendaViewModel.h"

#include "RoridoDizi/Layout/CalendarPeriod.h"
#include "RoridoDizi/Layout/YearLayout.h"

#include <benchmark/benchmark.h>

#include <random>

using namespace orvo;

namespace {

const platform::Calendar prague = test::agendaCalendar("pt_BR", "Europe/Prague", 2);
const platform::Date anchor = test::wallTime(prague, 2026, 3, 11, 10);

// Events of 15 minutes to 3 hours between 07:00 and 20:00, one in fifty spanning three days,
// one in ten with a meeting link in its notes and one in twenty all day, over the interval.
std::vector<core::EventModel> sampleEvents(const platform::DateInterval& interval, int count) {
    std::mt19937 random(7);
    const auto days = core::CalendarPeriod::days(interval, prague);
    std::uniform_int_distribution<std::size_t> day(0, days.size() - 1);
    std::uniform_int_distribution<int> minute(7 * 60, 20 * 60);
    std::uniform_int_distribution<int> length(15, 180);
    const core::CalendarModel calendar = test::agendaCalendarModel(QStringLiteral("work"), QStringLiteral("Trabalho"));
    std::vector<core::EventModel> events;
    events.reserve(static_cast<std::size_t>(count));
    for (int index = 0; index < count; ++index) {
        const platform::Date start = days[day(random)].addingSeconds(minute(random) * 60.0);
        const int minutes = index % 50 == 0 ? 3 * 1440 : length(random);
        core::EventModel event = test::agendaEvent(QString::number(index),
                                                   QStringLiteral("Reunião de projeto %1").arg(index),
                                                   start, start.addingSeconds(minutes * 60.0), calendar);
        event.location = QStringLiteral("Sala %1, Praça da Sé").arg(index % 40);
        if (index % 10 == 0)
            event.notes = QStringLiteral("Entrar: https://meet.google.com/abc-defg-hij\nPauta em anexo.");
        event.isAllDay = index % 20 == 0;
        events.push_back(std::move(event));
    }
    return events;
}

platform::DateInterval weekOf(platform::Date date) {
    const platform::Date start = core::CalendarPeriod::startOfWeek(date, prague);
    return {start, *prague.dateByAdding(platform::CalendarComponent::day, 7, start)};
}

void prepareWeek(benchmark::State& state) {
    const auto range = weekOf(anchor);
    const auto events = sampleEvents(range, 2'000);
    for (auto _ : state)
        benchmark::DoNotOptimize(app::AgendaData::prepare(events, range, prague));
    state.SetItemsProcessed(state.iterations() * 2'000);
}
BENCHMARK(prepareWeek)->Unit(benchmark::kMillisecond);

void prepareYear(benchmark::State& state) {
    const auto range = core::YearLayout::yearRange(anchor, prague);
    const auto events = sampleEvents(range, 20'000);
    for (auto _ : state)
        benchmark::DoNotOptimize(app::AgendaData::prepare(events, range, prague));
    state.SetItemsProcessed(state.iterations() * 20'000);
}
BENCHMARK(prepareYear)->Unit(benchmark::kMillisecond);

// One keystroke in the search field over a loaded year: the model folds the new query and
// filters the prepared texts on the main thread; the views then read the matches.
void searchKeystrokeOverYear(benchmark::State& state) {
    test::AgendaModelFixture f(prague, anchor);
    f.storage->set(QStringLiteral("year"), app::AgendaViewModel::modeKey);
    f.service->entries = sampleEvents(core::YearLayout::yearRange(anchor, prague), 20'000);
    f.model().load(false);
    const QStringList typed{QStringLiteral("s"), QStringLiteral("sa"), QStringLiteral("sal"),
                            QStringLiteral("sala"), QStringLiteral("sala 1")};
    qsizetype next = 0;
    for (auto _ : state) {
        f.model().setSearchText(typed[next++ % typed.size()]);
        benchmark::DoNotOptimize(f.model().filteredEvents().size());
    }
}
BENCHMARK(searchKeystrokeOverYear)->Unit(benchmark::kMillisecond);

// The same keystrokes when the view reads one day's matches: the filter pass alone, without
// copying the whole year's matching events.
void searchKeystrokeOverYearReadingADay(benchmark::State& state) {
    test::AgendaModelFixture f(prague, anchor);
    f.storage->set(QStringLiteral("year"), app::AgendaViewModel::modeKey);
    f.service->entries = sampleEvents(core::YearLayout::yearRange(anchor, prague), 20'000);
    f.model().load(false);
    const QStringList typed{QStringLiteral("s"), QStringLiteral("sa"), QStringLiteral("sal"),
                            QStringLiteral("sala"), QStringLiteral("sala 1")};
    qsizetype next = 0;
    for (auto _ : state) {
        f.model().setSearchText(typed[next++ % typed.size()]);
        benchmark::DoNotOptimize(f.model().events(anchor).size());
    }
}
BENCHMARK(searchKeystrokeOverYearReadingADay)->Unit(benchmark::kMillisecond);

// A step to the next week: the anchor moves, the days and title are made once, and a load
// of an empty store runs through the whole pipeline.
void periodStep(benchmark::State& state) {
    test::AgendaModelFixture f(prague, anchor);
    f.model();
    for (auto _ : state) {
        f.model().step(1);
        benchmark::DoNotOptimize(f.model().visibleDays().size());
        benchmark::DoNotOptimize(f.model().title().size());
    }
}
BENCHMARK(periodStep)->Unit(benchmark::kMicrosecond);

} // namespace
