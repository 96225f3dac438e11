// The service as a whole and its reads: calendars, and the events of a period.
#include "RoridoDizi/Microsoft/Graph/GraphCalendarService.h"

#include "RoridoDizi/Microsoft/Graph/GraphDate.h"
#include "RoridoDizi/Microsoft/Graph/GraphLog.h"

#include <algorithm>
#include <cmath>

namespace orvo::core {

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(graphLog, "com.mavelin.orvo.agenda.graph")

namespace {

// Twenty full pages of 100, the page size calendarsQuery asks for.
constexpr qsizetype kCalendarLimit = 2000;

// GraphCalendar::fromJson requires id and name, so they must stay selected; another field left out
// here would merely read as absent, without an error.
const QString& calendarFields() {
    static const QString fields = u"id,name,hexColor,color,canEdit,isDefaultCalendar,owner,"
                                  "allowedOnlineMeetingProviders,defaultOnlineMeetingProvider"_s;
    return fields;
}

std::chrono::nanoseconds nanosecondsOf(double seconds) {
    Q_ASSERT_X(std::isfinite(seconds) && seconds >= 0, "GraphCalendarService",
               "the poll delay must be finite and not negative");
    // Where assertions are compiled out, NaN, infinity and negative delays become 0 instead of
    // reaching the integer cast, which is undefined for values it cannot hold. A delay of 1.5
    // gives 1,500,000,000 ns.
    if (!std::isfinite(seconds) || seconds < 0)
        return std::chrono::nanoseconds(0);
    return std::chrono::nanoseconds(static_cast<std::int64_t>(seconds * 1e9));
}

GraphClient::QueryItems calendarsQuery() {
    return {{u"$top"_s, u"100"_s}, {u"$select"_s, calendarFields()}};
}

// The ascending order by start matters to the cap: what gets cut off is then the end of the
// period, as the log message in eventsPage says.
GraphClient::QueryItems calendarViewQuery(const QString& from, const QString& to) {
    return {{u"startDateTime"_s, from},
            {u"endDateTime"_s, to},
            {u"$top"_s, u"250"_s},
            {u"$orderby"_s, u"start/dateTime"_s},
            {u"$select"_s, GraphCalendarService::eventFields()}};
}

} // namespace

GraphClient::QueryItems GraphCalendarService::selecting(const QString& fields) {
    return {{u"$select"_s, fields}};
}

GraphCalendarService::GraphCalendarService(std::shared_ptr<GraphClient> client,
                                           double joinURLPollDelaySeconds,
                                           std::shared_ptr<const DateProviding> dates)
    : client_(std::move(client)), joinURLPollDelay_(nanosecondsOf(joinURLPollDelaySeconds)),
      dates_(std::move(dates)) {
    Q_ASSERT(client_ && dates_);
}

// The list is joined once and kept for the life of the program, so the reference stays valid.
// isCancelled has to stay in it: eventsPage treats an absent flag as not cancelled and would let
// cancelled events through.
const QString& GraphCalendarService::eventFields() {
    static const QString fields =
        QStringList{
            u"id"_s,
            u"iCalUId"_s,
            u"subject"_s,
            u"bodyPreview"_s,
            u"start"_s,
            u"end"_s,
            u"isAllDay"_s,
            u"isCancelled"_s,
            u"isOrganizer"_s,
            u"location"_s,
            u"webLink"_s,
            u"isOnlineMeeting"_s,
            u"onlineMeeting"_s,
            u"onlineMeetingUrl"_s,
            u"attendees"_s,
            u"organizer"_s,
            u"responseStatus"_s,
            u"type"_s,
            u"seriesMasterId"_s,
            u"importance"_s,
            u"showAs"_s,
            u"categories"_s,
            u"isReminderOn"_s,
            u"reminderMinutesBeforeStart"_s,
        }
            .join(u',');
    return fields;
}

// The id is encoded as one segment, so an id such as "a/b" gives "me/calendars/a%2Fb" and not a
// deeper path.
QString GraphCalendarService::calendarPath(const QString& calendarId) {
    return u"me/calendars/"_s + GraphClient::segment(calendarId);
}

QString GraphCalendarService::eventPath(const QString& eventId) {
    return u"me/events/"_s + GraphClient::segment(eventId);
}

// Keeps the user's locale and first weekday, but fixes the calendar system to Gregorian and takes
// the zone from the caller instead of the user's calendar.
platform::Calendar GraphCalendarService::userCalendarIn(const platform::TimeZone& zone) const {
    const platform::Calendar user = dates_->calendar();
    return platform::Calendar(platform::Calendar::Identifier::gregorian, user.locale(), zone)
        .withFirstWeekday(user.firstWeekday());
}

QCoro::Task<std::vector<GraphCalendar>> GraphCalendarService::calendars() {
    // Holds the service alive while the coroutine is suspended, even if the caller lets go of its
    // pointer; the other coroutines here do the same.
    auto self = shared_from_this();
    co_return co_await client_->getAll<GraphCalendar>(u"me/calendars"_s, calendarsQuery(),
                                                      kCalendarLimit);
}

QCoro::Task<GraphEventsPage> GraphCalendarService::eventsPage(QString calendarId,
                                                              platform::Date from,
                                                              platform::Date to, qsizetype limit) {
    auto self = shared_from_this();
    const QString fromText = GraphDate::iso8601(from);
    const QString toText = GraphDate::iso8601(to);
    GraphPages<GraphEvent> pages = co_await client_->getAllPages<GraphEvent>(
        calendarPath(calendarId) + u"/calendarView"_s, calendarViewQuery(fromText, toText), limit);
    if (pages.truncated) {
        qCCritical(graphLog).noquote()
            << u"calendarView: teto de %1 eventos atingido (%2 a %3); o fim do "
               "período ficou de fora"_s.arg(limit)
                   .arg(fromText, toText);
    }
    // Cancelled events are dropped only after paging, so they count towards `limit`: with a limit
    // of 500 and 20 cancelled among them, 480 come back and `truncated` is still true.
    std::erase_if(pages.items,
                  [](const GraphEvent& event) { return event.isCancelled.value_or(false); });
    co_return GraphEventsPage{std::move(pages.items), pages.truncated};
}

// Drops the `truncated` flag, so a caller that must know whether the end is missing has to use
// eventsPage; here a cut shows only in the log.
QCoro::Task<std::vector<GraphEvent>> GraphCalendarService::events(QString calendarId,
                                                                  platform::Date from,
                                                                  platform::Date to,
                                                                  qsizetype limit) {
    auto self = shared_from_this();
    GraphEventsPage page = co_await eventsPage(std::move(calendarId), from, to, limit);
    co_return std::move(page.events);
}

} // namespace orvo::core
