/*
 * Plays the calendar service for tests: public fields script the answers, and vectors record what
 * was asked. Most reads pass through answer(), which delivers a scripted value or failure, while
 * event reads can be parked in heldEvents instead. Writes record their arguments on the call
 * itself and then use answerWrite(), which may stay silent, or store their observer in a held list
 * for the test to finish. Scripted values are copied when a method is called, so a test sets them
 * before the call. Held callbacks refer back to the fake, which must therefore outlive them.
 */
#pragma once

#include "Tivani/CalendarService/CalendarServiceProviding.h"

#include "platform/rx/Map.h"
#include "platform/rx/PublishRelay.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace orvo::test {

// The calendar service as the readers of calendar data see it: scripted calendars, reminder
// lists and entries, answered at once, or held until the test answers them. Data changes are
// announced by hand. Answers, deletions and event updates are recorded and answer when
// `writesAnswer` is set; the other operations that change data never answer.
class FakeCalendarService final : public app::CalendarServiceProviding {
public:
    struct EventsRequest {
        platform::Date from;
        platform::Date to;
        QStringList calendars;
    };

    std::vector<core::CalendarModel> calendarList;
    std::vector<core::CalendarModel> reminderLists;
    std::vector<core::EventModel> entries;
    // Used by the calendars() overload without an argument; the one that takes an entity type
    // ignores it when asked for event calendars. A failure that is set wins over the list.
    std::exception_ptr calendarsFailure;
    std::exception_ptr reminderListsFailure;
    // Read only while `holdEvents` is false; a held request can only succeed.
    std::exception_ptr eventsFailure;
    // When set, answers to `events` wait in `heldEvents` until the test calls them.
    bool holdEvents = false;
    // Each function keeps its own observer and the entries chosen at the time of the request.
    // Calling one does not remove it from the list, so a test that answers in rounds has to track
    // or clear them.
    std::vector<std::function<void()>> heldEvents;
    // One record per call of `events`, including the calls `eventsReportingGaps` makes through it.
    std::vector<EventsRequest> eventsRequests;
    // What `isCalendarListUnavailable` answers.
    bool calendarListUnavailable = false;
    // The requested calendars `eventsReportingGaps` reports as missing.
    QSet<QString> missingCalendars;
    // Counts the overload without an argument only.
    int calendarsCalls = 0;
    std::optional<core::MicrosoftAccount> account;
    // The event editor's side: the default calendar, calendars that take Teams meetings or
    // invitees, created meetings and the attendee search.
    std::optional<core::CalendarModel> defaultEventCalendar;
    QSet<QString> teamsCalendars;
    QSet<QString> attendeeCalendars;
    std::vector<core::MeetingDraft> createdMeetings;
    // If this and `meetingFailure` are both set, the failure is delivered.
    std::optional<core::MeetingResult> meetingAnswer;
    std::exception_ptr meetingFailure;
    std::vector<core::MeetingAttendee> attendeeSearchResults;
    // The meeting-time search; none, as without a Microsoft 365 side, unless a test sets one.
    std::shared_ptr<core::MeetingTimeFinding> timeFinder;
    QStringList attendeeSearches;

    // Answers, deletions and updates asked for; they answer only when `writesAnswer` says so.
    struct StatusChange {
        QString id;
        platform::Date date;
        core::EventStatus status;
    };
    struct Deletion {
        QString id;
        platform::Date date;
        core::EventDeletionScope scope;
    };
    struct Update {
        QString id;
        platform::Date date;
        core::EventUpdate update;
        core::EventDeletionScope scope;
    };
    std::vector<StatusChange> statusChanges;
    std::vector<Deletion> deletions;
    std::vector<Update> updates;
    bool writesAnswer = false;
    // Has an effect only while `writesAnswer` is true; otherwise the write stays silent and the
    // failure is not seen.
    std::exception_ptr writeFailure;

    // Both change observables come from the same relay, so one call reaches the subscribers of
    // either.
    void announceDataChange() { dataChanges_.accept(platform::rx::Unit{}); }

    platform::rx::Observable<platform::rx::Unit> changeObservable() const override {
        return dataChanges_.asObservable();
    }
    platform::rx::Observable<platform::rx::Unit> dataChangeObservable() const override {
        return dataChanges_.asObservable();
    }
    bool isCalendarListUnavailable() const override { return calendarListUnavailable; }

    platform::rx::Single<std::vector<core::CalendarModel>> calendars() override {
        ++calendarsCalls;
        return answer(calendarList, calendarsFailure);
    }
    platform::rx::Single<std::vector<core::CalendarModel>>
    calendars(app::CalendarEntityType forNew) override {
        if (forNew == app::CalendarEntityType::reminder)
            return answer(reminderLists, reminderListsFailure);
        // No failure is passed here, so this overload succeeds for event calendars even when
        // `calendarsFailure` is set.
        return answer(calendarList, nullptr);
    }
    // Where new reminders and new events go by default.
    std::optional<core::CalendarModel> defaultReminderList;
    std::optional<core::CalendarModel>
    defaultCalendar(app::CalendarEntityType forNew) const override {
        return forNew == app::CalendarEntityType::reminder ? defaultReminderList
                                                           : defaultEventCalendar;
    }

    platform::rx::Single<std::vector<core::EventModel>>
    events(platform::Date from, platform::Date to, QStringList calendarIds) override {
        // Recorded before the answer is chosen, so held and failing requests are listed too.
        eventsRequests.push_back({from, to, calendarIds});
        std::vector<core::EventModel> chosen;
        for (const core::EventModel& entry : entries) {
            // Only the calendar selects an entry; the dates are recorded but do not narrow the
            // result. With no calendar ids the answer is an empty list.
            if (calendarIds.contains(entry.calendar.id))
                chosen.push_back(entry);
        }
        if (!holdEvents)
            return answer(chosen, eventsFailure);
        return platform::rx::Single<std::vector<core::EventModel>>::create(
            [this, chosen](platform::rx::SingleObserver<std::vector<core::EventModel>> observer) {
                heldEvents.push_back([observer, chosen] { observer.success(chosen); });
                return platform::rx::Disposable();
            });
    }

    platform::rx::Single<app::EventsReport>
    eventsReportingGaps(platform::Date from, platform::Date to, QStringList calendarIds) override {
        QSet<QString> missing;
        for (const QString& id : calendarIds) {
            // Reports only gaps that were asked about: with a and b requested and b and c scripted
            // as missing, the result is b alone.
            if (missingCalendars.contains(id))
                missing.insert(id);
        }
        // Built on `events`, so holding and `eventsFailure` apply here as well: a held request
        // gives its report once the test calls the held function.
        return platform::rx::Single<app::EventsReport>::fromObservable(
            events(from, to, calendarIds).asObservable() |
            platform::rx::map([missing](const std::vector<core::EventModel>& chosen) {
                return app::EventsReport{chosen, missing};
            }));
    }

    // New reminders and moves asked for; each waits in its held list until the test answers it.
    struct NewReminder {
        QString title;
        QString calendar;
        platform::Date date;
        bool isAllDay;
        std::optional<QString> notes;
    };
    std::vector<NewReminder> newReminders;
    std::vector<platform::rx::CompletableObserver> heldCreations;
    platform::rx::Completable createReminder(QString title, QString calendar, platform::Date date,
                                             bool isAllDay, std::optional<QString> notes) override {
        // The request is recorded on the call, but its observer joins the held list only when the
        // create callback runs. The two lists line up by index only if each returned operation is
        // subscribed to once, in call order.
        newReminders.push_back({title, calendar, date, isAllDay, notes});
        return held(heldCreations);
    }
    struct Reschedule {
        QString id;
        platform::Date to;
        bool isAllDay;
    };
    std::vector<Reschedule> reschedules;
    std::vector<platform::rx::CompletableObserver> heldReschedules;
    // Completions asked for; each waits in `heldCompletions` until the test answers it.
    struct Completion {
        QString id;
        bool complete;
    };
    std::vector<Completion> completions;
    std::vector<platform::rx::CompletableObserver> heldCompletions;
    platform::rx::Completable completeReminder(QString id, bool complete) override {
        completions.push_back({id, complete});
        // Does the same as held() does for the other reminder writes, with `heldCompletions` as
        // the list.
        return platform::rx::Completable::create([this](platform::rx::CompletableObserver observer) {
            heldCompletions.push_back(observer);
            return platform::rx::Disposable();
        });
    }
    platform::rx::Completable rescheduleReminder(QString id, platform::Date to,
                                                 bool isAllDay) override {
        reschedules.push_back({id, to, isAllDay});
        return held(heldReschedules);
    }
    platform::rx::Completable changeEventStatus(QString id, platform::Date date,
                                                core::EventStatus status) override {
        // Recorded first, so a test can check the request even when the write never answers.
        statusChanges.push_back({id, date, status});
        return answerWrite();
    }
    platform::rx::Completable deleteEvent(QString id, platform::Date date,
                                          core::EventDeletionScope scope) override {
        deletions.push_back({id, date, scope});
        return answerWrite();
    }
    void requestAccess() override {}
    std::optional<core::MicrosoftAccount> microsoftAccount() const override { return account; }
    bool supportsTeams(const QString& id) const override { return teamsCalendars.contains(id); }
    bool supportsAttendees(const QString& id) const override {
        return attendeeCalendars.contains(id);
    }
    // Drafts asked to be created; they answer only when `meetingAnswer` or `meetingFailure`
    // is set.
    platform::rx::Single<core::MeetingResult> createMeeting(core::MeetingDraft draft) override {
        createdMeetings.push_back(std::move(draft));
        // With only a failure set, the default result merely fills the value argument, since
        // answer() prefers the failure.
        if (meetingAnswer || meetingFailure)
            return answer(meetingAnswer.value_or(core::MeetingResult{}), meetingFailure);
        return platform::rx::Single<core::MeetingResult>::create(
            [](auto) { return platform::rx::Disposable(); });
    }
    platform::rx::Single<std::vector<core::MeetingAttendee>> searchAttendees(QString query) override {
        // The query is recorded but does not filter; each search gets the same scripted attendees.
        attendeeSearches.push_back(query);
        return answer(attendeeSearchResults, nullptr);
    }
    std::shared_ptr<core::MeetingTimeFinding> meetingTimeFinder() const override {
        return timeFinder;
    }
    platform::rx::Completable updateEvent(QString id, platform::Date date, core::EventUpdate update,
                                          core::EventDeletionScope scope) override {
        updates.push_back({id, date, update, scope});
        return answerWrite();
    }
    platform::rx::Single<std::optional<core::EventRecurrence>> seriesRecurrence(QString) override {
        // An empty recurrence is a successful answer here, not a failure.
        return answer(std::optional<core::EventRecurrence>(), nullptr);
    }

private:
    // Value and failure are captured by copy, so the returned Single does not depend on the fields
    // it was scripted from. A non-null failure takes precedence, and the value is then dropped.
    template <typename T>
    static platform::rx::Single<T> answer(T value, std::exception_ptr failure) {
        return platform::rx::Single<T>::create(
            [value, failure](platform::rx::SingleObserver<T> observer) {
                if (failure)
                    observer.failure(failure);
                else
                    observer.success(value);
                return platform::rx::Disposable();
            });
    }
    // Gives one of three outcomes: silence when `writesAnswer` is false, an error when it is true
    // and `writeFailure` is set, and plain completion otherwise.
    platform::rx::Completable answerWrite() const {
        if (!writesAnswer)
            return never();
        if (writeFailure)
            return platform::rx::Completable::error(writeFailure);
        return platform::rx::Completable::empty();
    }
    // The list is captured by reference because the observer is added later, when the callback
    // runs. Callers must pass a list that still exists then, which is why they pass members of the
    // fake.
    platform::rx::Completable held(std::vector<platform::rx::CompletableObserver>& list) {
        return platform::rx::Completable::create(
            [&list](platform::rx::CompletableObserver observer) {
                list.push_back(observer);
                return platform::rx::Disposable();
            });
    }
    // The callback ignores its observer, so a subscriber gets neither completion nor error and
    // stays in its waiting state.
    static platform::rx::Completable never() {
        return platform::rx::Completable::create([](auto) { return platform::rx::Disposable(); });
    }

    platform::rx::PublishRelay<platform::rx::Unit> dataChanges_;
};

} // namespace orvo::test
