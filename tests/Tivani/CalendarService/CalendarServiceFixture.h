#pragma once

#include "Tivani/CalendarService/AgendaStoreCalendarService.h"
#include "Tivani/Preferences/LocalStorageProvider.h"

#include "RoridoDizi/Store/AgendaStore.h"
#include "platform/rx/ImmediateScheduler.h"
#include "platform/rx/Interval.h"
#include "platform/rx/Map.h"
#include "platform/rx/TestScheduler.h"
#include "platform/userdefaults/InMemoryUserDefaults.h"
#include "tests/RoridoDizi/CoreTestSupport.h"
#include "tests/RoridoDizi/Store/StoreTestSupport.h"
#include "tests/fakes/FakeAccessAlert.h"
#include "tests/fakes/FakeLocalCalendarBackend.h"
#include "tests/fakes/FakeMicrosoftAccountSource.h"

#include <QCoreApplication>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

namespace orvo::test {

// Everything a stream delivered to one subscription.
template <typename T> class Recording {
public:
    explicit Recording(const platform::rx::Observable<T>& stream)
        : state_(std::make_shared<State>()) {
        subscription_ = stream.subscribe(
            [state = state_](const T& value) { state->values.push_back(value); },
            [state = state_](std::exception_ptr error) { state->error = std::move(error); },
            [state = state_] { state->completed = true; });
    }

    const std::vector<T>& values() const { return state_->values; }
    std::exception_ptr error() const { return state_->error; }
    bool completed() const { return state_->completed; }
    // Nothing at all arrived.
    bool isEmpty() const { return values().empty() && !error() && !completed(); }
    void dispose() { subscription_.dispose(); }

private:
    struct State {
        std::vector<T> values;
        std::exception_ptr error;
        bool completed = false;
    };
    std::shared_ptr<State> state_;
    platform::rx::Disposable subscription_;
};

template <typename Stream> auto record(const Stream& stream) {
    using Element = typename std::remove_cvref_t<decltype(stream.asObservable())>::Element;
    return Recording<Element>(stream.asObservable());
}

// The message of an UnexpectedError or a CalendarSourceError inside `error`, else none.
inline std::optional<QString> messageOf(const std::exception_ptr& error) {
    if (const auto failure = caught<Error>(error))
        return failure->message();
    return std::nullopt;
}

// Runs what was queued to the main thread's event loop, and what that queued in turn.
inline void runQueuedMainThreadWork() {
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
}

// The live calendar service over the real agenda store and fake sources. Streams deliver at
// once (the main thread is the test's own), and the clock runs on virtual time, one tick a
// minute.
class CalendarServiceFixture {
public:
    struct Options {
        bool local = true;
        bool microsoft = true;
        // Deliver through the real main-thread scheduler instead of at once.
        bool mainThreadDelivery = false;
    };

    CalendarServiceFixture() : CalendarServiceFixture(Options{}) {}
    explicit CalendarServiceFixture(Options options) {
        store = std::make_shared<core::AgendaStore>(
            std::vector<std::shared_ptr<core::CalendarSource>>{localSource, microsoftSource});
        make(options);
    }

    void make(Options options) {
        app::AgendaStoreCalendarService::Collaborators collaborators;
        collaborators.store = store;
        if (options.local)
            collaborators.local = local;
        if (options.microsoft)
            collaborators.microsoft = microsoft;
        collaborators.localStorage = &storage;
        collaborators.accessAlert = alert;
        collaborators.clock = platform::rx::interval(std::chrono::seconds(60), scheduler) |
                              platform::rx::mapTo(platform::rx::Unit{});
        if (!options.mainThreadDelivery)
            collaborators.mainThread = platform::rx::ImmediateScheduler::instance();
        collaborators.timeScheduler = scheduler;
        service = app::AgendaStoreCalendarService::make(std::move(collaborators));
    }

    void signIn(QString email = QStringLiteral("ana@contoso.example")) {
        microsoft->signedIn = core::MicrosoftAccount{QStringLiteral("Ana"), email, std::nullopt};
    }

    // A store write that announces a change and brings the snapshot up to date.
    void announceStoreChange() { localSource->notifyChange(); }

    std::shared_ptr<FakeLocalSource> localSource = std::make_shared<FakeLocalSource>();
    std::shared_ptr<FakeMicrosoftSource> microsoftSource = std::make_shared<FakeMicrosoftSource>();
    std::shared_ptr<core::AgendaStore> store;
    std::shared_ptr<FakeLocalCalendarBackend> local = std::make_shared<FakeLocalCalendarBackend>();
    std::shared_ptr<FakeMicrosoftAccountSource> microsoft =
        std::make_shared<FakeMicrosoftAccountSource>();
    std::shared_ptr<FakeAccessAlert> alert = std::make_shared<FakeAccessAlert>();
    app::LocalStorageProvider storage{std::make_shared<platform::InMemoryUserDefaults>()};
    std::shared_ptr<platform::rx::TestScheduler> scheduler =
        std::make_shared<platform::rx::TestScheduler>();
    std::shared_ptr<app::AgendaStoreCalendarService> service;
};

} // namespace orvo::test
