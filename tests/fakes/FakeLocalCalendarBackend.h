/*
 * Stands in for the local calendar backend in tests, answering from public members that the test
 * fills in and noting the calls that request access or write reminders. Both reminder writes
 * record their arguments first and then share one path that waits at the gate, if there is one,
 * and throws the scripted failure. A test can therefore inspect a write while it is still held.
 */
#pragma once

#include "Tivani/CalendarService/LocalCalendarBackend.h"
#include "tests/fakes/FakeGate.h"

#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace orvo::test {

// The local source as the calendar service sees it: scripted access answers, writable and
// default calendars, and the reminder writes it was asked for.
class FakeLocalCalendarBackend : public app::LocalCalendarBackend {
public:
    // Filled by position in createReminder(), so the member order must match the order there.
    struct NewReminder {
        QString title;
        QString calendarId;
        platform::Date date;
        bool isAllDay;
        std::optional<QString> notes;
    };
    struct Rescheduling {
        QString id;
        platform::Date to;
        bool isAllDay;
    };

    // --- scripting ---
    std::map<app::CalendarEntityType, bool> granted{{app::CalendarEntityType::event, true},
                                                    {app::CalendarEntityType::reminder, true}};
    std::map<app::CalendarEntityType, std::vector<core::CalendarModel>> writable;
    // A kind without an entry has no default calendar.
    std::map<app::CalendarEntityType, core::CalendarModel> defaults;
    std::exception_ptr reminderFailure;
    // Every access request fails with it, as when the answer cannot be kept.
    std::exception_ptr accessFailure;
    // Reminder writes wait from now on until the returned gate opens.
    std::shared_ptr<FakeGate> holdReminderWrites() {
        reminderGate_ = std::make_shared<FakeGate>();
        return reminderGate_;
    }

    // --- what happened ---
    std::vector<app::CalendarEntityType> accessRequests;
    // Kept apart from accessRequests, so a test can tell a repeated request from a first one; the
    // scripted answer is the same for both.
    std::vector<app::CalendarEntityType> repeatedAccessRequests;
    std::vector<NewReminder> newReminders;
    std::vector<Rescheduling> reschedulings;

    QCoro::Task<bool> requestAccess(app::CalendarEntityType kind) override {
        // Noted before the failure check, so refused and failing requests count too.
        accessRequests.push_back(kind);
        if (accessFailure)
            std::rethrow_exception(accessFailure);
        // Throws std::out_of_range if the test has removed the entry for this kind.
        co_return granted.at(kind);
    }

    QCoro::Task<bool> requestAccessAgain(app::CalendarEntityType kind) override {
        repeatedAccessRequests.push_back(kind);
        if (accessFailure)
            std::rethrow_exception(accessFailure);
        co_return granted.at(kind);
    }

    QCoro::Task<std::vector<core::CalendarModel>>
    writableCalendars(app::CalendarEntityType kind) override {
        co_return writable[kind];
    }

    std::optional<core::CalendarModel>
    currentDefaultCalendar(app::CalendarEntityType kind) const override {
        const auto found = defaults.find(kind);
        return found == defaults.end() ? std::nullopt : std::optional(found->second);
    }

    QCoro::Task<void> createReminder(QString title, QString calendarId, platform::Date date,
                                     bool isAllDay, std::optional<QString> notes) override {
        newReminders.push_back(
            {std::move(title), std::move(calendarId), date, isAllDay, std::move(notes)});
        co_await scriptedReminderWrite();
    }

    QCoro::Task<void> rescheduleReminder(QString id, platform::Date to, bool isAllDay) override {
        reschedulings.push_back({std::move(id), to, isAllDay});
        co_await scriptedReminderWrite();
    }

private:
    // The failure is looked up only after the gate, so a test can set or clear it while a write is
    // held. The fake must therefore still exist when the gate opens.
    QCoro::Task<void> scriptedReminderWrite() {
        if (reminderGate_)
            co_await FakeGate::pass(reminderGate_);
        if (reminderFailure)
            std::rethrow_exception(reminderFailure);
    }

    // Null until the first hold. An opened gate stays here and lets later writes straight through;
    // a new hold replaces it, while writes already waiting stay with the old gate.
    std::shared_ptr<FakeGate> reminderGate_;
};

} // namespace orvo::test
