/*
 * Converts attendee availability between the enum and its text. rawValue() is the one place that
 * holds the spellings: the reverse lookup searches through it, and the reader of Graph's text
 * builds on that lookup, turning a failed match into unknown.
 */
#include "RoridoDizi/Microsoft/MeetingTimes/AttendeeAvailability.h"

namespace orvo::core {

QString rawValue(AttendeeAvailability availability) {
    switch (availability) {
    case AttendeeAvailability::free:
        return QStringLiteral("free");
    case AttendeeAvailability::tentative:
        return QStringLiteral("tentative");
    case AttendeeAvailability::busy:
        return QStringLiteral("busy");
    case AttendeeAvailability::oof:
        return QStringLiteral("oof");
    case AttendeeAvailability::workingElsewhere:
        return QStringLiteral("workingElsewhere");
    case AttendeeAvailability::unknown:
        return QStringLiteral("unknown");
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return {};
}

std::optional<AttendeeAvailability> attendeeAvailabilityFromRaw(const QString& text) {
    // The search covers just the values in this array, so a new enumerator must be added there as
    // well as to the switch, or its text will not be recognised.
    for (AttendeeAvailability availability : kAllAttendeeAvailabilities) {
        if (rawValue(availability) == text)
            return availability;
    }
    return std::nullopt;
}

AttendeeAvailability attendeeAvailabilityFromGraph(const std::optional<QString>& text) {
    if (!text)
        return AttendeeAvailability::unknown;
    return attendeeAvailabilityFromRaw(*text).value_or(AttendeeAvailability::unknown);
}

bool isAvailable(AttendeeAvailability availability) {
    return availability == AttendeeAvailability::free ||
           availability == AttendeeAvailability::workingElsewhere;
}

} // namespace orvo::core
