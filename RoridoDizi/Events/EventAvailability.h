#pragma once

#include <QString>

#include <array>
#include <optional>

namespace orvo::core {

// The free/busy state an event shows.
enum class EventAvailability { busy, free, tentative, unavailable };

inline constexpr std::array<EventAvailability, 4> kAllEventAvailabilities = {
    EventAvailability::busy, EventAvailability::free, EventAvailability::tentative,
    EventAvailability::unavailable};

// "busy", "free", "tentative", "unavailable".
QString rawValue(EventAvailability availability);
std::optional<EventAvailability> eventAvailabilityFromRaw(const QString& rawValue);

// The calendar store's availability numbers: 0 busy, 1 free, 2 tentative, 3 unavailable;
// anything else (its "not supported" -1 included) is none.
std::optional<EventAvailability> eventAvailabilityFromEventKit(int value);
int eventKitValue(EventAvailability availability);

// Graph's "showAs": unavailable is written "oof"; "workingElsewhere" reads as busy; any
// other text, or none, reads as none. Comparisons are exact.
QString graphShowAs(EventAvailability availability);
std::optional<EventAvailability>
eventAvailabilityFromGraphShowAs(const std::optional<QString>& showAs);

// Whether a calendar whose availability mask is given offers this state: busy 1, free 2,
// tentative 4, unavailable 8.
bool isSupported(EventAvailability availability, unsigned availabilityMask);

} // namespace orvo::core
