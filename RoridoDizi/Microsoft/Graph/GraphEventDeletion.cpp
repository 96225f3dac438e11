// Deleting events and cutting series short, and reading a series' repeat rule.
#include "RoridoDizi/Microsoft/Graph/GraphCalendarService.h"

#include "RoridoDizi/Microsoft/Graph/GraphDate.h"

namespace orvo::core {

using namespace Qt::StringLiterals;

using platform::Calendar;
using platform::CalendarComponent;
using platform::Date;

namespace {

// A missing key, a null and a value of another type all come out as nullopt, so callers have a
// single case to handle.
std::optional<QString> textMember(const QJsonObject& object, const QString& key) {
    const QJsonValue value = object.value(key);
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

std::optional<QJsonObject> objectMember(const QJsonObject& object, const QString& key) {
    const QJsonValue value = object.value(key);
    return value.isObject() ? std::optional(value.toObject()) : std::nullopt;
}

// The patch carries the rule alone, so the master's other fields stay as they are.
QJsonObject recurrenceBody(const QJsonObject& rule) {
    return {{u"recurrence"_s, rule}};
}

} // namespace

QCoro::Task<void> GraphCalendarService::deleteEvent(QString eventId, Date occurrenceStart,
                                                    EventDeletionScope scope) {
    auto self = shared_from_this();
    // One occurrence can be deleted by its own id without looking at the series; any other scope
    // needs the master's id first.
    if (scope == EventDeletionScope::thisEvent) {
        co_await client_->deleteResource(eventPath(eventId));
        co_return;
    }
    const QJsonObject event =
        co_await client_->getJSON(eventPath(eventId), selecting(u"seriesMasterId,type"_s));
    const auto masterId = textMember(event, u"seriesMasterId"_s);
    // Without a master id there is no series to cut from here, so the event with the given id is
    // deleted itself.
    if (!masterId) {
        co_await client_->deleteResource(eventPath(eventId));
        co_return;
    }
    co_await cutSeries(std::move(eventId), *masterId, occurrenceStart);
}

// Ends the series on the day before the occurrence, in the user's own calendar and zone.
QCoro::Task<void> GraphCalendarService::cutSeries(QString eventId, QString masterId,
                                                  Date occurrenceStart) {
    auto self = shared_from_this();
    const QString masterPath = eventPath(masterId);
    const QJsonObject master =
        co_await client_->getJSON(masterPath, selecting(u"recurrence,start"_s));
    auto rule = objectMember(master, u"recurrence"_s);
    auto range = rule ? objectMember(*rule, u"range"_s) : std::nullopt;
    if (!range) {
        // Without a readable rule only the chosen occurrence can go.
        co_await client_->deleteResource(eventPath(eventId));
        co_return;
    }

    const Calendar calendar = dates_->calendar();
    // The end date of a range is inclusive, so the last day kept is the one before the occurrence:
    // cutting at 15 March ends the series on 14 March.
    const Date cut = calendar.dateByAdding(CalendarComponent::day, -1, occurrenceStart)
                         .value_or(occurrenceStart);
    const QString cutDay = EventRecurrence::graphDay(cut, calendar);
    const auto startDay = textMember(*range, u"startDate"_s);
    // Text order matches date order because both are year-month-day with leading zeros:
    // "2024-03-09" sorts before "2024-03-10". A last day before the first means that nothing of
    // the series would remain, so the master is deleted. Without a start date this test is passed
    // over.
    if (startDay && cutDay < *startDay) {
        co_await client_->deleteResource(masterPath);
        co_return;
    }
    // Whatever way the series ended before, it now ends by date. A count left from a numbered
    // range, say 10 occurrences, would contradict that and is removed.
    range->insert(u"type"_s, u"endDate"_s);
    range->insert(u"endDate"_s, cutDay);
    range->remove(u"numberOfOccurrences"_s);
    // objectMember handed out a copy, so the changed range must be put back into the rule. The
    // rest of the rule returns as it was read.
    rule->insert(u"range"_s, *range);
    co_await client_->patch(masterPath, recurrenceBody(*rule));
}

QCoro::Task<std::optional<EventRecurrence>>
GraphCalendarService::recurrence(QString eventId, platform::TimeZone timeZone) {
    auto self = shared_from_this();
    const QJsonObject event = co_await client_->getJSON(
        eventPath(eventId), selecting(u"type,seriesMasterId,recurrence"_s));
    auto rule = objectMember(event, u"recurrence"_s);
    const auto masterId = textMember(event, u"seriesMasterId"_s);
    // An occurrence holds no rule of its own; it is read from the master at the cost of a second
    // request.
    if (!rule && masterId) {
        const QJsonObject master =
            co_await client_->getJSON(eventPath(*masterId), selecting(u"recurrence"_s));
        rule = objectMember(master, u"recurrence"_s);
    }
    if (!rule)
        co_return std::nullopt;

    // The zone named by the rule wins over the caller's. `timeZone` is used when the range or the
    // name is missing, or when the name maps to no known zone.
    const auto range = objectMember(*rule, u"range"_s);
    const auto zoneName = range ? textMember(*range, u"recurrenceTimeZone"_s) : std::nullopt;
    const auto ruleZone = zoneName ? GraphDate::timeZone(*zoneName) : std::nullopt;
    co_return EventRecurrence::fromGraph(*rule, userCalendarIn(ruleZone.value_or(timeZone)));
}

} // namespace orvo::core
