#pragma once

#include "RoridoDizi/EventKit/ReminderExtras.h"
#include "RoridoDizi/Events/Attachment.h"
#include "platform/calendarstore/CalendarItem.h"
#include "platform/calendarstore/Participant.h"
#include "platform/calendarstore/Reminder.h"
#include "platform/calendarstore/StoreCalendar.h"

#include <QString>

#include <optional>
#include <vector>

namespace orvo::core {

// The values of the local calendar store that the source reads beside an item's plain
// fields, and the one it writes: an attendee's answer. Called from the source's worker
// threads, so an implementation must be safe to call from several at once. Never throws.
class EventKitPrivateExtras {
public:
    virtual ~EventKitPrivateExtras() = default;

    // The attachments of an event or reminder that the agenda may show and open.
    virtual std::vector<Attachment>
    attachments(const platform::calendarstore::CalendarItem& of) const = 0;
    // The address of the account that owns the calendar.
    virtual std::optional<QString>
    accountEmail(const platform::calendarstore::StoreCalendar& of) const = 0;
    virtual std::optional<ReminderExtras>
    reminderExtras(const platform::calendarstore::Reminder& of) const = 0;
    // Sets the answer on the attendee value; true when it was set.
    virtual bool setParticipantStatus(platform::calendarstore::ParticipantStatus status,
                                      platform::calendarstore::Participant& of) const = 0;

protected:
    EventKitPrivateExtras() = default;
    EventKitPrivateExtras(const EventKitPrivateExtras&) = default;
    EventKitPrivateExtras& operator=(const EventKitPrivateExtras&) = default;
};

} // namespace orvo::core
