#pragma once

#include "RoridoDizi/Microsoft/Graph/GraphDateTimeZone.h"
#include "RoridoDizi/Microsoft/Graph/GraphEventParts.h"
#include "RoridoDizi/Microsoft/Graph/GraphJSON.h"

#include <QJsonObject>
#include <QString>

#include <optional>
#include <vector>

namespace orvo::core {

// One invitee in the body of an event creation.
struct GraphNewAttendee {
    GraphEmailAddress emailAddress; // a missing name is left out
    QString type;                   // the system sends "required"

    QJsonObject toJson() const;
    friend bool operator==(const GraphNewAttendee&, const GraphNewAttendee&) = default;
};

// The body of an event creation.
struct GraphNewEvent {
    QString subject;
    std::optional<GraphItemBody> body;
    GraphDateTimeZone start;
    GraphDateTimeZone end;
    bool isAllDay = false;
    std::optional<GraphLocation> location;
    std::vector<GraphNewAttendee> attendees; // written as [] when empty
    bool isOnlineMeeting = false;
    std::optional<QString> onlineMeetingProvider;
    bool isReminderOn = false; // false is written too
    std::optional<qint64> reminderMinutesBeforeStart;
    // Set after construction when wanted.
    std::optional<QString> showAs;
    std::optional<GraphJSON> recurrence;

    QJsonObject toJson() const;
    friend bool operator==(const GraphNewEvent&, const GraphNewEvent&) = default;
};

} // namespace orvo::core
