// The agenda window's own work: preparing a load's events off the main thread, filtering
// them for a search keystroke on the main thread, stepping to the next period, and the list,
// month and year views making their content again and drawing it.
#include "tests/Tivani/Agenda/AgendaTestFixture.h"

#include "Tivani/Agenda/AgendaData.h"
#include "Tivani/Agenda/AgendaListContent.h"
#include "Tivani/Agenda/AgendaListView.h"
#include "Tivani/Agenda/AgendaMonthView.h"
#include "Tivani/Agenda/AgendaTimeGridView.h"
#include "Tivani/Agenda/AgendaViewModel.h"
#include "Tivani/Agenda/AgendaYearView.h"
#include "Tivani/Agenda/TimeGridBody.h"

#include "RoridoDizi/Layout/CalendarPeriod.h"
#include "RoridoDizi/Layout/YearLayout.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>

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

// The views draw at the size of the window's content pane.
QImage paintOf(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    widget.render(&image);
    return image;
}

void showInPane(QWidget& widget) {
    widget.resize(930, 700);
    widget.show();
    QApplication::processEvents();
}

// The list's flat table of about 8,000 rows made again after a change, and drawn.
void listRebuildAndPaint(benchmark::State& state) {
    test::AgendaModelFixture f(prague, anchor);
    f.storage->set(QStringLiteral("list"), app::AgendaViewModel::modeKey);
    const platform::DateInterval days{prague.startOfDay(anchor),
                                      *prague.dateByAdding(platform::CalendarComponent::day, 30, prague.startOfDay(anchor))};
    f.service->entries = sampleEvents(days, 7'500);
    f.model().load(false);
    app::AgendaListView view(f.model(), nullptr, nullptr);
    showInPane(view);
    const QStringList typed{QStringLiteral("r"), QString()};
    qsizetype next = 0;
    for (auto _ : state) {
        f.model().setSearchText(typed[next++ % typed.size()]);
        benchmark::DoNotOptimize(paintOf(view));
    }
    state.counters["rows"] = static_cast<double>(view.entries().size());
}
BENCHMARK(listRebuildAndPaint)->Unit(benchmark::kMillisecond);

// One scroll step of the list, drawn.
void listScrollStep(benchmark::State& state) {
    test::AgendaModelFixture f(prague, anchor);
    f.storage->set(QStringLiteral("list"), app::AgendaViewModel::modeKey);
    const platform::DateInterval days{prague.startOfDay(anchor),
                                      *prague.dateByAdding(platform::CalendarComponent::day, 30, prague.startOfDay(anchor))};
    f.service->entries = sampleEvents(days, 7'500);
    f.model().load(false);
    app::AgendaListView view(f.model(), nullptr, nullptr);
    showInPane(view);
    auto* bar = view.verticalScrollBar();
    for (auto _ : state) {
        bar->setValue(bar->value() + 3 * bar->singleStep() > bar->maximum() ? 0 : bar->value() + 3 * bar->singleStep());
        benchmark::DoNotOptimize(paintOf(view));
    }
}
BENCHMARK(listScrollStep)->Unit(benchmark::kMillisecond);

// A month of 2,000 events: the cells' events read again after a change, and drawn.
void monthRefreshAndPaint(benchmark::State& state) {
    test::AgendaModelFixture f(prague, anchor);
    f.storage->set(QStringLiteral("month"), app::AgendaViewModel::modeKey);
    f.model();
    f.service->entries = sampleEvents(f.model().visibleRange(), 2'000);
    f.model().load(false);
    app::AgendaMonthView view(f.model(), nullptr);
    showInPane(view);
    const QStringList typed{QStringLiteral("r"), QString()};
    qsizetype next = 0;
    for (auto _ : state) {
        f.model().setSearchText(typed[next++ % typed.size()]);
        benchmark::DoNotOptimize(paintOf(view));
    }
}
BENCHMARK(monthRefreshAndPaint)->Unit(benchmark::kMillisecond);

// A year of 20,000 events: the day summaries made again for a new search, and drawn.
void yearRefreshAndPaint(benchmark::State& state) {
    test::AgendaModelFixture f(prague, anchor);
    f.storage->set(QStringLiteral("year"), app::AgendaViewModel::modeKey);
    f.service->entries = sampleEvents(core::YearLayout::yearRange(anchor, prague), 20'000);
    f.model().load(false);
    app::AgendaYearView view(f.model());
    showInPane(view);
    const QStringList typed{QStringLiteral("s"), QString()};
    qsizetype next = 0;
    for (auto _ : state) {
        f.model().setSearchText(typed[next++ % typed.size()]);
        benchmark::DoNotOptimize(paintOf(view));
    }
}
BENCHMARK(yearRefreshAndPaint)->Unit(benchmark::kMillisecond);

// A repaint of the year without a change: the summaries are kept.
void yearRepaint(benchmark::State& state) {
    test::AgendaModelFixture f(prague, anchor);
    f.storage->set(QStringLiteral("year"), app::AgendaViewModel::modeKey);
    f.service->entries = sampleEvents(core::YearLayout::yearRange(anchor, prague), 20'000);
    f.model().load(false);
    app::AgendaYearView view(f.model());
    showInPane(view);
    for (auto _ : state)
        benchmark::DoNotOptimize(paintOf(view));
}
BENCHMARK(yearRepaint)->Unit(benchmark::kMillisecond);

// A week of 2,000 events: the columns laid out again after a change, and drawn.
void weekRefreshAndPaint(benchmark::State& state) {
    test::AgendaModelFixture f(prague, anchor);
    f.storage->set(QStringLiteral("week"), app::AgendaViewModel::modeKey);
    f.service->entries = sampleEvents(weekOf(anchor), 2'000);
    f.model().load(false);
    app::AgendaTimeGridView view(f.model(), nullptr);
    showInPane(view);
    const QStringList typed{QStringLiteral("r"), QString()};
    qsizetype next = 0;
    for (auto _ : state) {
        f.model().setSearchText(typed[next++ % typed.size()]);
        benchmark::DoNotOptimize(paintOf(view));
    }
}
BENCHMARK(weekRefreshAndPaint)->Unit(benchmark::kMillisecond);

// One scroll step of that week, drawn.
void weekScrollStep(benchmark::State& state) {
    test::AgendaModelFixture f(prague, anchor);
    f.storage->set(QStringLiteral("week"), app::AgendaViewModel::modeKey);
    f.service->entries = sampleEvents(weekOf(anchor), 2'000);
    f.model().load(false);
    app::AgendaTimeGridView view(f.model(), nullptr);
    showInPane(view);
    auto* bar = view.body()->verticalScrollBar();
    for (auto _ : state) {
        bar->setValue(bar->value() + bar->singleStep() > bar->maximum() ? 0 : bar->value() + bar->singleStep());
        benchmark::DoNotOptimize(paintOf(*view.body()->viewport()));
    }
}
BENCHMARK(weekScrollStep)->Unit(benchmark::kMillisecond);

// One pointer move of a drag in that week: the preview computed and its area drawn.
void weekDragMove(benchmark::State& state) {
    test::AgendaModelFixture f(prague, anchor);
    f.storage->set(QStringLiteral("week"), app::AgendaViewModel::modeKey);
    f.service->entries = sampleEvents(weekOf(anchor), 2'000);
    f.model().load(false);
    app::AgendaTimeGridView view(f.model(), nullptr);
    showInPane(view);
    app::TimeGridBody& body = *view.body();
    QWidget* viewport = body.viewport();
    const auto& blocks = body.blocks();
    std::size_t index = 0;
    while (index < blocks.size() && !body.canDrag(index))
        ++index;
    if (index == blocks.size()) {
        state.SkipWithError("no movable block");
        return;
    }
    const auto movable = blocks.begin() + static_cast<std::ptrdiff_t>(index);
    body.verticalScrollBar()->setValue(static_cast<int>(movable->rect.top()) - 100);
    const QPointF from = movable->rect.center() - QPointF(0, body.verticalScrollBar()->value());
    QMouseEvent press(QEvent::MouseButtonPress, from, viewport->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    int step = 0;
    for (auto _ : state) {
        const QPointF to = from + QPointF(0, 10 + (step++ % 20));
        QMouseEvent move(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QApplication::processEvents();
    }
    body.cancelDrag();
}
BENCHMARK(weekDragMove)->Unit(benchmark::kMillisecond);

} // namespace
