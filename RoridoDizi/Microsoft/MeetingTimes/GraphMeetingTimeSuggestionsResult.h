#pragma once

#include "RoridoDizi/Microsoft/Graph/GraphDateTimeZone.h"
#include "RoridoDizi/Microsoft/Graph/GraphEventParts.h"

#include <QJsonValue>
#include <QString>

#include <optional>
#include <vector>

namespace orvo::core {

// One time Graph suggests for a meeting. Only the slot is required.
struct GraphMeetingTimeSuggestion {
    struct Slot {
        GraphDateTimeZone start;
        GraphDateTimeZone end;

        static Slot fromJson(const QJsonValue& value);
    };

    // One person's state during the slot.
    struct AttendeeAvailability {
        struct Attendee {
            std::optional<GraphEmailAddress> emailAddress;

            static Attendee fromJson(const QJsonValue& value);
        };

        std::optional<Attendee> attendee;
        std::optional<QString> availability;

        static AttendeeAvailability fromJson(const QJsonValue& value);
    };

    // A number that is not finite means nothing as a percentage and reads as none.
    std::optional<double> confidence;
    std::optional<QString> organizerAvailability;
    std::optional<QString> suggestionReason; // read, not used
    Slot meetingTimeSlot;
    std::optional<std::vector<AttendeeAvailability>> attendeeAvailability;

    static GraphMeetingTimeSuggestion fromJson(const QJsonValue& value);
};

// The answer of "me/findMeetingTimes".
struct GraphMeetingTimeSuggestionsResult {
    std::optional<std::vector<GraphMeetingTimeSuggestion>> meetingTimeSuggestions;
    std::optional<QString> emptySuggestionsReason;

    static GraphMeetingTimeSuggestionsResult fromJson(const QJsonValue& value);
};

} // namespace orvo::core
