#pragma once

#include "platform/calendarstore/Event.h"
#include "platform/calendarstore/IcalSupport.h"
#include "platform/calendarstore/ItemZone.h"
#include "platform/calendarstore/Reminder.h"
#include "platform/calendarstore/StoreCalendar.h"

#include <cstdint>

namespace orvo::platform::calendarstore {

// What a write needs besides the item: the zone of floating times, the calendar's rules
// and the moment of the change.
struct WriteContext {
    TimeZone floatingZone = TimeZone::utc();
    const StoreCalendar* calendar = nullptr;
    Date now;
    icalcomponent* vcalendar = nullptr;  // where VTIMEZONE definitions go
};

// What applying a value changed in a component.
struct AppliedChanges {
    bool any = false;
    bool times = false;
    bool rules = false;
    // How far DTSTART moved on the wall clock, for moving the series' dates along.
    std::int64_t startShift = 0;
    bool becameAllDay = false;
    bool becameTimed = false;
};

// The instant as a UTC date-time, to the second.
icaltimetype utcTime(Date instant);

// The zone values of an item are written in: floating for all-day and zone-less items.
ItemZone zoneForWriting(const std::optional<TimeZone>& zone, bool isAllDay);

// Sets a date-time property (DTSTART, RECURRENCE-ID, EXDATE…) to a wall time in a zone,
// with the TZID parameter it needs and the VTIMEZONE the calendar then needs.
void setTime(icalproperty* property, const LocalDateTime& local, const ItemZone& zone, WriteContext& context);
icalproperty* addTime(icalcomponent* component, icalproperty_kind kind, const LocalDateTime& local,
                      const ItemZone& zone, WriteContext& context);

// Writes into the component every field in which `desired` differs from `original`, and
// nothing else: properties the store does not know, and parameters of the ones it does,
// stay as they were. Recurrence rules are written only when `rulesAllowed`.
AppliedChanges applyEventChanges(icalcomponent* component, const Event& desired, const Event& original,
                                 WriteContext& context, bool rulesAllowed);
AppliedChanges applyReminderChanges(icalcomponent* component, const Reminder& desired,
                                    const Reminder& original, WriteContext& context);

// Replaces the RRULEs; throws CalendarStoreError invalidItem for a rule that is not one.
void writeRules(icalcomponent* component, const std::vector<QString>& rules);

// Marks the component as changed now (DTSTAMP, LAST-MODIFIED; SEQUENCE when its times or
// rules changed).
void stampChange(icalcomponent* component, const AppliedChanges& changes, const WriteContext& context);

// A new VCALENDAR with our PRODID, and a new item component in it with a fresh UID.
IcalComponentPtr newCalendarComponent();
icalcomponent* addNewItemComponent(icalcomponent* vcalendar, icalcomponent_kind kind, const QString& uid,
                                   const WriteContext& context);

} // namespace orvo::platform::calendarstore
