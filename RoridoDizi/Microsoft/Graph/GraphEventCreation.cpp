// Creating events and online meetings, answering invitations, and the time texts that
// creation and update share.
#include "RoridoDizi/Microsoft/Graph/GraphCalendarService.h"

#include "RoridoDizi/Microsoft/Graph/GraphCalendarServiceError.h"
#include "RoridoDizi/Microsoft/Graph/GraphDate.h"
#include "RoridoDizi/Microsoft/Graph/GraphOnlineMeeting.h"
#include "RoridoDizi/Microsoft/Graph/GraphResponseComment.h"

#include <cmath>
#include <limits>

namespace orvo::core {

using namespace Qt::StringLiterals;

using platform::Calendar;
using platform::CalendarComponent;
using platform::Date;
using platform::TimeZone;

namespace {

// Bounds the wait in awaitJoinLink: at most four sleeps and four reads follow the creation, and
// then the event is returned with or without a link.
constexpr int kJoinLinkRereads = 4;

QString onlineMeetingsScope() {
    return u"OnlineMeetings.ReadWrite"_s;
}

// Only the date fields are used: 5 March 2024 gives "2024-03-05T00:00:00". A missing year, month
// or day falls back to 0, 1 and 1.
QString midnight(const platform::DateComponents& day) {
    return QString::asprintf("%04d-%02d-%02dT00:00:00", day.year.value_or(0), day.month.value_or(1),
                             day.day.value_or(1));
}

platform::DateComponents dayOf(Date date, const Calendar& calendar) {
    return calendar.components(
        {CalendarComponent::year, CalendarComponent::month, CalendarComponent::day}, date);
}

// A calendar refuses a Teams meeting with a 400 that names the online meeting.
bool isTeamsRefusal(const GraphClientError& error) {
    return error.status() == 400 && error.graphMessage() &&
           error.graphMessage()->contains(u"onlineMeeting"_s, Qt::CaseInsensitive);
}

// Pending and unknown are not answers that can be sent; they give no action, and respond then
// returns without a request.
std::optional<QString> actionFor(EventStatus status) {
    switch (status) {
    case EventStatus::accepted:
        return u"accept"_s;
    case EventStatus::maybe:
        return u"tentativelyAccept"_s;
    case EventStatus::declined:
        return u"decline"_s;
    case EventStatus::pending:
    case EventStatus::unknown:
        break;
    }
    return std::nullopt;
}

// The notes come first and the link follows after a blank line. With neither the text is empty,
// and newEvent then sets no body at all.
QString bodyContent(const MeetingDraft& draft) {
    const QString notes = draft.notes.value_or(QString());
    if (!draft.url)
        return notes;
    const QString link = draft.url->toString(QUrl::FullyEncoded);
    return notes.isEmpty() ? link : notes + u"\n\n"_s + link;
}

} // namespace

std::pair<GraphDateTimeZone, GraphDateTimeZone>
GraphCalendarService::times(Date start, Date end, bool isAllDay, const TimeZone& timeZone,
                            bool wallClock) {
    // The days are taken in the given zone but labelled UTC, because Graph wants all-day events to
    // run from midnight to midnight with an exclusive end. The day that holds `end` counts as the
    // last one: 10 March 09:00 to 11 March 17:00 becomes 10 March 00:00 to 12 March 00:00.
    if (isAllDay) {
        const Calendar calendar(Calendar::Identifier::gregorian, platform::Locale::posix(),
                                timeZone);
        const Date firstDay = calendar.startOfDay(start);
        // An end before the start is raised to the first day, so the range cannot run backwards.
        const Date lastDay = std::max(calendar.startOfDay(end), firstDay);
        // A calendar day is added, not 24 hours, so a day of 23 or 25 hours at a clock change
        // still leads to the next date.
        const Date after =
            calendar.dateByAdding(CalendarComponent::day, 1, lastDay).value_or(lastDay);
        const QString utc = u"UTC"_s;
        return {{midnight(dayOf(start, calendar)), utc}, {midnight(dayOf(after, calendar)), utc}};
    }
    // With wallClock the local time is sent under the zone's own name, so a series keeps its hour
    // across clock changes. In summer, 09:00 in Berlin goes out as 09:00 "Europe/Berlin" that way,
    // and as 07:00 "UTC" otherwise.
    const TimeZone zone = wallClock ? timeZone : TimeZone::utc();
    const QString name = wallClock ? timeZone.identifier() : u"UTC"_s;
    return {{GraphDate::format(start, zone), name}, {GraphDate::format(end, zone), name}};
}

qint64 GraphCalendarService::reminderMinutes(double alertOffset) {
    // Offsets beyond any real reminder (or not numbers at all) are held to the nearest sane
    // value instead of overflowing.
    if (std::isnan(alertOffset))
        return 0;
    // Offsets are seconds, negative before the start: -900 gives 15, -100 rounds to 2, and 300,
    // after the start, is held to 0. NaN must be handled before this, since clamp would let it
    // through to the integer cast.
    const double minutes = std::round(alertOffset / -60.0);
    constexpr double longest = std::numeric_limits<std::int32_t>::max();
    return static_cast<qint64>(std::clamp(minutes, 0.0, longest));
}

GraphNewEvent GraphCalendarService::newEvent(const MeetingDraft& draft, int firstWeekday) {
    // A repeating event has to be tied to its zone even when the draft does not pin one; a UTC
    // start would shift the local hour at a clock change.
    const bool wallClock = draft.pinsTimeZone || draft.recurrence.has_value();
    auto [start, end] = times(draft.start, draft.end, draft.isAllDay, draft.timeZone, wallClock);

    GraphNewEvent event;
    event.subject = draft.title;
    const QString content = bodyContent(draft);
    if (!content.isEmpty())
        event.body = GraphItemBody{u"text"_s, content};
    event.start = std::move(start);
    event.end = std::move(end);
    event.isAllDay = draft.isAllDay;
    if (draft.location)
        event.location = GraphLocation{draft.location};
    for (const MeetingAttendee& attendee : draft.attendees)
        event.attendees.push_back(
            {GraphEmailAddress{attendee.name, attendee.email}, u"required"_s});
    event.isOnlineMeeting = draft.isTeamsMeeting;
    if (draft.isTeamsMeeting)
        event.onlineMeetingProvider = u"teamsForBusiness"_s;
    // Set in both cases, so a draft without alerts says false instead of leaving the choice open.
    // Only the first offset is used, as the event has room for one reminder.
    event.isReminderOn = !draft.alertOffsets.empty();
    if (!draft.alertOffsets.empty())
        event.reminderMinutesBeforeStart = reminderMinutes(draft.alertOffsets.front());
    if (draft.availability)
        event.showAs = graphShowAs(*draft.availability);
    // The rule is worked out in the draft's zone, the same one the start and end above were
    // written in, so both agree on which day the series begins.
    if (draft.recurrence) {
        const Calendar calendar =
            Calendar(Calendar::Identifier::gregorian, platform::Locale::posix(), draft.timeZone)
                .withFirstWeekday(firstWeekday);
        event.recurrence = GraphJSON{draft.recurrence->graphJSON(draft.start, calendar)};
    }
    return event;
}

QCoro::Task<GraphEvent> GraphCalendarService::createEvent(QString calendarId, MeetingDraft draft) {
    // Keeps the service alive while the coroutine is suspended, even if the caller drops its last
    // reference. The service must therefore be owned by a shared_ptr.
    auto self = shared_from_this();
    const QJsonObject body = newEvent(draft, dates_->calendar().firstWeekday()).toJson();
    try {
        GraphEvent created =
            co_await client_->post<GraphEvent>(calendarPath(calendarId) + u"/events"_s, body);
        if (!draft.isTeamsMeeting)
            co_return created;
        // Awaited inside the try block, so an error from the rereads passes through the same
        // handler as one from the post.
        co_return co_await awaitJoinLink(std::move(created));
    } catch (const GraphClientError& error) {
        // Only a Teams draft can turn into teamsNotAllowed; other errors go on to the caller
        // unchanged.
        if (draft.isTeamsMeeting && isTeamsRefusal(error))
            throw GraphCalendarServiceError::teamsNotAllowed();
        throw;
    }
}

// Graph adds the Teams link to a new event a moment after creating it.
QCoro::Task<GraphEvent> GraphCalendarService::awaitJoinLink(GraphEvent event) {
    auto self = shared_from_this();
    // The link is tested before the first sleep, so an event that already has one returns at once.
    // joinURL also counts an invalid link as missing, which leads to another read.
    for (int reread = 0; reread < kJoinLinkRereads && !event.joinURL(); ++reread) {
        co_await client_->sleep(
            std::chrono::duration_cast<std::chrono::milliseconds>(joinURLPollDelay_));
        event = co_await client_->get<GraphEvent>(eventPath(event.id), selecting(eventFields()));
    }
    co_return event;
}

QCoro::Task<std::optional<QUrl>> GraphCalendarService::createOnlineMeeting(QString subject,
                                                                           Date start, Date end) {
    auto self = shared_from_this();
    const GraphNewOnlineMeeting body{subject, GraphDate::iso8601(start), GraphDate::iso8601(end)};
    const GraphOnlineMeeting meeting = co_await client_->post<GraphOnlineMeeting>(
        u"me/onlineMeetings"_s, body.toJson(), QStringList(onlineMeetingsScope()));
    if (!meeting.joinWebUrl)
        co_return std::nullopt;
    // Validity alone is not enough: a text such as "meet/abc" parses as a valid relative URL,
    // which could not be opened by itself.
    const QUrl link(*meeting.joinWebUrl, QUrl::StrictMode);
    if (!link.isValid() || link.isRelative())
        co_return std::nullopt;
    co_return link;
}

QCoro::Task<void> GraphCalendarService::respond(QString eventId, EventStatus status) {
    auto self = shared_from_this();
    // Settled before anything is sent; the action then becomes the last segment of the event's
    // path, as in ".../accept".
    const auto action = actionFor(status);
    if (!action)
        co_return;
    const QJsonObject body = GraphResponseComment{true}.toJson();
    co_await client_->postNoContent(eventPath(eventId) + u'/' + *action, body);
}

} // namespace orvo::core
