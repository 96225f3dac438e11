/*
 * Supplies in-memory dates, settings and launch services for the main view tests. State sits in
 * members and subjects that a test sets or reads directly, while the interface methods expose it
 * as values and streams. Moving the date takes two steps, since the setters change what a query
 * returns and announce alone tells subscribers.
 */
#pragma once

#include "Tivani/Dates/ObservableDateProviding.h"
#include "Tivani/Services/LaunchServiceProviding.h"
#include "Tivani/Settings/MainViewSettings.h"

#include "platform/rx/BehaviorSubject.h"
#include "platform/rx/PublishSubject.h"
#include "tests/fakes/FakeLaunchService.h"

#include <vector>

namespace orvo::test {

// A calendar and a clock that stand still until a test moves them, and announce a new
// calendar when told to (midnight, a new zone or locale).
class FakeObservableDateProvider final : public app::ObservableDateProviding {
public:
    FakeObservableDateProvider(platform::Calendar calendar, platform::Date now)
        : calendar_(std::move(calendar)), now_(now) {}

    platform::Calendar calendar() const override { return calendar_; }
    platform::Date now() const override { return now_; }
    // A publish subject replays nothing, so a new subscriber must read calendar() for the current
    // value and hears only later announcements.
    platform::rx::Observable<platform::Calendar> calendarUpdated() const override {
        return updated_.asObservable();
    }

    // Changes the calendar silently, which lets a test check what happens when the zone differs
    // before anyone was told.
    void setCalendar(platform::Calendar calendar) { calendar_ = std::move(calendar); }
    void setNow(platform::Date now) { now_ = now; }
    // Sends the stored calendar, so setCalendar and setNow have to come first.
    void announce() { updated_.onNext(calendar_); }

private:
    platform::Calendar calendar_;
    platform::Date now_;
    platform::rx::PublishSubject<platform::Calendar> updated_;
};

// Settings held in subjects; the toggles are recorded and, but for the settings window
// (which reports itself shown only once it is), stored.
class FakeMainViewSettings final : public app::MainViewSettings {
public:
    platform::rx::BehaviorSubject<app::CalendarViewMode> mode{app::CalendarViewMode::month};
    platform::rx::BehaviorSubject<bool> presented{false};
    platform::rx::BehaviorSubject<bool> preserve{false};
    platform::rx::BehaviorSubject<bool> weekNumbers{false};
    // Starts on, unlike the other switches, so the first toggle of declined events is expected to
    // ask for false.
    platform::rx::BehaviorSubject<bool> declined{true};
    std::vector<bool> presentedToggles;
    std::vector<bool> weekNumberToggles;
    std::vector<bool> declinedToggles;

    platform::rx::Observable<app::CalendarViewMode> calendarAppViewMode() const override {
        return mode.asObservable();
    }
    platform::rx::Observable<bool> isPresented() const override {
        return presented.asObservable();
    }
    platform::rx::Observable<bool> preserveSelectedDate() const override {
        return preserve.asObservable();
    }
    platform::rx::Observable<bool> showWeekNumbers() const override {
        return weekNumbers.asObservable();
    }
    platform::rx::Observable<bool> showDeclinedEvents() const override {
        return declined.asObservable();
    }
    // Feeding the value back matters for repeated toggles: the next one is worked out from the
    // current setting, so without it two presses would both ask for the same value.
    void toggleWeekNumbers(bool value) override {
        weekNumberToggles.push_back(value);
        weekNumbers.onNext(value);
    }
    void toggleDeclinedEvents(bool value) override {
        declinedToggles.push_back(value);
        declined.onNext(value);
    }
    // The subject stays as it was; a test pushes to presented itself to report the window as
    // shown.
    void toggleIsPresented(bool value) override { presentedToggles.push_back(value); }
};

// Counts the requests to quit.
class CountingLaunchServices final : public app::LaunchServiceProviding {
public:
    int terminations = 0;
    app::LaunchService& loginItem() const override { return service_; }
    app::LaunchService& launchAgent() const override { return service_; }
    void terminate() override { ++terminations; }

private:
    // Both accessors return this one object, so a change made through one shows through the other.
    // It is mutable because they are const yet hand out a non-const reference.
    mutable FakeLaunchService service_;
};

} // namespace orvo::test
