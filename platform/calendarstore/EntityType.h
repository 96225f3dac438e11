#pragma once

namespace orvo::platform::calendarstore {

// The two kinds of item the store keeps: events (VEVENT) and reminders (VTODO). Access is
// granted and calendars are listed per kind.
enum class EntityType { event, reminder };

} // namespace orvo::platform::calendarstore
