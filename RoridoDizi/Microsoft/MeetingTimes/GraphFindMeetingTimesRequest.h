/*
 * Plain records that mirror the nesting of the request's JSON: attendees, a time constraint
 * holding time slots, and the scalar options beside them. They check nothing themselves, and their
 * memberwise equality lets whole bodies be compared.
 */
#pragma once

#include "RoridoDizi/Microsoft/Graph/GraphDateTimeZone.h"
#include "RoridoDizi/Microsoft/Graph/GraphEventParts.h"

#include <QJsonObject>
#include <QString>

#include <vector>

namespace orvo::core {

// The body of "me/findMeetingTimes". Every field is written.
struct GraphFindMeetingTimesRequest {
    struct Attendee {
        QString type; // the system sends "required"
        GraphEmailAddress emailAddress;

        QJsonObject toJson() const;
        friend bool operator==(const Attendee&, const Attendee&) = default;
    };

    // Each end carries its own time zone, so the two need not share one.
    struct TimeSlot {
        GraphDateTimeZone start;
        GraphDateTimeZone end;

        QJsonObject toJson() const;
        friend bool operator==(const TimeSlot&, const TimeSlot&) = default;
    };

    struct TimeConstraint {
        QString activityDomain; // "work": within the user's working hours
        std::vector<TimeSlot> timeSlots;

        QJsonObject toJson() const;
        friend bool operator==(const TimeConstraint&, const TimeConstraint&) = default;
    };

    std::vector<Attendee> attendees;
    TimeConstraint timeConstraint;
    QString meetingDuration; // ISO 8601, "PT1H30M"
    // These defaults only give the fields a defined value; GraphMeetingTimesService::requestBody()
    // sets all four, with 20 candidates at present.
    int maxCandidates = 0;
    bool isOrganizerOptional = false;
    bool returnSuggestionReasons = false;
    // On a scale of 0 to 100, not 0 to 1: the service sends 50 for one half.
    double minimumAttendeePercentage = 0;

    QJsonObject toJson() const;
    friend bool operator==(const GraphFindMeetingTimesRequest&,
                           const GraphFindMeetingTimesRequest&) = default;
};

} // namespace orvo::core
