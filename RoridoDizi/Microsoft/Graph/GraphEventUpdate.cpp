// Editing an event: one PATCH, after reading what only the server knows (the series an
// occurrence belongs to, the master's start, the attendees already invited).
#include "RoridoDizi/Microsoft/Graph/GraphCalendarService.h"

#include "RoridoDizi/Microsoft/Graph/GraphDate.h"

#include <QSet>

#include <algorithm>

namespace orvo::core {

using namespace Qt::StringLiterals;

using platform::Calendar;
using platform::CalendarComponent;
using platform::Date;
using platform::TimeZone;

namespace {

const QString kStart = u"start"_s;
const QString kEnd = u"end"_s;
const QString kIsAllDay = u"isAllDay"_s;
const QString kRecurrence = u"recurrence"_s;

// A member that is missing, null or of another type reads as none, so an odd answer from the
// server takes the same fallback as an absent one.
std::optional<QString> stringMember(const QJsonObject& object, const QString& key) {
    const QJsonValue value = object.value(key);
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

std::optional<bool> boolMember(const QJsonObject& object, const QString& key) {
    const QJsonValue value = object.value(key);
    return value.isBool() ? std::optional(value.toBool()) : std::nullopt;
}

std::optional<QJsonObject> objectMemberOf(const QJsonObject& object, const QString& key) {
    const QJsonValue value = object.value(key);
    return value.isObject() ? std::optional(value.toObject()) : std::nullopt;
}

QJsonObject attendeeEntry(const QString& name, const QString& address, const QString& type) {
    return {{u"emailAddress"_s, QJsonObject{{u"name"_s, name}, {u"address"_s, address}}},
            {u"type"_s, type}};
}

// The link follows the notes after a blank line, unless they already contain it, so that saving an
// event again does not repeat it. With only a link set, the notes count as empty and the link
// alone becomes the content.
QString bodyContent(const EventUpdate& update) {
    const QString notes = update.notes.value_or(QString());
    const QString link = update.url.value_or(QString());
    if (link.isEmpty() || notes.contains(link))
        return notes;
    return notes.isEmpty() ? link : notes + u"\n\n"_s + link;
}

// An occurrence (or exception) of a series: it names its master and is not the master.
bool isSeriesMember(const QJsonObject& event) {
    // The second test also holds when "type" is missing, because an empty optional differs from
    // any text; the master id alone then decides.
    return stringMember(event, u"seriesMasterId"_s).has_value() &&
           stringMember(event, u"type"_s) != u"seriesMaster"_s;
}

struct SeriesTimes {
    Date start;
    Date end;
    bool allDay;
};

// The edit's times moved onto the series' first day: the edit gives only the time of day and
// the length (or, all-day, the number of days).
SeriesTimes timesOnSeriesDay(const EventUpdate& update, Date anchor, bool allDay,
                             const Calendar& calendar) {
    // An all-day edit of 3 to 5 March on a series whose first day is 6 January spans 2 days and
    // gives 6 to 8 January. Calendar days are counted, not seconds, so a clock change in between
    // does not alter the number.
    const Date day = calendar.startOfDay(anchor);
    if (allDay) {
        const auto span =
            calendar.dateComponents({CalendarComponent::day}, calendar.startOfDay(*update.start),
                                    calendar.startOfDay(*update.end));
        // An end before the start counts as 0 days, which puts both dates on the series' first
        // day.
        const int days = std::max(span.day.value_or(0), 0);
        const Date end = calendar.dateByAdding(CalendarComponent::day, days, day).value_or(day);
        return {day, end, true};
    }
    // The edit's date is dropped here. An edit of 14:30 to 15:15 on 12 May, with the series
    // anchored on 6 January, gives 14:30 on 6 January and an end 2700 seconds later.
    const auto clock = calendar.components(
        {CalendarComponent::hour, CalendarComponent::minute, CalendarComponent::second},
        *update.start);
    const Date start = calendar
                           .dateBySettingTime(clock.hour.value_or(0), clock.minute.value_or(0),
                                              clock.second.value_or(0), day)
                           .value_or(day);
    // The length is elapsed time; an end before the start gives 0, so the end never precedes the
    // start.
    const double length = std::max(update.end->secondsSince(*update.start), 0.0);
    return {start, start.addingSeconds(length), false};
}

// Inserting replaces a member that exists, so this overwrites the times patchBody wrote for the
// edited occurrence's own day.
void setTimes(QJsonObject& body, const SeriesTimes& times, const TimeZone& zone) {
    const auto [start, end] =
        GraphCalendarService::times(times.start, times.end, times.allDay, zone, true);
    body.insert(kStart, start.toJson());
    body.insert(kEnd, end.toJson());
    body.insert(kIsAllDay, times.allDay);
}

} // namespace

// Gives none when "dateTime" is missing or not a text; a missing zone is read as UTC.
std::optional<Date> GraphCalendarService::parseDateTime(const QJsonObject& value) {
    const auto dateTime = stringMember(value, u"dateTime"_s);
    if (!dateTime)
        return std::nullopt;
    const QString zone = stringMember(value, u"timeZone"_s).value_or(u"UTC"_s);
    return GraphDate::parse({*dateTime, zone});
}

// Only what the edit sets enters the body, since a PATCH leaves unnamed members as they are. The
// result may be empty, which updateEvent checks before sending.
QJsonObject GraphCalendarService::patchBody(const EventUpdate& update,
                                            const TimeZone& currentZone) {
    QJsonObject body;
    if (update.title)
        body.insert(u"subject"_s, *update.title);
    // Start and end are written only as a pair, together with the all-day flag.
    if (update.start && update.end) {
        const bool allDay = update.isAllDay.value_or(false);
        const bool setsRule = update.recurrence && !update.recurrence->isRemove();
        // A zone chosen in the edit or a new rule asks for wall-clock times; removing a rule does
        // not by itself.
        const bool wallClock = update.timeZone.has_value() || setsRule;
        const auto [start, end] = times(*update.start, *update.end, allDay,
                                        update.timeZone.value_or(currentZone), wallClock);
        body.insert(kStart, start.toJson());
        body.insert(kEnd, end.toJson());
        body.insert(kIsAllDay, allDay);
    } else if (update.isAllDay) {
        body.insert(kIsAllDay, *update.isAllDay);
    }
    if (update.location)
        body.insert(u"location"_s, QJsonObject{{u"displayName"_s, *update.location}});
    if (update.notes || update.url)
        body.insert(u"body"_s, QJsonObject{{u"contentType"_s, u"text"_s},
                                           {u"content"_s, bodyContent(update)}});
    // Only true is written; false and unset both leave these members out.
    if (update.isTeamsMeeting.value_or(false)) {
        body.insert(u"isOnlineMeeting"_s, true);
        body.insert(u"onlineMeetingProvider"_s, u"teamsForBusiness"_s);
    }
    // An empty list turns the reminder off, while an unset one leaves it untouched. Of several
    // offsets only the first is sent, as the event has a single reminder member.
    if (update.alertOffsets) {
        body.insert(u"isReminderOn"_s, !update.alertOffsets->empty());
        if (!update.alertOffsets->empty())
            body.insert(u"reminderMinutesBeforeStart"_s,
                        reminderMinutes(update.alertOffsets->front()));
    }
    if (update.availability)
        body.insert(u"showAs"_s, graphShowAs(*update.availability));
    return body;
}

// The patched list replaces the one on the server, so those already invited are written back
// before the new ones. Addresses are compared in lower case and the first entry wins: an optional
// attendee added again with other capitals stays one entry, still optional.
QJsonArray GraphCalendarService::mergedAttendees(const QJsonArray& existing,
                                                 const std::vector<MeetingAttendee>& adding) {
    QSet<QString> seen;
    QJsonArray merged;
    for (const QJsonValue& entryValue : existing) {
        const QJsonObject entry = entryValue.toObject();
        const auto email = objectMemberOf(entry, u"emailAddress"_s);
        const auto address = email ? stringMember(*email, u"address"_s) : std::nullopt;
        if (!address || seen.contains(address->toLower()))
            continue;
        seen.insert(address->toLower());
        merged.append(attendeeEntry(stringMember(*email, u"name"_s).value_or(*address), *address,
                                    stringMember(entry, u"type"_s).value_or(u"required"_s)));
    }
    for (const MeetingAttendee& attendee : adding) {
        if (seen.contains(attendee.email.toLower()))
            continue;
        seen.insert(attendee.email.toLower());
        merged.append(
            attendeeEntry(attendee.name.value_or(attendee.email), attendee.email, u"required"_s));
    }
    return merged;
}

QCoro::Task<void> GraphCalendarService::updateEvent(QString eventId, EventUpdate update,
                                                    std::optional<Date> occurrence) {
    // Keeps the service alive while the coroutine is suspended; the parameters are taken by value
    // for the same reason.
    auto self = shared_from_this();
    const TimeZone zone = update.timeZone.value_or(dates_->calendar().timeZone());
    QJsonObject body = patchBody(update, dates_->calendar().timeZone());
    QString target = eventPath(eventId);

    // The reads come before the single write, so one that throws ends the edit with nothing
    // changed on the server.
    if (update.recurrence) {
        const QJsonObject event = co_await client_->getJSON(
            target, selecting(u"type,seriesMasterId,start,end,isAllDay"_s));
        const Calendar calendar = userCalendarIn(zone);
        const std::optional<EventRecurrence>& rule = update.recurrence->recurrence();
        const auto eventStart = [&] {
            const auto start = objectMemberOf(event, kStart);
            return start ? parseDateTime(*start) : std::nullopt;
        };

        if (isSeriesMember(event)) {
            // From here the whole edit goes to the master: the title and other members already in
            // the body, and the attendees read further down, apply to the series and not to the
            // one occurrence.
            target = eventPath(*stringMember(event, u"seriesMasterId"_s));
            if (!rule) {
                body.insert(kRecurrence, QJsonValue::Null);
                // A start already in the body is the edit's own and is kept. Otherwise the
                // occurrence's members are copied as Graph sent them, zone included.
                if (!body.contains(kStart)) {
                    // The master becomes one event at the occurrence's own time.
                    if (const auto start = objectMemberOf(event, kStart))
                        body.insert(kStart, *start);
                    if (const auto end = objectMemberOf(event, kEnd))
                        body.insert(kEnd, *end);
                    if (const auto allDay = boolMember(event, kIsAllDay))
                        body.insert(kIsAllDay, *allDay);
                }
            } else {
                const QJsonObject master =
                    co_await client_->getJSON(target, selecting(u"start,end,isAllDay"_s));
                const auto masterStart = objectMemberOf(master, kStart);
                // The series keeps its own first day: patching the master with the occurrence's
                // date would move the start of the series there. The occurrence, the edit's start
                // and the present moment serve in turn only when the master's start cannot be
                // read.
                const Date anchor =
                    (masterStart ? parseDateTime(*masterStart) : std::nullopt)
                        .value_or(occurrence.value_or(update.start.value_or(dates_->now())));
                Date seriesStart = anchor;
                if (update.start && update.end) {
                    // patchBody took an unset flag as false; the master's flag stands in here, so
                    // an all-day series stays all-day.
                    const bool allDay =
                        update.isAllDay.value_or(boolMember(master, kIsAllDay).value_or(false));
                    const SeriesTimes times = timesOnSeriesDay(update, anchor, allDay, calendar);
                    setTimes(body, times, zone);
                    seriesStart = times.start;
                }
                // The rule is built from the same start that setTimes wrote, so the two agree on
                // the first day.
                body.insert(kRecurrence, rule->graphJSON(seriesStart, calendar));
            }
        } else if (!rule) {
            body.insert(kRecurrence, QJsonValue::Null);
        } else {
            // Here the patched event is the edited one, so the edit's own start comes first, then
            // the event's present start.
            const Date ruleStart =
                update.start.value_or(eventStart().value_or(occurrence.value_or(dates_->now())));
            body.insert(kRecurrence, rule->graphJSON(ruleStart, calendar));
        }
    }

    if (!update.addedAttendees.empty()) {
        // Read from the event that will be patched, which may by now be the master; another
        // event's list would overwrite the right one.
        const QJsonObject current = co_await client_->getJSON(target, selecting(u"attendees"_s));
        const QJsonValue attendees = current.value(u"attendees"_s);
        const QJsonArray existing = attendees.toArray();
        const bool usable =
            attendees.isArray() && std::all_of(existing.begin(), existing.end(),
                                               [](const QJsonValue& v) { return v.isObject(); });
        body.insert(u"attendees"_s,
                    mergedAttendees(usable ? existing : QJsonArray(), update.addedAttendees));
    }

    // An edit that sets nothing sends no request.
    if (body.isEmpty())
        co_return;
    co_await client_->patch(target, body);
}

} // namespace orvo::core
