#pragma once

#include "RoridoDizi/Microsoft/Graph/GraphDateTimeZone.h"
#include "RoridoDizi/Microsoft/Graph/GraphEventParts.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <vector>

namespace orvo::core {

// One event, occurrence or series master as Graph returns it. The written form is also how
// the delta sync stores events, and reading it back gives an equal event.
struct GraphEvent {
    QString id;
    std::optional<QString> iCalUId;
    std::optional<QString> subject;
    std::optional<QString> bodyPreview;
    std::optional<GraphItemBody> body;
    GraphDateTimeZone start;
    GraphDateTimeZone end;
    std::optional<bool> isAllDay;
    std::optional<bool> isCancelled;
    std::optional<bool> isOrganizer;
    std::optional<GraphLocation> location;
    std::optional<QString> webLink;
    std::optional<bool> isOnlineMeeting;
    std::optional<GraphOnlineMeetingInfo> onlineMeeting;
    std::optional<QString> onlineMeetingUrl;
    std::optional<std::vector<GraphAttendee>> attendees; // an empty list is not an absent one
    std::optional<GraphRecipient> organizer;
    std::optional<GraphResponseStatus> responseStatus; // the signed-in user's own answer
    std::optional<QString> type; // "singleInstance", "occurrence", "exception", "seriesMaster"
    std::optional<QString> seriesMasterId;
    std::optional<QString> importance;
    std::optional<QString> showAs;
    std::optional<QStringList> categories;
    // The only fields that change after an event is made.
    std::optional<bool> isReminderOn;
    std::optional<qint64> reminderMinutesBeforeStart;

    static GraphEvent fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    // The bytes QJsonDocument would make of toJson, written without building the object: the
    // delta file holds thousands of events.
    void write(platform::JsonWriter& writer) const;

    // The link that joins the online meeting: the meeting's "joinUrl" when it has one, else
    // the older "onlineMeetingUrl"; none when the chosen text is no valid URL.
    std::optional<QUrl> joinURL() const;
    // The text of that link exactly as Graph sent it; none when there is no valid link.
    std::optional<QString> joinURLText() const;

    friend bool operator==(const GraphEvent&, const GraphEvent&) = default;
};

} // namespace orvo::core
