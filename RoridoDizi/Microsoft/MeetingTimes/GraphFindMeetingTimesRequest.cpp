/*
 * Writes the meeting search as the JSON object Graph expects, each record delegating to the
 * toJson() of the records inside it. The keys are Graph's own property names, so renaming a C++
 * field must not change them.
 */
#include "RoridoDizi/Microsoft/MeetingTimes/GraphFindMeetingTimesRequest.h"

#include "RoridoDizi/Microsoft/Graph/GraphRecordSupport.h"

namespace orvo::core {

using namespace Qt::StringLiterals;
using graphrecord::arrayOf;

QJsonObject GraphFindMeetingTimesRequest::Attendee::toJson() const {
    return {{u"type"_s, type}, {u"emailAddress"_s, emailAddress.toJson()}};
}

QJsonObject GraphFindMeetingTimesRequest::TimeSlot::toJson() const {
    return {{u"start"_s, start.toJson()}, {u"end"_s, end.toJson()}};
}

QJsonObject GraphFindMeetingTimesRequest::TimeConstraint::toJson() const {
    return {{u"activityDomain"_s, activityDomain}, {u"timeSlots"_s, arrayOf(timeSlots)}};
}

QJsonObject GraphFindMeetingTimesRequest::toJson() const {
    // No field is left out for being zero, false or empty, so defaults that a caller does not
    // overwrite are sent as real values.
    return {{u"attendees"_s, arrayOf(attendees)},
            {u"timeConstraint"_s, timeConstraint.toJson()},
            {u"meetingDuration"_s, meetingDuration},
            {u"maxCandidates"_s, maxCandidates},
            {u"isOrganizerOptional"_s, isOrganizerOptional},
            {u"returnSuggestionReasons"_s, returnSuggestionReasons},
            {u"minimumAttendeePercentage"_s, minimumAttendeePercentage}};
}

} // namespace orvo::core
