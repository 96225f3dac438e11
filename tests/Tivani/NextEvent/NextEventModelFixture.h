/*
 * Sets up everything a next-event model needs so that tests can drive it by moving a clock and
 * changing inputs. Preferences, calendar data, screen and time all belong to the fixture, and
 * models made by makeModel() share them. A test usually fills the calendar service, makes a model,
 * subscribes to a stream and then advances the scheduler.
 */
#pragma once

#include "Tivani/NextEvent/NextEventViewModel.h"
#include "Tivani/Preferences/LocalStorageProvider.h"
#include "Tivani/Preferences/PreferenceDefaults.h"
#include "tests/Tivani/Settings/TestSettingsViewModel.h"

#include "platform/rx/TestScheduler.h"
#include "platform/userdefaults/InMemoryUserDefaults.h"
#include "tests/Tivani/NextEvent/NextEventFixtures.h"
#include "tests/Tivani/StatusItems/StatusItemTestSupport.h"
#include "tests/fakes/FakeCalendarService.h"
#include "tests/fakes/FakeWorkspace.h"

#include <gtest/gtest.h>

namespace orvo::test {

// A next-event model over in-memory preferences, a scripted calendar service, a fake screen
// and sound player, and a virtual clock starting at noon.
struct NextEventModelFixture : ::testing::Test {
    // Members are built in the order they are declared, and later ones use earlier ones: dates
    // needs the scheduler, preferences needs defaults, settings needs preferences. Keep that order
    // when moving them.
    std::shared_ptr<platform::rx::TestScheduler> scheduler =
        std::make_shared<platform::rx::TestScheduler>(noon);
    // Kept apart from preferences so a test can write a raw key behind them, as the item position
    // test does.
    std::shared_ptr<platform::InMemoryUserDefaults> defaults =
        std::make_shared<platform::InMemoryUserDefaults>();
    app::LocalStorageProvider preferences{defaults};
    orvo::test::TestSettingsViewModel settings{preferences};
    FakeCalendarService calendarService;
    FakeWorkspace workspace;
    FakeScreen screen;
    FakeSoundPlayer sounds;
    std::shared_ptr<SchedulerDateProvider> dates =
        std::make_shared<SchedulerDateProvider>(usCalendar(), scheduler);
    // The two calendar ids that meeting() and reminder() put on their events; an event from
    // another calendar would need its id added here.
    platform::rx::BehaviorSubject<QStringList> calendars{
        QStringList{QStringLiteral("work"), QStringLiteral("tasks")}};
    platform::rx::BehaviorSubject<bool> detailsShown{false};

    void SetUp() override {
        app::registerDefaultPrefs(preferences, usCalendar(), {QStringLiteral("en")});
        // Turned on after the defaults are registered. With it off the model runs no query, so
        // nearly every test would see nothing.
        preferences.showEventStatusItem.set(true);
    }

    std::unique_ptr<app::NextEventViewModel>
    makeModel(app::NextEventType type = app::NextEventType::event) {
        // The services are given by position, so their order must match the struct. Each call
        // makes a separate model over the same fakes.
        return std::make_unique<app::NextEventViewModel>(
            type, app::NextEventViewModel::Services{
                      preferences, sounds, settings, calendars.asObservable(), dates,
                      calendarService, workspace, screen, detailsShown, scheduler});
    }

    template <typename T>
    std::vector<T> record(const platform::rx::Observable<T>& stream, auto&& act) {
        std::vector<T> seen;
        // Subscribes before acting, so a value sent on subscription comes first in the result. The
        // callback refers to the local vector, so the subscription is ended before that vector is
        // returned.
        auto subscription = stream.subscribe([&](const T& value) { seen.push_back(value); });
        act();
        subscription.dispose();
        return seen;
    }

    void advanceToMinutes(double minutes) {
        // The target is a point on the clock counted from noon, not a step: going from 30.5 to
        // 31.5 moves one minute. The fraction is converted from seconds to the scheduler's own
        // unit.
        scheduler->advanceTo(std::chrono::duration_cast<platform::rx::Duration>(
            std::chrono::duration<double>(minutesFromNoon(minutes).secondsSince(noon))));
    }
};

} // namespace orvo::test
