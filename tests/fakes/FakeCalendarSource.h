#pragma once

#include "RoridoDizi/ChangeBroadcaster.h"
#include "RoridoDizi/Store/CalendarSource.h"
#include "tests/fakes/FakeGate.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <exception>
#include <map>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

namespace orvo::test {

// QCoro moves from an lvalue given to co_return, so a scripted answer is handed out as a copy
// and stays for the next call.
template <typename T> T copyOf(const T& value) {
    return value;
}

// The operations of the fake sources, for scripting failures and holds.
enum class FakeCall {
    calendars,
    events,
    eventsReportingGaps,
    reminders,
    createEvent,
    updateEvent,
    deleteEvent,
    respond,
    completeReminder,
    createOnlineMeeting,
    recurrence,
};

// A calendar source with scripted answers: each call is noted, waits at its gate when the
// test holds that operation, then throws the scripted error or gives the scripted result.
// Without the optional capabilities; the local and Microsoft fakes add theirs.
class FakeCalendarSource : public virtual core::CalendarSource {
public:
    struct Update {
        QString id;
        platform::Date occurrence;
        core::EventUpdate update;
        core::EventDeletionScope scope;
    };
    struct Deletion {
        QString id;
        platform::Date occurrence;
        core::EventDeletionScope scope;
    };
    struct Response {
        QString eventId;
        platform::Date occurrence;
        core::EventStatus status;
    };
    struct Creation {
        core::MeetingDraft draft;
        QString calendarId;
    };

    explicit FakeCalendarSource(core::CalendarSourceKind kind) : kind_(kind) {}

    // --- scripting ---
    std::vector<core::CalendarModel> calendarList;
    std::vector<core::EventModel> eventList;
    core::MeetingResult creationResult;

    template <typename Failure> void failWith(FakeCall call, Failure failure) {
        failures_[call] = std::make_exception_ptr(std::move(failure));
    }
    // Calls of that operation wait from now on until the returned gate opens.
    std::shared_ptr<FakeGate> hold(FakeCall call) {
        auto gate = std::make_shared<FakeGate>();
        holds_[call] = gate;
        return gate;
    }
    void notifyChange() { changes_.send(); }

    // --- what happened ---
    std::vector<FakeCall> calls;
    std::vector<QStringList> eventRequests; // of events and eventsReportingGaps
    std::vector<Creation> creations;
    std::vector<Update> updates;
    std::vector<Deletion> deletions;
    std::vector<Response> responses;
    int invalidations = 0;
    int observations = 0;
    bool isObserved() const { return changes_.hasObservers(); }
    bool wasCalled(FakeCall call) const {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }

    // --- CalendarSource ---
    core::CalendarSourceKind kind() const override { return kind_; }

    QCoro::Task<std::vector<core::CalendarModel>> calendars() override {
        co_await scripted(FakeCall::calendars);
        co_return copyOf(calendarList);
    }

    QCoro::Task<std::vector<core::EventModel>> events(platform::Date, platform::Date,
                                                      QStringList calendarIds) override {
        eventRequests.push_back(calendarIds);
        co_await scripted(FakeCall::events);
        co_return copyOf(eventList);
    }

    void invalidate() override { ++invalidations; }

    std::shared_ptr<core::AgendaObservation>
    observeChanges(std::function<void()> handler) override {
        ++observations;
        return changes_.observe([handler = std::move(handler)](std::monostate) { handler(); });
    }

    QCoro::Task<core::MeetingResult> createEvent(core::MeetingDraft draft,
                                                 QString calendarId) override {
        creations.push_back({std::move(draft), std::move(calendarId)});
        co_await scripted(FakeCall::createEvent);
        co_return copyOf(creationResult);
    }

    QCoro::Task<void> updateEvent(QString id, platform::Date occurrence, core::EventUpdate update,
                                  core::EventDeletionScope scope) override {
        updates.push_back({std::move(id), occurrence, std::move(update), scope});
        co_await scripted(FakeCall::updateEvent);
    }

    QCoro::Task<void> deleteEvent(QString id, platform::Date occurrence,
                                  core::EventDeletionScope scope) override {
        deletions.push_back({std::move(id), occurrence, scope});
        co_await scripted(FakeCall::deleteEvent);
    }

    QCoro::Task<void> respond(QString eventId, platform::Date occurrence,
                              core::EventStatus status) override {
        responses.push_back({std::move(eventId), occurrence, status});
        co_await scripted(FakeCall::respond);
    }

protected:
    // Notes the call, waits while it is held, then throws what was scripted for it.
    QCoro::Task<void> scripted(FakeCall call) {
        calls.push_back(call);
        if (const auto held = holds_.find(call); held != holds_.end())
            co_await FakeGate::pass(held->second);
        if (const auto failure = failures_.find(call); failure != failures_.end())
            std::rethrow_exception(failure->second);
    }

private:
    core::CalendarSourceKind kind_;
    std::map<FakeCall, std::exception_ptr> failures_;
    std::map<FakeCall, std::shared_ptr<FakeGate>> holds_;
    core::ChangeBroadcaster<std::monostate> changes_;
};

} // namespace orvo::test
