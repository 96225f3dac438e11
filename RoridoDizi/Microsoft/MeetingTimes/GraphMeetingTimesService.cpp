/*
 * Searches for meeting times through Graph and turns the answer into sorted suggestions.
 * searchWindow() is a separate helper for working out the window; findTimes() takes the window
 * already set in the search, sends the body from requestBody() and passes the reply to result().
 * Addresses are lowered on both sides, so that the names in the search can be matched with the
 * people in the reply. The static methods use only their arguments, so they can be called without
 * a client.
 */
#include "RoridoDizi/Microsoft/MeetingTimes/GraphMeetingTimesService.h"

#include "RoridoDizi/Microsoft/Auth/MicrosoftConfig.h"
#include "RoridoDizi/Microsoft/Graph/GraphDate.h"
#include "platform/foundation/TextCase.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace orvo::core {

using namespace Qt::StringLiterals;
using platform::Date;

namespace {

constexpr double kQuarterHour = 900;
constexpr double kDay = 86'400;
constexpr int kLongestWalk = 60;
constexpr double kShortestMinutes = 15;
// Far beyond any search window, and still a whole number a double holds exactly.
constexpr double kLongestMinutes = 9'007'199'254'740'992.0;

// Lets callers loop over an optional list without copying it. The returned reference may point
// into the argument, so that must outlive the loop; the shared empty list is static for the same
// reason.
template <typename T> const std::vector<T>& orEmpty(const std::optional<std::vector<T>>& list) {
    static const std::vector<T> none;
    return list ? *list : none;
}

// 10:07 becomes 10:15, while exactly 10:15 stays as it is.
Date roundedUpToQuarterHour(Date now) {
    // Quarter hours are counted from 1970 here; 2001-01-01, where the system's reference
    // instant lies, is itself on a quarter-hour boundary, so the result is the same.
    return Date::fromSecondsSince1970(std::ceil(now.secondsSince1970() / kQuarterHour) *
                                      kQuarterHour);
}

// Steps by calendar day because a day with a clock change lasts 23 or 25 hours; the fixed 86,400
// seconds serve only when the calendar gives no answer.
Date nextDay(const platform::Calendar& calendar, Date day) {
    return calendar.dateByAdding(platform::CalendarComponent::day, 1, day)
        .value_or(day.addingSeconds(kDay));
}

// Lower-cased address → the name the search gave; the first invitee of an address wins.
QHash<QString, std::optional<QString>>
namesByAddress(const std::vector<MeetingAttendee>& attendees) {
    QHash<QString, std::optional<QString>> names;
    for (const MeetingAttendee& attendee : attendees) {
        const QString key = platform::lowercased(attendee.email);
        if (!names.contains(key))
            names.insert(key, attendee.name);
    }
    return names;
}

// Entries without a usable address are skipped, as they cannot be tied to an invitee. The others
// keep Graph's spelling of the address; only the lookup key is lowered.
std::vector<MeetingTimeSuggestion::Person>
people(const GraphMeetingTimeSuggestion& suggestion,
       const QHash<QString, std::optional<QString>>& names) {
    std::vector<MeetingTimeSuggestion::Person> people;
    for (const auto& entry : orEmpty(suggestion.attendeeAvailability)) {
        if (!entry.attendee || !entry.attendee->emailAddress)
            continue;
        const GraphEmailAddress& address = *entry.attendee->emailAddress;
        if (!address.address || address.address->isEmpty())
            continue;
        // None here means either an address that was not in the search or an invitee without a
        // name; in both cases the name Graph sent is used.
        const std::optional<QString> searchedName =
            names.value(platform::lowercased(*address.address), std::nullopt);
        people.push_back({*address.address, searchedName ? searchedName : address.name,
                          attendeeAvailabilityFromGraph(entry.availability)});
    }
    return people;
}

// A slot that cannot be parsed, or whose end is not after its start, gives none and is dropped by
// result(). A missing confidence counts as 0.
std::optional<MeetingTimeSuggestion>
suggestion(const GraphMeetingTimeSuggestion& graph,
           const QHash<QString, std::optional<QString>>& names) {
    const std::optional<Date> start = GraphDate::parse(graph.meetingTimeSlot.start);
    const std::optional<Date> end = GraphDate::parse(graph.meetingTimeSlot.end);
    if (!start || !end || *end <= *start)
        return std::nullopt;
    return MeetingTimeSuggestion{*start, *end, graph.confidence.value_or(0),
                                 attendeeAvailabilityFromGraph(graph.organizerAvailability),
                                 people(graph, names)};
}

} // namespace

GraphMeetingTimesService::GraphMeetingTimesService(std::shared_ptr<GraphClient> client)
    : client_(std::move(client)) {}

// The search is taken by value because the coroutine needs its attendees again after the reply
// arrives, when a caller's own object might be gone.
QCoro::Task<MeetingTimeResult> GraphMeetingTimesService::findTimes(MeetingTimeSearch search) {
    // The client is held by the frame, so the search survives the service.
    const std::shared_ptr<GraphClient> client = client_;
    // Built before the co_await: g++ 12 mishandles some temporaries inside its expression.
    QString path = QStringLiteral("me/findMeetingTimes");
    QJsonObject body = requestBody(search).toJson();
    QStringList scopes{MicrosoftConfig::sharedCalendarsReadScope};
    const GraphMeetingTimeSuggestionsResult answer =
        co_await client->post<GraphMeetingTimeSuggestionsResult>(std::move(path), std::move(body),
                                                                 std::move(scopes));
    co_return result(answer, search.attendees);
}

// With two business days asked for on a Friday at 16:50, the window starts at 17:00; Friday counts
// as one, the weekend is passed over, Monday counts as two, and the end is Tuesday's midnight.
GraphMeetingTimesService::Window
GraphMeetingTimesService::searchWindow(Date from, Date now, const platform::Calendar& calendar,
                                       int businessDays) {
    const Date start = std::max(roundedUpToQuarterHour(now), calendar.startOfDay(from));
    // Taken from the rounded start, not from `from` or `now`: at 23:50 the rounding already lands
    // on the next day.
    Date day = calendar.startOfDay(start);
    int counted = 0;
    for (int step = 0; step < kLongestWalk; ++step) {
        // Weekend days stop at the first test and so are not counted. Leaving before the step
        // forward keeps `day` on the last counted day, which the return line relies on.
        if (!calendar.isDateInWeekend(day) && ++counted == businessDays)
            break;
        day = nextDay(calendar, day);
    }
    return {start, nextDay(calendar, day)};
}

// 5400 seconds give "PT1H30M", 3600 give "PT1H", and 100 round to 2 minutes and are raised to
// "PT15M". A length that is not finite is treated as 0 and so also gives 15 minutes.
QString GraphMeetingTimesService::isoDuration(double seconds) {
    const double rounded = std::isfinite(seconds) ? std::round(seconds / 60) : 0;
    // The clamp must come before the cast, because converting a double beyond the integer's range
    // is undefined.
    const auto minutes =
        static_cast<qint64>(std::clamp(rounded, kShortestMinutes, kLongestMinutes));
    QString text = u"PT"_s;
    // Zero parts are left out. The 15-minute minimum ensures that at least one part is written, so
    // the text is never a bare "PT".
    if (minutes >= 60)
        text += QString::number(minutes / 60) + u'H';
    if (minutes % 60 != 0)
        text += QString::number(minutes % 60) + u'M';
    return text;
}

GraphFindMeetingTimesRequest
GraphMeetingTimesService::requestBody(const MeetingTimeSearch& search) {
    const platform::TimeZone utc = platform::TimeZone::utc();
    GraphFindMeetingTimesRequest body;
    for (const MeetingAttendee& attendee : search.attendees)
        body.attendees.push_back({u"required"_s, GraphEmailAddress{attendee.name, attendee.email}});
    // The times are formatted in UTC and labelled "UTC"; the two must change together, or the
    // window would shift by the zone's offset.
    body.timeConstraint = {
        u"work"_s,
        {{GraphDateTimeZone{GraphDate::format(search.windowStart, utc), u"UTC"_s},
          GraphDateTimeZone{GraphDate::format(search.windowEnd, utc), u"UTC"_s}}}};
    body.meetingDuration = isoDuration(search.duration);
    body.maxCandidates = maxCandidates;
    body.isOrganizerOptional = false;
    body.returnSuggestionReasons = true;
    body.minimumAttendeePercentage = 50;
    return body;
}

MeetingTimeResult GraphMeetingTimesService::result(const GraphMeetingTimeSuggestionsResult& answer,
                                                   const std::vector<MeetingAttendee>& attendees) {
    const auto names = namesByAddress(attendees);
    std::vector<MeetingTimeSuggestion> suggestions;
    // Unusable slots are skipped one by one, so a single bad entry does not spoil the rest. If
    // none survive, the result is empty even though Graph did send suggestions, and the reason is
    // unknown when Graph gave none.
    for (const GraphMeetingTimeSuggestion& graph : orEmpty(answer.meetingTimeSuggestions)) {
        if (auto usable = suggestion(graph, names))
            suggestions.push_back(std::move(*usable));
    }
    if (suggestions.empty())
        return MeetingTimeResult::empty(
            meetingTimeEmptyReasonFromGraph(answer.emptySuggestionsReason));
    std::stable_sort(suggestions.begin(), suggestions.end(),
                     [](const MeetingTimeSuggestion& a, const MeetingTimeSuggestion& b) {
                         return a.start < b.start;
                     });
    return MeetingTimeResult::suggestions(std::move(suggestions));
}

} // namespace orvo::core
