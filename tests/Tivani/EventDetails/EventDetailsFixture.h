/*
 * Builds an event details view model over fakes, with virtual time in place of the real clock. One
 * TestScheduler serves both as the model's timer source and as its current date, so advancing it
 * moves the two together. The fakes keep a record of what they were asked and give back preset
 * answers. A test sets those answers and the preferences first, then calls make(), then inspects
 * the records.
 */
#pragma once

#include "Tivani/ClipboardProvider.h"
#include "Tivani/EventDetails/EventDetailsViewModel.h"
#include "Tivani/Preferences/LocalStorageProvider.h"
#include "Tivani/Services/GeocodeServiceProviding.h"
#include "Tivani/Services/WeatherServiceProviding.h"
#include "tests/Tivani/Settings/FakeBrowserRegistry.h"
#include "tests/Tivani/Settings/TestSettingsViewModel.h"
#include "platform/rx/TestScheduler.h"
#include "platform/userdefaults/InMemoryUserDefaults.h"
#include "tests/Tivani/EventDetails/EventMenuFixture.h"
#include "tests/fakes/FakeGate.h"

namespace orvo::test {

// The clock of a virtual-time scheduler, so that timers and now() agree.
class SchedulerDates : public core::DateProviding {
public:
    explicit SchedulerDates(std::shared_ptr<platform::rx::TestScheduler> scheduler)
        : scheduler_(std::move(scheduler)) {}
    // Calendar, locale and zone are fixed, so results based on them do not depend on the machine's
    // settings.
    platform::Calendar calendar() const override {
        return platform::Calendar(platform::Calendar::Identifier::gregorian,
                                  platform::Locale(QStringLiteral("en_US")),
                                  platform::TimeZone::utc());
    }
    platform::Date now() const override { return scheduler_->now(); }

private:
    std::shared_ptr<platform::rx::TestScheduler> scheduler_;
};

class RecordingClipboard : public app::ClipboardProviding {
public:
    std::vector<QString> texts;
    void setText(const QString& text) override { texts.push_back(text); }
};

class FixedGeocoder : public app::GeocodeServiceProviding {
public:
    std::optional<core::Coordinates> answer;
    std::vector<QString> asked;
    // When set, answers wait until the test opens it.
    std::shared_ptr<FakeGate> gate;
    // The request is recorded before the wait, so a test can see it while the gate is still shut.
    // The answer is read after the wait, so a value set in the meantime is the one returned.
    QCoro::Task<std::optional<core::Coordinates>> geocodeLocation(QString location) override {
        asked.push_back(location);
        if (gate)
            co_await FakeGate::pass(gate);
        co_return answer;
    }
};

class FixedWeather : public app::WeatherServiceProviding {
public:
    std::optional<app::Weather> answer;
    std::vector<platform::Date> askedStarts;
    // Only the start is recorded; the place and the end do not affect the answer.
    QCoro::Task<std::optional<app::Weather>> weather(core::Coordinates, platform::Date start,
                                                     platform::Date) override {
        askedStarts.push_back(start);
        co_return answer;
    }
};

// The details of an event made over fakes, the clock at `nowOffset` seconds from the menu
// fixture's 10:00 start.
struct EventDetailsFixture : EventMenuFixture {
    // Must stay declared before schedulerDates: members are initialised in declaration order, and
    // the dates are built from this pointer.
    std::shared_ptr<platform::rx::TestScheduler> scheduler;
    std::shared_ptr<SchedulerDates> schedulerDates;
    app::LocalStorageProvider preferences{std::make_shared<platform::InMemoryUserDefaults>()};
    // Takes preferences while being constructed, so it has to come after it.
    orvo::test::TestSettingsViewModel settings{preferences};
    RecordingClipboard clipboard;
    FixedGeocoder geocoder;
    FixedWeather weatherService;
    FakeBrowserRegistry browsers;

    // The default of 1800 seconds puts the clock at 10:30, in the middle of an event that runs
    // from 10:00 to 11:00.
    explicit EventDetailsFixture(double nowOffset = 1800)
        : scheduler(std::make_shared<platform::rx::TestScheduler>(
              platform::Date::fromSecondsSince1970(start + nowOffset))),
          schedulerDates(std::make_shared<SchedulerDates>(scheduler)) {}

    // Both lists are filled by the observers set up in make(), in order of arrival, and are shared
    // by all models made from one fixture.
    std::vector<app::ContextCallbackAction> reported;
    std::vector<bool> showing;

    // The model gets plain pointers to the fixture's members and observers that capture this, so
    // the fixture must outlive it. The date provider and preferences from services() are replaced,
    // so that the menu actions see the same clock and settings as the details.
    std::shared_ptr<app::EventDetailsViewModel>
    make(const core::EventModel& event,
         app::EventDetailsSource source = app::EventDetailsSource::calendar) {
        app::EventDetailsServices details;
        details.actions = services();
        details.actions.dateProvider = schedulerDates;
        details.actions.preferences = &preferences;
        details.geocoder = &geocoder;
        details.weatherService = &weatherService;
        details.clipboard = &clipboard;
        details.browsers = &browsers;
        return app::EventDetailsViewModel::make(
            source, event, details, settings, &preferences,
            platform::rx::Observer<bool>::make([this](bool value) { showing.push_back(value); }),
            platform::rx::Observer<app::ContextCallbackAction>::make(
                [this](const app::ContextCallbackAction& action) { reported.push_back(action); }),
            scheduler);
    }
};

} // namespace orvo::test
