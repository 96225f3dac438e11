#pragma once

namespace orvo::app {

// The kind of calendar something new goes into: an event calendar or a reminder list.
enum class CalendarEntityType { event, reminder };

} // namespace orvo::app
