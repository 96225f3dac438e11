/*
 * Reads Graph's answer to a meeting time search from JSON, from the outer result down to each
 * attendee's address. Each fromJson() takes its value as an object and hands nested values to the
 * records below. Dates and availability stay as Graph's text here; GraphMeetingTimesService
 * interprets them later.
 */
#include "RoridoDizi/Microsoft/MeetingTimes/GraphMeetingTimeSuggestionsResult.h"

#include "RoridoDizi/Microsoft/Graph/GraphRecordSupport.h"

#include <cmath>

namespace orvo::core {

using platform::json::optionalMember;
using namespace graphrecord;

namespace {

// The presence test comes first because an empty optional must not be dereferenced. A missing
// number and a non-finite one both come out as none.
std::optional<double> finiteNumber(const QJsonObject& object, QStringView key) {
    const std::optional<double> number = optionalMember<double>(object, key);
    return number && std::isfinite(*number) ? number : std::nullopt;
}

} // namespace

// Both ends are read as required, since a slot lacking either could not be placed in the calendar.
GraphMeetingTimeSuggestion::Slot
GraphMeetingTimeSuggestion::Slot::fromJson(const QJsonValue& value) {
    const QJsonObject object = objectOf(value);
    return {requiredRecord<GraphDateTimeZone>(object, u"start"),
            requiredRecord<GraphDateTimeZone>(object, u"end")};
}

GraphMeetingTimeSuggestion::AttendeeAvailability::Attendee
GraphMeetingTimeSuggestion::AttendeeAvailability::Attendee::fromJson(const QJsonValue& value) {
    return {optionalRecord<GraphEmailAddress>(objectOf(value), u"emailAddress")};
}

GraphMeetingTimeSuggestion::AttendeeAvailability
GraphMeetingTimeSuggestion::AttendeeAvailability::fromJson(const QJsonValue& value) {
    const QJsonObject object = objectOf(value);
    return {optionalRecord<Attendee>(object, u"attendee"),
            optionalMember<QString>(object, u"availability")};
}

GraphMeetingTimeSuggestion GraphMeetingTimeSuggestion::fromJson(const QJsonValue& value) {
    const QJsonObject object = objectOf(value);
    // The values are matched to the struct's fields by position, so their order must follow the
    // declaration. The neighbouring text fields share a type, and swapping them would still
    // compile.
    return {finiteNumber(object, u"confidence"),
            optionalMember<QString>(object, u"organizerAvailability"),
            optionalMember<QString>(object, u"suggestionReason"),
            requiredRecord<Slot>(object, u"meetingTimeSlot"),
            optionalRecords<AttendeeAvailability>(object, u"attendeeAvailability")};
}

GraphMeetingTimeSuggestionsResult
GraphMeetingTimeSuggestionsResult::fromJson(const QJsonValue& value) {
    const QJsonObject object = objectOf(value);
    return {optionalRecords<GraphMeetingTimeSuggestion>(object, u"meetingTimeSuggestions"),
            optionalMember<QString>(object, u"emptySuggestionsReason")};
}

} // namespace orvo::core
