#pragma once

#include <array>
#include <optional>
#include <utility>

namespace orvo::platform::calendarstore {

// The free/busy state an event shows. `notSupported` is what events of a calendar without
// availabilities read as.
enum class EventAvailability { notSupported, busy, free, tentative, unavailable };

inline constexpr std::array<std::pair<EventAvailability, int>, 5> eventAvailabilityRawValues{{
    {EventAvailability::notSupported, -1},
    {EventAvailability::busy, 0},
    {EventAvailability::free, 1},
    {EventAvailability::tentative, 2},
    {EventAvailability::unavailable, 3},
}};

constexpr int rawValue(EventAvailability availability) {
    for (const auto& [value, raw] : eventAvailabilityRawValues)
        if (value == availability)
            return raw;
    return -1;
}

constexpr std::optional<EventAvailability> eventAvailabilityFromRaw(int raw) {
    for (const auto& [value, candidate] : eventAvailabilityRawValues)
        if (candidate == raw)
            return value;
    return std::nullopt;
}

// The bits of a calendar's set of supported availabilities.
namespace AvailabilityMask {
inline constexpr unsigned none = 0;
inline constexpr unsigned busy = 1;
inline constexpr unsigned free = 2;
inline constexpr unsigned tentative = 4;
inline constexpr unsigned unavailable = 8;
inline constexpr unsigned all = busy | free | tentative | unavailable;
} // namespace AvailabilityMask

// The mask bit of one availability; 0 for `notSupported`.
constexpr unsigned availabilityBit(EventAvailability availability) {
    switch (availability) {
    case EventAvailability::busy: return AvailabilityMask::busy;
    case EventAvailability::free: return AvailabilityMask::free;
    case EventAvailability::tentative: return AvailabilityMask::tentative;
    case EventAvailability::unavailable: return AvailabilityMask::unavailable;
    case EventAvailability::notSupported: break;
    }
    return 0;
}

} // namespace orvo::platform::calendarstore
