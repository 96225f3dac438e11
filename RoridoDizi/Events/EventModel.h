#pragma once

#include "RoridoDizi/Calendars/CalendarModel.h"
#include "RoridoDizi/Events/Attachment.h"
#include "RoridoDizi/Events/Coordinates.h"
#include "RoridoDizi/Events/DateProviding.h"
#include "RoridoDizi/Events/DateRange.h"
#include "RoridoDizi/Events/EventAvailability.h"
#include "RoridoDizi/Events/EventStatus.h"
#include "RoridoDizi/Events/EventType.h"
#include "RoridoDizi/Events/Participant.h"
#include "RoridoDizi/Events/Priority.h"
#include "RoridoDizi/Recurrence/EventRecurrence.h"
#include "RoridoDizi/Sources/CalendarID.h"
#include "RoridoDizi/Sources/EventID.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/TimeZone.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>
#include <vector>

namespace orvo::core {

// One item of the agenda, from either source: an event, a reminder or a birthday. A plain
// value: copies are independent and nothing in it refers back to the source's own object.
struct EventModel {
    QString id;           // application-facing: "ms:" in front for Microsoft items
    QString externalId;   // the item's external identifier as the source reports it
    platform::Date start; // a reminder's due date
    platform::Date end;
    QString title;
    std::optional<QString> location;
    std::optional<Coordinates> coordinates;
    std::optional<QString> notes;
    std::optional<QUrl> url;
    bool isAllDay = false;
    EventType type = EventType::event(EventStatus::unknown);
    CalendarModel calendar;
    std::vector<Participant> participants;
    std::optional<platform::TimeZone> timeZone; // none for floating items
    bool hasRecurrenceRules = false;
    std::optional<Priority> priority;
    std::vector<Attachment> attachments;
    bool flagged = false;
    QStringList tags;
    std::optional<EventRecurrence> recurrence;
    std::vector<double> alertOffsets; // seconds from start, negative before it
    std::optional<EventAvailability> availability;

    // The user's own answer for an event; unknown for reminders and birthdays.
    EventStatus status() const { return type.eventStatus().value_or(EventStatus::unknown); }
    bool isMeeting() const { return !participants.empty(); }

    EventID eventID() const { return EventID::fromAppId(id); }
    CalendarID calendarID() const { return CalendarID::fromAppId(calendar.id); }

    // The zone the event's times are told in, where the user sees or edits them: its own zone,
    // or none (the local zone) for a floating event and for one kept in UTC. Servers and
    // exports write absolute times in UTC, a zone no one keeps their day in, so those times
    // read as the user's own.
    std::optional<platform::TimeZone> ownTimeZone() const;
    // The zone to show the times in; none means the local zone. Meetings always show local
    // times, since their participants may sit anywhere.
    std::optional<platform::TimeZone> durationTimeZone(bool forceLocal) const;
    // Without a zone the range takes the zone of the provider's calendar.
    DateRange range(std::shared_ptr<const DateProviding> dateProvider,
                    std::optional<platform::TimeZone> zone = std::nullopt) const;
    // Started and not yet ended, to the second, in the provider's own zone.
    bool isInProgress(const DateProviding& dateProvider) const;

    // A copy moved to the new times; everything else, the all-day flag included, unchanged.
    EventModel rescheduled(platform::Date newStart, platform::Date newEnd) const;
    // The same item and the same occurrence of it.
    bool isSameOccurrence(const EventModel& other) const {
        return id == other.id && start == other.start;
    }

    friend bool operator==(const EventModel&, const EventModel&) = default;
};

} // namespace orvo::core
