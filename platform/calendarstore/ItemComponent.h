#pragma once

#include "platform/calendarstore/Alarm.h"
#include "platform/calendarstore/Attachment.h"
#include "platform/calendarstore/Event.h"
#include "platform/calendarstore/ItemZone.h"
#include "platform/calendarstore/LocalDateTime.h"

#include <QString>
#include <QUrl>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct icalrecurrencetype;
struct icalcomponent_impl;
struct icalproperty_impl;

namespace orvo::platform::calendarstore {

// A wall time and the zone it is written in.
struct TimeValue {
    LocalDateTime local;
    ItemZone zone = ItemZone::floating();

    Date instant(const TimeZone& floatingZone) const { return zone.instant(local, floatingZone); }
};

// A DURATION: whole days move the wall time (a day is a calendar day), the rest is exact.
struct NominalDuration {
    std::int64_t days = 0;
    std::int64_t seconds = 0;
};

// One RRULE, ready for libical's iterator. UNTIL is kept apart: libical would compare it
// with the floating wall times the store iterates, and get it wrong by the zone's offset.
struct RecurrenceRuleData {
    QString text;
    std::shared_ptr<const icalrecurrencetype> rule;  // without UNTIL
    std::optional<TimeValue> until;
    int count = 0;
};

struct RecurrenceDateData {
    TimeValue start;
    std::optional<TimeValue> periodEnd;
    std::optional<NominalDuration> periodDuration;
};

struct AlarmData {
    Alarm alarm;
    // A relative trigger counted from the end (RELATED=END).
    bool relativeToEnd = false;
};

// What the store reads from one VEVENT or VTODO.
struct ItemComponent {
    enum class Kind { event, reminder };
    Kind kind = Kind::event;

    QString uid;
    QString title;
    std::optional<QString> location;
    std::optional<QString> notes;
    std::optional<QUrl> url;

    std::optional<TimeValue> start;
    std::optional<TimeValue> end;
    std::optional<NominalDuration> duration;
    std::optional<TimeValue> recurrenceId;
    bool thisAndFuture = false;
    std::vector<RecurrenceRuleData> rules;
    std::vector<RecurrenceDateData> recurrenceDates;
    std::vector<TimeValue> exceptionDates;

    std::vector<AlarmData> alarms;
    std::vector<Attachment> attachments;
    // isCurrentUser is decided later, with the account's address.
    std::vector<Participant> attendees;
    std::optional<Participant> organizer;
    std::optional<GeoCoordinates> geo;
    // As the item states it; none when it says nothing.
    std::optional<EventAvailability> availability;

    std::optional<TimeValue> due;
    bool completed = false;
    std::optional<Date> completedAt;
    int priority = 0;
    bool flagged = false;
    std::vector<QString> tags;

    bool isSeriesMaster() const { return !rules.empty() || !recurrenceDates.empty(); }
};

// Reads one VEVENT or VTODO. Throws std::runtime_error with the reason when the component
// cannot stand as an item (no start for an event, a time that is no time).
ItemComponent readComponent(icalcomponent_impl* component, ZoneTable& zones);

// The alarm a VALARM stands for.
AlarmData readAlarm(icalcomponent_impl* valarm);

// The zone a date-time property's value is written in.
ItemZone zoneOfProperty(icalproperty_impl* property, ZoneTable& zones);

// The X- property that carries a reminder's flag.
inline constexpr const char* flaggedPropertyName = "X-ORVO-FLAGGED";

} // namespace orvo::platform::calendarstore
