#pragma once

#include <QString>

#include <optional>

namespace orvo::core {

// Why a meeting-time search found nothing.
enum class MeetingTimeEmptyReason {
    attendeesUnavailable,
    organizerUnavailable,
    locationsUnavailable,
    unknown
};

// Graph's "emptySuggestionsReason", compared exactly; none and unknown texts read as unknown.
MeetingTimeEmptyReason meetingTimeEmptyReasonFromGraph(const std::optional<QString>& text);

// The sentence shown in place of the suggestions, in the user's language.
QString message(MeetingTimeEmptyReason reason);

} // namespace orvo::core
