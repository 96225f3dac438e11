/*
 * Builds event rows and the services they need over fakes, driven by virtual time. One test
 * scheduler serves as both timer and clock, so advancing it moves timers and the current time
 * together. The rows report into plain vectors that a test reads afterwards, and helpers give a
 * stream's latest value or record all of them. Rows and services point back into the fixture, so
 * it has to outlive them.
 */
#pragma once

#include "Tivani/EventDetails/EventDetailsViewModel.h"
#include "Tivani/EventList/EventViewModel.h"
#include "Tivani/Preferences/LocalStorageProvider.h"
#include "tests/Tivani/Settings/TestSettingsViewModel.h"
#include "platform/rx/BehaviorSubject.h"
#include "platform/rx/LastValue.h"
#include "platform/rx/TestScheduler.h"
#include "platform/userdefaults/InMemoryUserDefaults.h"
#include "tests/Tivani/EventDetails/EventMenuFixture.h"

#include <memory>
#include <vector>

namespace orvo::test {

// The clock of a virtual-time scheduler in a chosen calendar, so that timers and now() agree.
// It counts its readings: each is a wake-up of whatever reads it.
class SchedulerClock : public core::DateProviding {
public:
    SchedulerClock(std::shared_ptr<platform::rx::TestScheduler> scheduler,
                   platform::Calendar calendar)
        : scheduler_(std::move(scheduler)), calendar_(std::move(calendar)) {}
    platform::Calendar calendar() const override { return calendar_; }
    platform::Date now() const override {
        // Counts calls of now() only; asking for the calendar costs nothing.
        ++reads;
        return scheduler_->now();
    }

    // Mutable because now() is const. A test sets it to zero just before the span it wants to
    // measure.
    mutable int reads = 0;

private:
    std::shared_ptr<platform::rx::TestScheduler> scheduler_;
    platform::Calendar calendar_;
};

// Language and zone are fixed, so expected texts do not depend on the machine. The identifier must
// name a known zone, since the result is dereferenced directly.
inline platform::Calendar englishCalendar(const char* zone = "UTC") {
    return platform::Calendar(platform::Calendar::Identifier::gregorian,
                              platform::Locale(QStringLiteral("en_US")),
                              *platform::TimeZone::fromIdentifier(QString::fromLatin1(zone)));
}

// Rows and lists over fakes, on a virtual clock that starts at `now`, with the preferences in
// memory (past events hidden; overdue reminders, all-day events and their details and the
// recurrence mark shown).
struct EventListFixture {
    // Declared before the clock, which is built from it: members are initialized in this order.
    std::shared_ptr<platform::rx::TestScheduler> scheduler;
    std::shared_ptr<SchedulerClock> clock;
    FakeCalendarService calendarService;
    LinkWorkspace workspace;
    std::shared_ptr<RecordingAlert> alert = std::make_shared<RecordingAlert>();
    // Must come before the settings, which are built on it. Tests change preferences here and the
    // rows follow through the settings.
    app::LocalStorageProvider preferences{std::make_shared<platform::InMemoryUserDefaults>()};
    orvo::test::TestSettingsViewModel settings{preferences};
    // Filled by the rows made with row(), in the order they report.
    std::vector<bool> detailsShowing;
    // Whether the rows' list is on screen.
    platform::rx::BehaviorSubject<bool> isShown{true};
    std::vector<app::ContextCallbackAction> reported;

    explicit EventListFixture(platform::Date now, platform::Calendar calendar = englishCalendar())
        : scheduler(std::make_shared<platform::rx::TestScheduler>(now)),
          clock(std::make_shared<SchedulerClock>(scheduler, std::move(calendar))) {
        // Each preference the tests depend on is set outright, so the program's defaults may
        // change without touching them.
        preferences.showPastEvents.set(false);
        preferences.showOverdueReminders.set(true);
        preferences.showAllDayEvents.set(true);
        preferences.showAllDayDetails.set(true);
        preferences.showRecurrenceIndicator.set(true);
    }

    // Gives a fresh bundle on each call, so a test may replace single entries in its own copy. The
    // fakes behind it are shared, and the calendar service and workspace are passed as bare
    // pointers into this fixture.
    app::EventDetailsServices services() {
        app::EventDetailsServices result;
        result.actions.dateProvider = clock;
        result.actions.calendarService = &calendarService;
        result.actions.workspace = &workspace;
        result.actions.alert = alert;
        return result;
    }

    // Both observers capture `this`, so the fixture must stay where it is for as long as a row can
    // report.
    std::shared_ptr<app::EventViewModel>
    row(const core::EventModel& event, bool isTodaySelected = true,
        app::EventDetailsSource source = app::EventDetailsSource::calendar) {
        return app::EventViewModel::make(
            source, event, services(), settings,
            platform::rx::Observer<bool>::make([this](bool v) { detailsShowing.push_back(v); }),
            platform::rx::Observer<app::ContextCallbackAction>::make(
                [this](const app::ContextCallbackAction& a) { reported.push_back(a); }),
            isTodaySelected, scheduler, isShown.asObservable());
    }

    // Runs the timers that fall due within the span, without real waiting. Going through a
    // floating-point duration allows fractions such as 0.01 seconds.
    void advance(double seconds) {
        scheduler->advanceBy(std::chrono::duration_cast<platform::rx::Duration>(
            std::chrono::duration<double>(seconds)));
    }
};

// Callers mostly dereference the result at once, which relies on a stream that already has a value
// to give.
template <typename T> std::optional<T> latest(const platform::rx::Observable<T>& stream) {
    return stream | platform::rx::lastValue();
}

// Follows a stream for the life of the recorder, keeping every value.
template <typename T> struct Recorder {
    // Shared with the subscriber's closure, so the vector stays put and valid if the recorder is
    // moved. It must be declared before the subscription, which copies the pointer and may deliver
    // values at once.
    std::shared_ptr<std::vector<T>> values = std::make_shared<std::vector<T>>();
    platform::rx::Disposable subscription;
    explicit Recorder(const platform::rx::Observable<T>& stream)
        : subscription(stream.subscribe([values = values](const T& v) { values->push_back(v); })) {}
    // Needs at least one recorded value, so it suits streams that emit on subscription or have
    // emitted since.
    T last() const { return values->back(); }
};

// A timed event in the calendar "Work", blue.
inline core::EventModel timedEvent(const QString& title, platform::Date start, platform::Date end,
                                   core::EventStatus status = core::EventStatus::accepted) {
    core::EventModel event;
    // Events with equal titles get equal ids; a test that needs distinct ids must set them.
    event.id = title;
    event.title = title;
    event.start = start;
    event.end = end;
    event.type = core::EventType::event(status);
    // The same calendar and colour for every event made here; tests of grouping or colours
    // overwrite them afterwards.
    event.calendar.id = QStringLiteral("work");
    event.calendar.colorValue = core::CalendarColor::srgb(0.2, 0.4, 1.0, 1.0);
    return event;
}

} // namespace orvo::test
