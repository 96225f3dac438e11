// One second of both countdown items with 500 events and 500 reminders in range must take well
// under a millisecond: each tick only chooses among lists filtered when the data changed.
#include "Tivani/NextEvent/NextEventChoice.h"
#include "Tivani/NextEvent/NextEventViewModel.h"
#include "Tivani/Preferences/LocalStorageProvider.h"
#include "Tivani/Preferences/PreferenceDefaults.h"
#include "tests/Tivani/Settings/TestSettingsViewModel.h"

#include "platform/rx/PublishSubject.h"
#include "platform/rx/TestScheduler.h"
#include "platform/userdefaults/InMemoryUserDefaults.h"
#include "tests/Tivani/NextEvent/NextEventFixtures.h"
#include "tests/fakes/FakeCalendarService.h"
#include "tests/fakes/FakeWorkspace.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

namespace rx = orvo::platform::rx;
using namespace orvo::app;
using orvo::core::EventModel;

// Counts each kind, so items() returns 1,000 models: 500 meetings and 500 reminders.
constexpr int itemCount = 500;

orvo::platform::Calendar utcCalendar() {
    return orvo::platform::Calendar(orvo::platform::Calendar::Identifier::gregorian,
                                    orvo::platform::Locale(QStringLiteral("en_US")),
                                    orvo::platform::TimeZone::utc());
}

// Starts from one to seven hours ahead, a few starting together.
std::vector<EventModel> items() {
    std::vector<EventModel> result;
    for (int index = 0; index < itemCount; ++index) {
        // Index 0 starts at 60 and index 499 at 60 + 499 * 0.72 = 419.28, in minutes, so the whole
        // pool lies inside the range of 8 that both benchmarks pass.
        const double start = 60 + index * 0.72;
        // The e and r prefixes keep the ids of a meeting and a reminder with the same index apart,
        // and the padding gives them all four digits, as in e0007 and r0007.
        result.push_back(orvo::test::meeting(
            QStringLiteral("e%1").arg(index, 4, 10, QLatin1Char('0')), start, start + 30));
        result.push_back(
            orvo::test::reminder(QStringLiteral("r%1").arg(index, 4, 10, QLatin1Char('0')), start));
    }
    return result;
}

// Reads the time from the scheduler that also drives the models, so advancing it moves their clock
// and their timers together. Nothing emits on updates_, so the calendar stays the UTC one
// throughout.
class ClockDateProvider final : public ObservableDateProviding {
public:
    explicit ClockDateProvider(std::shared_ptr<rx::TestScheduler> scheduler)
        : scheduler_(std::move(scheduler)) {}
    orvo::platform::Calendar calendar() const override { return calendar_; }
    orvo::platform::Date now() const override { return scheduler_->now(); }
    rx::Observable<orvo::platform::Calendar> calendarUpdated() const override {
        return updates_.asObservable();
    }

private:
    orvo::platform::Calendar calendar_ = utcCalendar();
    std::shared_ptr<rx::TestScheduler> scheduler_;
    rx::PublishSubject<orvo::platform::Calendar> updates_;
};

void BM_ChooseAmong500(benchmark::State& state) {
    const auto all = items();
    // Filtered once, outside the timed loop, as the view model does when its data changes; the
    // loop then measures the choice alone.
    const auto eligible = NextEventChoice::eligible(NextEventType::event, all, {}, false);
    // Stands in for grouping by taking the first event, which needs a list that is not empty.
    const auto group = [](const std::vector<EventModel>& events) { return events.front(); };
    for (auto _ : state) {
        auto next = NextEventChoice::choose(eligible, {}, 8, orvo::test::noon, group);
        benchmark::DoNotOptimize(next);
    }
}
BENCHMARK(BM_ChooseAmong500)->Unit(benchmark::kMicrosecond);

// Both models as the tray runs them: each second chooses, formats the countdown and works out
// the background and the chime, with the view's outputs subscribed.
void BM_OneTickOfBothModels(benchmark::State& state) {
    auto scheduler = std::make_shared<rx::TestScheduler>(orvo::test::noon);
    LocalStorageProvider preferences(std::make_shared<orvo::platform::InMemoryUserDefaults>());
    registerDefaultPrefs(preferences, utcCalendar(), {QStringLiteral("en")});
    preferences.showEventStatusItem.set(true);
    preferences.eventStatusItemCheckRange.set(8);
    preferences.eventStatusItemFlashing.set(true);
    preferences.eventStatusItemSound.set(true);
    orvo::test::TestSettingsViewModel settings(preferences);
    orvo::test::FakeCalendarService calendarService;
    // Filled before either model is made, so neither is ever built over an empty service.
    calendarService.entries = items();
    orvo::test::FakeWorkspace workspace;
    orvo::test::FakeScreen screen;
    orvo::test::FakeSoundPlayer sounds;
    auto dates = std::make_shared<ClockDateProvider>(scheduler);
    rx::BehaviorSubject<QStringList> calendars{{QStringLiteral("work"), QStringLiteral("tasks")}};
    rx::BehaviorSubject<bool> detailsShown{false};
    // Captures by reference: both models share the same preferences, clock and fakes, and one
    // advance of the scheduler drives the two. Those locals are declared before the models and
    // therefore outlive them.
    const auto make = [&](NextEventType type) {
        return std::make_unique<NextEventViewModel>(
            type, NextEventViewModel::Services{preferences, sounds, settings,
                                               calendars.asObservable(), dates, calendarService,
                                               workspace, screen, detailsShown, scheduler});
    };
    auto events = make(NextEventType::event);
    auto reminders = make(NextEventType::reminder);
    // Declared after the models, so it is destroyed first and ends the subscriptions while the
    // models still exist.
    rx::DisposeBag watching;
    // The handlers are empty because only the work upstream of them is of interest; a stream that
    // nobody subscribes to would leave its part of the tick out of the measurement.
    for (auto* model : {events.get(), reminders.get()}) {
        watching.insert(model->time().subscribe([](const QString&) {}));
        watching.insert(
            model->backgroundColor().subscribe([](const orvo::core::CalendarColor&) {}));
        watching.insert(model->hasEvent().subscribe([](bool) {}));
        watching.insert(model->title().subscribe([](const QString&) {}));
    }
    // 3,000 iterations of one second each move the clock 50 minutes, which stops short of the
    // first item at 60 minutes.
    for (auto _ : state)
        scheduler->advanceBy(std::chrono::seconds(1));
}
// An hour of ticks at most, so that the pool stays at 500 items each.
BENCHMARK(BM_OneTickOfBothModels)->Unit(benchmark::kMicrosecond)->Iterations(3000);

} // namespace
