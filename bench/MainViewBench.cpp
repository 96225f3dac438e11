// Opening the main popover must show its content within one frame (16 ms): the content is
// built once, when the controller is made, and a click only moves it into a new panel. This
// measures from the tray click to the content's first paint, offscreen, with the month grid and
// the day's list over a month of 2,000 events.
#include "Tivani/Main/MainViewAreas.h"
#include "Tivani/Main/MainViewController.h"

#include "Tivani/Popover/Popover.h"
#include "Tivani/Preferences/LocalStorageProvider.h"
#include "Tivani/Preferences/PreferenceDefaults.h"
#include "tests/Tivani/Settings/TestSettingsViewModel.h"
#include "platform/rx/Just.h"

#include "platform/rx/BehaviorSubject.h"
#include "platform/rx/ImmediateScheduler.h"
#include "platform/rx/PublishSubject.h"
#include "platform/rx/TestScheduler.h"
#include "platform/statusitems/StatusItem.h"
#include "platform/userdefaults/InMemoryUserDefaults.h"
#include "tests/fakes/FakeCalendarService.h"
#include "tests/Tivani/Main/MainViewFakes.h"
#include "tests/platform/foundation/CalendarTestSupport.h"

#include <QApplication>
#include <QEvent>

#include <benchmark/benchmark.h>

namespace {

using namespace orvo::app;
namespace rx = orvo::platform::rx;

// Stands in for the tray item: image and tooltip changes are dropped and only the visibility flag
// is kept, so no drawing of an icon enters the timing.
class QuietItem final : public orvo::platform::StatusItem {
public:
    void setImage(const QImage&) override {}
    void setToolTip(const QString&) override {}
    void setVisible(bool value) override { visible_ = value; }
    bool isVisible() const override { return visible_; }

private:
    bool visible_ = false;
};

// Notes the first paint of the content after each opening.
class PaintWatch final : public QObject {
public:
    // Set by the filter and never cleared here; the measuring loop resets it before each click.
    bool painted = false;

protected:
    // The filter sees an event before the content does, and returning false passes it on. The
    // paint is therefore still carried out, and the waiting loop sees the flag only after
    // processEvents returns.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

// 2,000 events of 45 minutes spread over January 2026, about 65 a day.
std::shared_ptr<orvo::test::FakeCalendarService>
busyMonth(const orvo::platform::Calendar& calendar) {
    auto service = std::make_shared<orvo::test::FakeCalendarService>();
    orvo::core::CalendarModel work;
    work.id = QStringLiteral("work");
    work.title = QStringLiteral("Work");
    service->calendarList = {work};
    for (int index = 0; index < 2000; ++index) {
        orvo::core::EventModel event;
        event.id = QStringLiteral("event-%1").arg(index);
        event.title = QStringLiteral("Meeting %1").arg(index);
        // Day, hour and minute cycle separately: index 40 gives day 1 + 9 = 10, hour 7 + 4 = 11
        // and minute 280 % 60 = 40, so 10 January at 11:40. Starts stay between 7:00 and 18:59, so
        // no event crosses midnight.
        event.start = orvo::test::wallTime(calendar, 2026, 1, 1 + index % 31, 7 + index % 12,
                                           (index * 7) % 60);
        event.end = event.start.addingSeconds(45 * 60);
        event.calendar = work;
        event.type = orvo::core::EventType::event(orvo::core::EventStatus::accepted);
        service->entries.push_back(event);
    }
    return service;
}

void BM_MainPopoverClickToFirstPaint(benchmark::State& state) {
    const auto calendar = orvo::test::gregorian("Europe/Lisbon");
    // The fixed date lies inside the month that busyMonth fills.
    auto dates = std::make_shared<orvo::test::FakeObservableDateProvider>(
        calendar, orvo::test::wallTime(calendar, 2026, 1, 14, 10));
    LocalStorageProvider preferences(std::make_shared<orvo::platform::InMemoryUserDefaults>());
    registerDefaultPrefs(preferences, calendar, {QStringLiteral("en")});
    orvo::test::TestSettingsViewModel preferenceSettings(preferences);
    rx::BehaviorSubject<double> scaling(1.0);
    orvo::test::FakeMainViewSettings settings;
    orvo::test::CountingLaunchServices launchServices;
    rx::BehaviorSubject<bool> active(true);
    rx::PublishSubject<rx::Unit> wake;
    // One virtual clock serves all four scheduler fields. It moves only through advanceBy, so work
    // waiting on it cannot fall due inside the measured loop.
    auto scheduler = std::make_shared<rx::TestScheduler>();
    MainViewController::Services services;
    // The services hold plain pointers to locals, which must be declared before the controller so
    // that they outlive it.
    services.dateProvider = dates.get();
    services.settings = &settings;
    services.launchServices = &launchServices;
    services.isAppActive = active.asObservable();
    services.didWake = wake.asObservable();
    services.screenFrame = [] { return QRect(0, 30, 1920, 1050); };
    services.makeStatusItem = [](const QString&) { return std::make_unique<QuietItem>(); };
    services.mainScheduler = scheduler;
    services.timeScheduler = scheduler;
    MainViewAreas areas;
    areas.calendarService = busyMonth(calendar);
    areas.dateProvider = dates;
    areas.calendarSettings = &preferenceSettings;
    areas.listSettings = &preferenceSettings;
    areas.preferences = &preferences;
    areas.detailsServices.actions.dateProvider = dates;
    // A plain pointer again; areas.calendarService, also copied into the hook below, keeps the
    // service alive.
    areas.detailsServices.actions.calendarService = areas.calendarService.get();
    areas.textScaling = scaling.asObservable();
    // Must match the id given to the calendar in busyMonth.
    areas.enabledCalendars = rx::just(QStringList{QStringLiteral("work")});
    areas.mainScheduler = scheduler;
    areas.wallScheduler = scheduler;
    MainViewController::Hooks hooks;
    hooks.makeAreas = [areas](const MainViewController::AreaInputs& inputs) {
        return areas.make(inputs);
    };
    MainViewController controller(std::move(services), std::move(hooks));
    // The month's events are read and laid out once, before the first click.
    for (int round = 0; round < 5; ++round) {
        // Five rounds move the virtual clock 500 ms in all. Qt events are handled after each step,
        // so work they schedule can run in the next.
        scheduler->advanceBy(std::chrono::milliseconds(100));
        QApplication::processEvents();
    }
    PaintWatch watch;
    controller.view()->installEventFilter(&watch);

    for (auto _ : state) {
        // Without this reset, the previous round's paint would end the wait at once.
        watch.painted = false;
        // The same call opens and closes, so each round must start with the popover closed. The
        // point is one pixel above the screen frame, which starts at y = 30.
        controller.toggleMainPopover(QPoint(960, 29));
        while (!watch.painted)
            QApplication::processEvents();
        // Closing is kept out of the figure.
        state.PauseTiming();
        controller.toggleMainPopover(QPoint(960, 29));
        QApplication::processEvents();
        // A second pass handles what the first may have posted, so it does not spill into the next
        // timed opening.
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
// Needs a QApplication to exist before it runs, as the loop handles widget events.
BENCHMARK(BM_MainPopoverClickToFirstPaint)->Unit(benchmark::kMillisecond);

} // namespace
