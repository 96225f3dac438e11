#pragma once

namespace orvo::platform::calendarstore {

// How far a change to one occurrence of a recurring event reaches.
enum class Span {
    thisEvent,     // the occurrence alone: an override, or an exception date when removed
    futureEvents,  // the occurrence and every later one: the series is split there
};

} // namespace orvo::platform::calendarstore
