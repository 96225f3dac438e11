#pragma once

#include "RoridoDizi/Events/DateProviding.h"
#include "RoridoDizi/Events/EventDeletionScope.h"
#include "RoridoDizi/Events/EventStatus.h"
#include "RoridoDizi/Events/EventUpdate.h"
#include "RoridoDizi/Meetings/MeetingAttendee.h"
#include "RoridoDizi/Meetings/MeetingDraft.h"
#include "RoridoDizi/Microsoft/Graph/GraphCalendar.h"
#include "RoridoDizi/Microsoft/Graph/GraphClient.h"
#include "RoridoDizi/Microsoft/Graph/GraphEvent.h"
#include "RoridoDizi/Microsoft/Graph/GraphNewEvent.h"
#include "RoridoDizi/Recurrence/EventRecurrence.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/TimeZone.h"

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace orvo::core {

// The events of one calendar in a period, and whether the cap cut the period short.
struct GraphEventsPage {
    std::vector<GraphEvent> events;
    bool truncated = false;
};

// The Microsoft Graph calendar operations: the resource paths, queries and bodies of
// calendars and events. It answers in Graph's own records; the mapper turns them into the
// agenda's models. Ids are Graph's raw ids, without the app's "ms:" prefix. It keeps no state
// between calls; make it with std::make_shared. Main thread only.
class GraphCalendarService : public std::enable_shared_from_this<GraphCalendarService> {
public:
    // `dates` supplies the user's calendar (zone and first weekday) and the clock.
    GraphCalendarService(std::shared_ptr<GraphClient> client, double joinURLPollDelaySeconds,
                         std::shared_ptr<const DateProviding> dates);

    // The 24 fields every event read selects, comma-separated.
    static const QString& eventFields();
    static QString calendarPath(const QString& calendarId);
    static QString eventPath(const QString& eventId);

    std::chrono::nanoseconds joinURLPollDelay() const { return joinURLPollDelay_; }

    // --- Reads
    // The user's calendars in Graph's order; more than 2000 are cut without notice.
    QCoro::Task<std::vector<GraphCalendar>> calendars();
    // The events of the calendar from `from` to `to`, in order of start, without cancelled
    // ones. Reading stops once `limit` events are held; `truncated` tells the end is missing.
    QCoro::Task<GraphEventsPage> eventsPage(QString calendarId, platform::Date from,
                                            platform::Date to, qsizetype limit);
    QCoro::Task<std::vector<GraphEvent>> events(QString calendarId, platform::Date from,
                                                platform::Date to, qsizetype limit);

    // --- Creation, online meetings and answers
    // Creates the event; for a Teams meeting, reads it again (up to four times, a poll delay
    // apart) until Graph has added the join link. A calendar that refuses Teams fails with
    // GraphCalendarServiceError::teamsNotAllowed.
    QCoro::Task<GraphEvent> createEvent(QString calendarId, MeetingDraft draft);
    // The creation body of a draft; `firstWeekday` (1 = Sunday) is the user's, for a rule.
    static GraphNewEvent newEvent(const MeetingDraft& draft, int firstWeekday);
    // Start and end as Graph texts: all-day as the midnights around the days, in "UTC";
    // with `wallClock` as the zone's wall-clock times; otherwise in UTC.
    static std::pair<GraphDateTimeZone, GraphDateTimeZone> times(platform::Date start,
                                                                 platform::Date end, bool isAllDay,
                                                                 const platform::TimeZone& timeZone,
                                                                 bool wallClock);
    // Whole minutes before the start of an alert offset, halves away from zero, at least 0.
    static qint64 reminderMinutes(double alertOffset);
    // A Teams meeting without an event; its join link when Graph gave a valid one.
    QCoro::Task<std::optional<QUrl>> createOnlineMeeting(QString subject, platform::Date start,
                                                         platform::Date end);
    // Accepts, tentatively accepts or declines; pending and unknown send nothing.
    QCoro::Task<void> respond(QString eventId, EventStatus status);

    // --- Update
    // One PATCH for the edit; a change of repeat rule on an occurrence goes to its series.
    // `occurrence` is the start of the edited occurrence, a fallback date for a new rule.
    QCoro::Task<void> updateEvent(QString eventId, EventUpdate update,
                                  std::optional<platform::Date> occurrence);
    // The PATCH body of an edit, without "recurrence" and "attendees". `currentZone` stands
    // in when the edit names no zone.
    static QJsonObject patchBody(const EventUpdate& update, const platform::TimeZone& currentZone);
    // The server's attendees and the added ones, each address once (any case), the first
    // kept; answers are dropped.
    static QJsonArray mergedAttendees(const QJsonArray& existing,
                                      const std::vector<MeetingAttendee>& adding);
    // A Graph {"dateTime", "timeZone"} object as an instant; the zone defaults to UTC.
    static std::optional<platform::Date> parseDateTime(const QJsonObject& value);

    // --- Deletion, series rule, people
    // Deletes the event; with `futureEvents` on an occurrence, ends its series the day
    // before it instead (or deletes the series when that day comes before it starts).
    QCoro::Task<void> deleteEvent(QString eventId, platform::Date occurrenceStart,
                                  EventDeletionScope scope);
    // The repeat rule of the event or of its series; `timeZone` when the rule names none
    // that can be found.
    QCoro::Task<std::optional<EventRecurrence>> recurrence(QString eventId,
                                                           platform::TimeZone timeZone);
    // Up to eight invitees from the user's people list; nothing for fewer than 2 characters.
    QCoro::Task<std::vector<MeetingAttendee>> searchPeople(QString text);

private:
    // One "$select" query item. Queries are built outside the coroutines: g++ 12 cannot
    // compile a braced list inside a co_await expression.
    static GraphClient::QueryItems selecting(const QString& fields);
    platform::Calendar userCalendarIn(const platform::TimeZone& zone) const;
    QCoro::Task<GraphEvent> awaitJoinLink(GraphEvent event);
    QCoro::Task<void> cutSeries(QString eventId, QString masterId, platform::Date occurrenceStart);

    std::shared_ptr<GraphClient> client_;
    std::chrono::nanoseconds joinURLPollDelay_;
    std::shared_ptr<const DateProviding> dates_;
};

} // namespace orvo::core
