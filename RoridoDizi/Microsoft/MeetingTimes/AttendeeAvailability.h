#pragma once

#include <QString>

#include <array>
#include <optional>

namespace orvo::core {

// One person's state during a suggested meeting time, as Graph reports it.
enum class AttendeeAvailability { free, tentative, busy, oof, workingElsewhere, unknown };

inline constexpr std::array<AttendeeAvailability, 6> kAllAttendeeAvailabilities = {
    AttendeeAvailability::free,
    AttendeeAvailability::tentative,
    AttendeeAvailability::busy,
    AttendeeAvailability::oof,
    AttendeeAvailability::workingElsewhere,
    AttendeeAvailability::unknown};

// "free", "tentative", "busy", "oof", "workingElsewhere", "unknown".
QString rawValue(AttendeeAvailability availability);
// Exactly a raw value, case-sensitive; none otherwise.
std::optional<AttendeeAvailability> attendeeAvailabilityFromRaw(const QString& rawValue);
// Graph's text: none and every text that is not a raw value read as unknown.
AttendeeAvailability attendeeAvailabilityFromGraph(const std::optional<QString>& text);

// Whether the person can attend: free, or working elsewhere.
bool isAvailable(AttendeeAvailability availability);

} // namespace orvo::core
