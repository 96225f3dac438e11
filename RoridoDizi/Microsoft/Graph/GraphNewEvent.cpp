/*
 * Writes the JSON body that creates an event. GraphNewEvent::toJson first lists the members that
 * are always sent, turning the invitees into an array through GraphNewAttendee::toJson, and then
 * adds the optional ones.
 */
#include "RoridoDizi/Microsoft/Graph/GraphNewEvent.h"

#include "RoridoDizi/Microsoft/Graph/GraphRecordSupport.h"

namespace orvo::core {

using namespace graphrecord;

QJsonObject GraphNewAttendee::toJson() const {
    return {{QStringLiteral("emailAddress"), emailAddress.toJson()},
            {QStringLiteral("type"), type}};
}

QJsonObject GraphNewEvent::toJson() const {
    QJsonObject object{
        {QStringLiteral("subject"), subject},
        {QStringLiteral("start"), start.toJson()},
        {QStringLiteral("end"), end.toJson()},
        {QStringLiteral("isAllDay"), isAllDay},
        {QStringLiteral("attendees"), arrayOf(attendees)},
        {QStringLiteral("isOnlineMeeting"), isOnlineMeeting},
        {QStringLiteral("isReminderOn"), isReminderOn},
    };
    // An unset member is left out, not written as null. The record variant is for types that have
    // their own toJson; the other takes plain values.
    insertRecordIfPresent(object, QStringLiteral("body"), body);
    insertRecordIfPresent(object, QStringLiteral("location"), location);
    insertIfPresent(object, QStringLiteral("onlineMeetingProvider"), onlineMeetingProvider);
    insertIfPresent(object, QStringLiteral("reminderMinutesBeforeStart"),
                    reminderMinutesBeforeStart);
    insertIfPresent(object, QStringLiteral("showAs"), showAs);
    insertRecordIfPresent(object, QStringLiteral("recurrence"), recurrence);
    return object;
}

} // namespace orvo::core
