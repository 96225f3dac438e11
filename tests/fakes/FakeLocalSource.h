/*
 * Serves scripted reminders and logs reminder reads and completions on top of the shared calendar
 * fake. Each call stores its arguments first, then awaits scripted() for its own FakeCall, and
 * only then finishes, so a request is on record even when that await suspends or throws.
 */
#pragma once

#include "RoridoDizi/Store/ReminderSource.h"
#include "tests/fakes/FakeCalendarSource.h"

#include <optional>
#include <utility>
#include <vector>

namespace orvo::test {

// The local calendar store's stand-in: events and reminders.
class FakeLocalSource : public FakeCalendarSource, public core::ReminderSource {
public:
    struct Completion {
        QString id;
        bool complete;
    };

    FakeLocalSource() : FakeCalendarSource(core::CalendarSourceKind::eventKit) {}

    std::vector<core::EventModel> reminderList;
    // An entry without a value means the caller passed no id list at all, which stays distinct
    // from an empty list.
    std::vector<std::optional<QStringList>> reminderRequests;
    std::vector<Completion> completions;

    QCoro::Task<std::vector<core::EventModel>>
    reminders(platform::Date, std::optional<QStringList> calendarIds) override {
        reminderRequests.push_back(std::move(calendarIds));
        co_await scripted(FakeCall::reminders);
        // Read after the await, so a change made to reminderList while the call is waiting still
        // reaches the answer.
        co_return copyOf(reminderList);
    }

    QCoro::Task<void> completeReminder(QString id, bool complete) override {
        completions.push_back({std::move(id), complete});
        co_await scripted(FakeCall::completeReminder);
    }
};

} // namespace orvo::test
