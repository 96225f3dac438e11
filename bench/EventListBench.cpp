// The event list's rebuild: groups and row models for a busy day, and the offscreen widgets
// of a hundred rows, which must fit one frame.
#include "Tivani/EventList/EventListView.h"
#include "Tivani/EventList/EventListViewModel.h"
#include "Tivani/Preferences/LocalStorageProvider.h"
#include "tests/Tivani/Settings/TestSettingsViewModel.h"
#include "RoridoDizi/Events/DateProviding.h"
#include "platform/rx/BehaviorSubject.h"
#include "platform/rx/Empty.h"
#include "platform/rx/LastValue.h"
#include "platform/rx/Observer.h"
#include "platform/rx/TestScheduler.h"
#include "platform/userdefaults/InMemoryUserDefaults.h"

#include <QApplication>
#include <QLayout>

#include <benchmark/benchmark.h>

#include <memory>

using namespace orvo;
using namespace orvo::app;
namespace rx = orvo::platform::rx;

namespace {

// Monday 2 March 2026, 08:00 UTC.
const platform::Date kMorning = platform::Date::fromSecondsSince1970(1'772'438'400);
const platform::Date kToday = platform::Date::fromSecondsSince1970(1'772'409'600);

class FixedDates : public core::DateProviding {
public:
    platform::Calendar calendar() const override {
        return platform::Calendar(platform::Calendar::Identifier::gregorian,
                                  platform::Locale(QStringLiteral("en_US")),
                                  platform::TimeZone::utc());
    }
    platform::Date now() const override { return kMorning; }
};

core::EventModel event(int index, platform::Date start, double minutes) {
    core::EventModel model;
    model.id = QStringLiteral("event-%1").arg(index);
    model.title = QStringLiteral("Meeting %1").arg(index);
    model.location = QStringLiteral("Room %1").arg(index % 12);
    model.start = start;
    model.end = start.addingSeconds(minutes * 60);
    model.type = core::EventType::event(core::EventStatus::accepted);
    model.calendar.id = QStringLiteral("calendar-%1").arg(index % 5);
    model.calendar.colorValue = core::CalendarColor::srgb(0.1 * (index % 5), 0.4, 0.8, 1);
    model.isAllDay = index % 25 == 0;
    return model;
}

// `today` events every 7 minutes from 08:00, and `coming` spread over the next week.
std::vector<core::EventModel> busyDays(int today, int coming) {
    std::vector<core::EventModel> events;
    for (int i = 0; i < today; ++i)
        events.push_back(event(i, kMorning.addingSeconds(i * 7 * 60), 5));
    for (int i = 0; i < coming; ++i)
        events.push_back(
            event(today + i, kToday.addingSeconds(86400 * (1 + i % 7) + 600 * (i / 7)), 30));
    return events;
}

struct ListSetUp {
    std::shared_ptr<rx::TestScheduler> scheduler = std::make_shared<rx::TestScheduler>(kMorning);
    LocalStorageProvider preferences{std::make_shared<platform::InMemoryUserDefaults>()};
    orvo::test::TestSettingsViewModel settings{preferences};
    rx::BehaviorSubject<DateEvents> days{DateEvents{kToday, {}}};
    rx::BehaviorSubject<bool> modal{false};
    std::shared_ptr<EventListViewModel> list;

    ListSetUp() {
        preferences.showPastEvents.set(true);
        preferences.showAllDayEvents.set(true);
        EventDetailsServices services;
        services.actions.dateProvider = std::make_shared<FixedDates>();
        list = std::make_shared<EventListViewModel>(
            EventDetailsSource::calendar, days.asObservable(), modal,
            rx::Observer<ContextCallbackAction>::dummy(), services, settings, rx::empty<rx::Unit>(),
            EventListViewModel::Schedulers{scheduler, scheduler, scheduler});
    }
};

void BM_GroupsAndRowModelsOfABusyDay(benchmark::State& state) {
    ListSetUp setUp;
    const auto events = busyDays(100, 500);
    std::size_t rows = 0;
    for (auto _ : state) {
        // A new date makes a new snapshot, so every pass builds every group and row.
        setUp.days.onNext(DateEvents{kToday, events});
        rows = (setUp.list->items() | rx::lastValue())->size();
        setUp.days.onNext(DateEvents{kToday, {}});
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_GroupsAndRowModelsOfABusyDay)->Unit(benchmark::kMillisecond);

// One frame: the new rows polished and laid out, the old ones deleted.
void finishFrame(QWidget& view) {
    QCoreApplication::sendPostedEvents();
    view.layout()->activate();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Every event changed (a new title), so every row's texts are measured again.
void BM_WidgetRebuildOfAHundredRows(benchmark::State& state) {
    ListSetUp setUp;
    EventListView view(setUp.list, QMargins(4, 0, 4, 4),
                       rx::BehaviorSubject<double>(1.0).asObservable());
    view.resize(320, 800);
    view.show();
    const auto first = busyDays(100, 0);
    auto second = first;
    for (auto& model : second)
        model.title += QStringLiteral(" (moved)");
    // The widgets are made once before the timing (the first build is measured below).
    setUp.days.onNext(DateEvents{kToday, first});
    finishFrame(view);
    bool flip = false;
    for (auto _ : state) {
        setUp.days.onNext(DateEvents{kToday, flip ? first : second});
        flip = !flip;
        finishFrame(view);
    }
}
BENCHMARK(BM_WidgetRebuildOfAHundredRows)->Unit(benchmark::kMillisecond);

// One event more, then one less (a meeting added and removed elsewhere): the other rows keep
// their widgets and measured texts.
void BM_WidgetRebuildWithOneEventAdded(benchmark::State& state) {
    ListSetUp setUp;
    EventListView view(setUp.list, QMargins(4, 0, 4, 4),
                       rx::BehaviorSubject<double>(1.0).asObservable());
    view.resize(320, 800);
    view.show();
    const auto events = busyDays(100, 0);
    auto added = events;
    added.push_back(event(100, kMorning.addingSeconds(100 * 7 * 60), 5));
    setUp.days.onNext(DateEvents{kToday, events});
    finishFrame(view);
    bool flip = false;
    for (auto _ : state) {
        setUp.days.onNext(DateEvents{kToday, flip ? events : added});
        flip = !flip;
        finishFrame(view);
    }
}
BENCHMARK(BM_WidgetRebuildWithOneEventAdded)->Unit(benchmark::kMillisecond);

// A list view made afresh with a hundred rows, as when the list first shows.
void BM_FirstBuildOfAHundredRows(benchmark::State& state) {
    ListSetUp setUp;
    setUp.days.onNext(DateEvents{kToday, busyDays(100, 0)});
    for (auto _ : state) {
        EventListView view(setUp.list, QMargins(4, 0, 4, 4),
                           rx::BehaviorSubject<double>(1.0).asObservable());
        view.resize(320, 800);
        view.show();
        finishFrame(view);
    }
}
BENCHMARK(BM_FirstBuildOfAHundredRows)->Unit(benchmark::kMillisecond);

} // namespace
