#pragma once

#include "RoridoDizi/Calendars/CalendarModel.h"
#include "RoridoDizi/EventKit/EventKitPrivateExtras.h"
#include "RoridoDizi/Events/DateProviding.h"
#include "RoridoDizi/Events/EventDeletionScope.h"
#include "RoridoDizi/Events/EventModel.h"
#include "RoridoDizi/Events/EventStatus.h"
#include "RoridoDizi/Events/EventUpdate.h"
#include "RoridoDizi/Meetings/MeetingDraft.h"
#include "RoridoDizi/Meetings/MeetingResult.h"
#include "platform/calendarstore/AuthorizationStatus.h"
#include "platform/calendarstore/CalendarStore.h"
#include "platform/calendarstore/EntityType.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace orvo::core {

// The work of the local source against the calendar store: every read and its mapping into
// the agenda's values, and every write. A value without state of its own; the source runs
// its reads and writes on worker threads, on a copy taken with `snapshot()`.
class EventKitReader {
public:
    using AuthorizationStatusFunction = std::function<platform::calendarstore::AuthorizationStatus(
        platform::calendarstore::EntityType)>;

    EventKitReader(std::shared_ptr<platform::calendarstore::CalendarStore> store,
                   std::shared_ptr<const EventKitPrivateExtras> extras,
                   std::shared_ptr<const DateProviding> dateProvider, QString othersAccountTitle,
                   AuthorizationStatusFunction authorizationStatus);

    // A copy whose calendar is the provider's as it is now, for use on another thread: the
    // provider itself is only read on the main thread.
    EventKitReader snapshot() const;

    const std::shared_ptr<platform::calendarstore::CalendarStore>& store() const { return store_; }

    // --- reads; none of them throws ---

    // Event calendars first, then reminder lists, each calendar once; a kind without full
    // access adds nothing.
    std::vector<CalendarModel> calendars() const;
    std::vector<CalendarModel> writableCalendars(platform::calendarstore::EntityType type) const;
    std::optional<CalendarModel> defaultCalendar(platform::calendarstore::EntityType type) const;
    // The events of the listed calendars that overlap the window, then the reminders of the
    // listed lists due, or completed, in it (each reminder once).
    std::vector<EventModel> events(platform::Date from, platform::Date to,
                                   const QStringList& calendarIds) const;
    // The open reminders due before the date, of the listed lists or of all.
    std::vector<EventModel> reminders(platform::Date dueBefore,
                                      const std::optional<QStringList>& calendarIds) const;

    CalendarModel calendarModel(const platform::calendarstore::StoreCalendar& calendar) const;
    // None for an item whose calendar cannot be read, and for a reminder without due date.
    std::optional<EventModel> eventModel(const platform::calendarstore::Event& event) const;
    std::optional<EventModel>
    reminderModel(const platform::calendarstore::Reminder& reminder) const;

    // A Gregorian calendar in the zone (the provider's when none) with the provider's
    // first weekday: the calendar a series' rule is read and written in.
    platform::Calendar eventCalendar(const std::optional<platform::TimeZone>& timeZone) const;

    // --- writes; each throws CalendarSourceError for a missing target or a read-only
    // calendar, and the store's own error for anything else ---

    MeetingResult createEvent(const MeetingDraft& draft, const QString& calendarId) const;
    void updateEvent(const QString& id, platform::Date occurrence, const EventUpdate& update,
                     EventDeletionScope scope) const;
    void deleteEvent(const QString& id, platform::Date occurrence, EventDeletionScope scope) const;
    void respond(const QString& eventId, platform::Date occurrence, EventStatus status) const;
    void completeReminder(const QString& id, bool complete) const;
    void rescheduleReminder(const QString& id, platform::Date to, bool isAllDay) const;
    void createReminder(const QString& title, const QString& calendarId, platform::Date date,
                        bool isAllDay, const std::optional<QString>& notes) const;

private:
    struct Lookup;

    bool hasFullAccess(platform::calendarstore::EntityType type) const;
    Lookup makeLookup() const;
    std::vector<platform::calendarstore::StoreCalendar>
    storeCalendars(const std::optional<QStringList>& ids) const;
    CalendarModel calendarModel(const platform::calendarstore::StoreCalendar& calendar,
                                const Lookup& lookup) const;
    std::optional<EventModel> eventModel(const platform::calendarstore::Event& event,
                                         const Lookup& lookup) const;
    std::optional<EventModel> reminderModel(const platform::calendarstore::Reminder& reminder,
                                            const Lookup& lookup) const;
    std::vector<EventModel>
    uniqueReminders(const std::vector<platform::calendarstore::Reminder>& reminders,
                    const Lookup& lookup) const;
    bool shouldBeAllDay(const platform::calendarstore::Event& event) const;
    std::vector<Participant> participants(const platform::calendarstore::Event& event) const;

    platform::calendarstore::Event findEvent(const QString& id, platform::Date occurrence) const;
    platform::calendarstore::Event findEditedEvent(const QString& id, platform::Date occurrence,
                                                   const EventUpdate& update) const;
    // The update less the fields whose stored change it would undo; throws EditConflictError
    // when the update and the stored event changed the same field.
    EventUpdate mergedWithStored(const EventUpdate& update,
                                 const platform::calendarstore::StoreCalendar& calendar,
                                 const platform::calendarstore::Event& stored) const;
    void applyUpdate(const EventUpdate& update,
                     const platform::calendarstore::StoreCalendar& calendar,
                     platform::calendarstore::Event& event) const;
    platform::calendarstore::StoreCalendar
    writableCalendarOf(const platform::calendarstore::Event& event) const;
    platform::DateComponents dueDateComponents(platform::Date date, bool isAllDay) const;

    std::shared_ptr<platform::calendarstore::CalendarStore> store_;
    std::shared_ptr<const EventKitPrivateExtras> extras_;
    std::shared_ptr<const DateProviding> dateProvider_;
    QString othersAccountTitle_;
    AuthorizationStatusFunction authorizationStatus_;
};

} // namespace orvo::core
