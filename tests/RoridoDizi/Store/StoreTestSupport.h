/*
 * Builds the small values and the ready-wired store that store tests start from. The free
 * functions fill in only the basic fields of a model, or reduce a result to ids or a typed
 * exception that is easy to compare. The fixture registers fakes with a store and counts its
 * change signals, while the fakes stay reachable for the test.
 */
#pragma once

#include "RoridoDizi/Events/EventModel.h"
#include "RoridoDizi/Store/AgendaStore.h"
#include "tests/fakes/FakeLocalSource.h"
#include "tests/fakes/FakeMicrosoftSource.h"
#include "tests/support/AsyncTestSupport.h"

#include <QString>

#include <exception>
#include <memory>
#include <optional>
#include <vector>

namespace orvo::test {

inline platform::Date at(double secondsSince1970) {
    return platform::Date::fromSecondsSince1970(secondsSince1970);
}

inline core::EventModel
agendaItem(QString id, QString title, double start, double end, QString externalId = {},
           core::EventType type = core::EventType::event(core::EventStatus::accepted)) {
    core::EventModel item;
    item.id = std::move(id);
    item.externalId = std::move(externalId);
    item.start = at(start);
    item.end = at(end);
    item.title = std::move(title);
    item.type = type;
    return item;
}

inline core::CalendarModel calendarNamed(QString id, QString title) {
    core::CalendarModel calendar;
    calendar.id = std::move(id);
    calendar.title = std::move(title);
    return calendar;
}

inline std::vector<QString> idsOf(const std::vector<core::EventModel>& items) {
    std::vector<QString> ids;
    for (const auto& item : items)
        ids.push_back(item.id);
    return ids;
}

// The exception inside `error` when it is an E.
template <typename E> std::optional<E> caught(const std::exception_ptr& error) {
    // Rethrowing a null exception_ptr is undefined behaviour, so an empty error has to return
    // first.
    if (!error)
        return std::nullopt;
    try {
        // An exception_ptr does not expose the type it holds, so the match is made by rethrowing.
        // An exception derived from E matches too and is copied out as a plain E.
        std::rethrow_exception(error);
    } catch (const E& expected) {
        return expected;
    } catch (...) {
        return std::nullopt;
    }
}

// A store over a local and a Microsoft fake that counts the changes it announces.
class StoreFixture {
public:
    // Member initialisers build both fakes before this body runs, so a fake left out of the store
    // still exists.
    explicit StoreFixture(bool withLocal = true, bool withMicrosoft = true) {
        std::vector<std::shared_ptr<core::CalendarSource>> sources;
        if (withLocal)
            sources.push_back(local);
        if (withMicrosoft)
            sources.push_back(microsoft);
        store = std::make_unique<core::AgendaStore>(sources);
        // The callback captures this, so the fixture must stay at one address while it observes
        // the store.
        observation = store->observeChanges([this] { ++signals; });
    }

    std::shared_ptr<FakeLocalSource> local = std::make_shared<FakeLocalSource>();
    std::shared_ptr<FakeMicrosoftSource> microsoft = std::make_shared<FakeMicrosoftSource>();
    std::unique_ptr<core::AgendaStore> store;
    int signals = 0;
    // As the last member it is destroyed first, while the counter and the store still exist.
    std::shared_ptr<core::AgendaObservation> observation;
};

} // namespace orvo::test
