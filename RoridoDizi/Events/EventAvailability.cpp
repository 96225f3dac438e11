/*
 * Translates an availability to and from stored text, calendar store numbers and Graph's words.
 * Each reading function searches all the states for one whose written form matches, so the two
 * directions stay in step and unknown input gives none.
 */
#include "RoridoDizi/Events/EventAvailability.h"

namespace orvo::core {

QString rawValue(EventAvailability availability) {
    switch (availability) {
    case EventAvailability::busy:
        return QStringLiteral("busy");
    case EventAvailability::free:
        return QStringLiteral("free");
    case EventAvailability::tentative:
        return QStringLiteral("tentative");
    case EventAvailability::unavailable:
        return QStringLiteral("unavailable");
    }
    // Reached only by a value outside the enum.
    return {};
}

std::optional<EventAvailability> eventAvailabilityFromRaw(const QString& text) {
    for (EventAvailability availability : kAllEventAvailabilities) {
        if (rawValue(availability) == text)
            return availability;
    }
    return std::nullopt;
}

std::optional<EventAvailability> eventAvailabilityFromEventKit(int value) {
    for (EventAvailability availability : kAllEventAvailabilities) {
        if (eventKitValue(availability) == value)
            return availability;
    }
    return std::nullopt;
}

// The number is the case's position in the enum, so reordering the cases would change both these
// numbers and the mask bits in isSupported.
int eventKitValue(EventAvailability availability) {
    return static_cast<int>(availability);
}

QString graphShowAs(EventAvailability availability) {
    if (availability == EventAvailability::unavailable)
        return QStringLiteral("oof");
    return rawValue(availability);
}

std::optional<EventAvailability>
eventAvailabilityFromGraphShowAs(const std::optional<QString>& showAs) {
    if (!showAs)
        return std::nullopt;
    // Read only: no state writes this word, so an event read this way is written back as "busy".
    if (*showAs == u"workingElsewhere")
        return EventAvailability::busy;
    for (EventAvailability availability : kAllEventAvailabilities) {
        if (graphShowAs(availability) == *showAs)
            return availability;
    }
    return std::nullopt;
}

// The state's number is its bit position: mask 5 (binary 101) offers busy and tentative, but not
// free.
bool isSupported(EventAvailability availability, unsigned availabilityMask) {
    return (availabilityMask & (1u << static_cast<unsigned>(availability))) != 0;
}

} // namespace orvo::core
