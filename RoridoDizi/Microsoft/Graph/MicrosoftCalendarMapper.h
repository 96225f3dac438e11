#pragma once

#include "RoridoDizi/Calendars/CalendarColor.h"
#include "RoridoDizi/Calendars/CalendarModel.h"
#include "RoridoDizi/Events/EventModel.h"
#include "RoridoDizi/Events/EventStatus.h"
#include "RoridoDizi/Microsoft/Graph/GraphCalendar.h"
#include "RoridoDizi/Microsoft/Graph/GraphEvent.h"
#include "platform/foundation/TimeZone.h"

#include <QString>

#include <optional>

namespace orvo::core {

// Graph calendars and events as the agenda's own models. Pure: it reads its arguments, the
// user's language (for the untitled-event title) and nothing else.
struct MicrosoftCalendarMapper {
    MicrosoftCalendarMapper() = delete;

    // The title of the account every Microsoft calendar belongs to.
    static QString accountTitle() { return QStringLiteral("Microsoft 365"); }

    // `accountEmail` is the signed-in account's address.
    static CalendarModel calendar(const GraphCalendar& calendar, const QString& accountEmail);
    // The calendar's own hex colour when it reads, else its named Graph colour, else the
    // default blue.
    static CalendarColor color(const GraphCalendar& calendar);
    // Graph's answer text as the agenda's answer; unknown texts and none give unknown.
    static EventStatus status(const std::optional<QString>& response);
    // None when the event's start or end cannot be read. All-day events are read in
    // `localZone` (the system's zone), whatever zone Graph named, and end one second before
    // their last midnight.
    static std::optional<EventModel>
    event(const GraphEvent& event, const CalendarModel& calendar, const QString& accountEmail,
          const platform::TimeZone& localZone = platform::TimeZone::current());
};

} // namespace orvo::core
