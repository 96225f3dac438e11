#pragma once

#include "Tivani/CalendarService/CalendarServiceProviding.h"

#include "platform/foundation/Calendar.h"
#include "platform/rx/PublishRelay.h"

#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace orvo::app {

// The calendar service of demo mode: a plausible, stable week of sample data in three fixed
// calendars, without calendar access, accounts or network. Events are made on request for
// the range asked; edits are kept in memory for the life of the process and show at the next
// read. Reminders made through it are kept in memory too, and their writes (new, completed,
// moved) announce a change so the screens show them. Nothing fails.
//
// Main thread only. Its streams carry the answer computed when the member was called, to
// every subscriber at once.
class DemoCalendarService final : public CalendarServiceProviding {
public:
    // `calendar` gives the days, weekdays and zone of the sample week; none follows the
    // system's current calendar at every read.
    explicit DemoCalendarService(std::optional<platform::Calendar> calendar = std::nullopt);

    // Demo mode is on when the environment variable ORVO_DEMO is exactly "1".
    static bool isEnabled();

    platform::rx::Observable<platform::rx::Unit> changeObservable() const override;
    platform::rx::Observable<platform::rx::Unit> dataChangeObservable() const override;
    bool isCalendarListUnavailable() const override { return false; }

    platform::rx::Single<std::vector<core::CalendarModel>> calendars() override;
    platform::rx::Single<std::vector<core::CalendarModel>>
    calendars(CalendarEntityType forNew) override;
    std::optional<core::CalendarModel> defaultCalendar(CalendarEntityType forNew) const override;
    platform::rx::Single<std::vector<core::EventModel>>
    events(platform::Date from, platform::Date to, QStringList calendars) override;

    platform::rx::Completable createReminder(QString title, QString calendar, platform::Date date,
                                             bool isAllDay, std::optional<QString> notes) override;
    platform::rx::Completable completeReminder(QString id, bool complete) override;
    platform::rx::Completable rescheduleReminder(QString id, platform::Date to,
                                                 bool isAllDay) override;
    platform::rx::Completable changeEventStatus(QString id, platform::Date date,
                                                core::EventStatus to) override;
    platform::rx::Completable deleteEvent(QString id, platform::Date date,
                                          core::EventDeletionScope scope) override;
    void requestAccess() override {}

    std::optional<core::MicrosoftAccount> microsoftAccount() const override;
    bool supportsTeams(const QString&) const override { return true; }
    bool supportsAttendees(const QString& calendarId) const override;

    platform::rx::Single<core::MeetingResult> createMeeting(core::MeetingDraft draft) override;
    platform::rx::Single<std::vector<core::MeetingAttendee>>
    searchAttendees(QString query) override;
    std::shared_ptr<core::MeetingTimeFinding> meetingTimeFinder() const override { return nullptr; }

    // Keeps the title, the times (unless the edit makes the event all-day), the location and
    // the notes for that one occurrence, whether or not the stream is subscribed.
    platform::rx::Completable updateEvent(QString id, platform::Date date, core::EventUpdate update,
                                          core::EventDeletionScope scope) override;
    platform::rx::Single<std::optional<core::EventRecurrence>>
    seriesRecurrence(QString eventId) override;

private:
    core::EventModel edited(core::EventModel event) const;
    core::EventModel* reminder(const QString& id);
    void due(core::EventModel& made, platform::Date date, bool isAllDay) const;
    // Runs `change` on subscription and announces it when it changed something.
    platform::rx::Completable write(std::function<bool()> change);

    std::optional<platform::Calendar> calendar_;
    std::map<QString, core::EventUpdate> edits_;
    std::vector<core::EventModel> reminders_;
    platform::rx::PublishRelay<platform::rx::Unit> reminderChanges_;
};

} // namespace orvo::app
