/*
 * Completes one occurrence of a repeating reminder by moving the series to its next place and
 * leaving a finished copy behind. The next place is looked up first, so that a series with nothing
 * left is returned untouched. The copy is then cloned while the component still has its old times,
 * and only after that is the series changed in place. Values are read from the parsed file, while
 * the changes go to the libical components.
 */
#include "platform/calendarstore/ReminderSeries.h"

#include "platform/calendarstore/RecurrenceExpansion.h"

#include <QUuid>

namespace orvo::platform::calendarstore {
namespace {

// Moves a DTSTART or DUE along its own wall clock, keeping its zone.
void moveTime(icalcomponent* component, icalproperty_kind kind, std::int64_t wallShift,
              ZoneTable& zones, WriteContext& context) {
    // A reminder may have just one of DTSTART and DUE, so a missing property is passed over.
    icalproperty* property = icalcomponent_get_first_property(component, kind);
    if (!property || !icalproperty_get_value(property))
        return;
    const LocalDateTime local =
        localFromIcal(icalvalue_get_datetime(icalproperty_get_value(property)));
    // The date flag is set again after the shift, so that a due date without a time is written
    // back as a date.
    LocalDateTime moved = local.addingSeconds(wallShift);
    moved.isDate = local.isDate;
    setTime(property, moved, zoneOfProperty(property, zones), context);
}

void moveAbsoluteAlarms(icalcomponent* component, double shift) {
    for (icalcomponent* alarm : childrenOf(component, ICAL_VALARM_COMPONENT)) {
        icalproperty* trigger = icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY);
        if (!trigger)
            continue;
        // A trigger relative to the start or due time has a null time here and needs no change,
        // since it follows the moved property.
        icaltriggertype value = icalproperty_get_trigger(trigger);
        if (icaltime_is_null_time(value.time))
            continue;
        // An absolute trigger is in UTC, so its wall seconds can be used directly as seconds since
        // 1970.
        const auto at = static_cast<double>(localFromIcal(value.time).wallSeconds());
        value.time = utcTime(Date::fromSecondsSince1970(at + shift));
        icalproperty_set_trigger(trigger, value);
    }
}

// COUNT=5 becomes COUNT=4. A count of 0 means the rule has no COUNT, so a count of 1 must not be
// lowered: the series would become endless.
void countOneFewer(icalcomponent* component) {
    for (icalproperty* property : propertiesOf(component, ICAL_RRULE_PROPERTY)) {
        icalrecurrencetype rule = icalproperty_get_rrule(property);
        if (rule.count > 1) {
            --rule.count;
            icalproperty_set_rrule(property, rule);
        }
    }
}

void markOpen(icalcomponent* component) {
    removeProperties(component, ICAL_COMPLETED_PROPERTY);
    removeProperties(component, ICAL_PERCENTCOMPLETE_PROPERTY);
    removeProperties(component, ICAL_STATUS_PROPERTY);
    icalcomponent_add_property(component, icalproperty_new_status(ICAL_STATUS_NEEDSACTION));
}

// The occurrence left behind: the reminder as it stood, without its repetition and alarms,
// completed now, under a UID of its own.
CompletedOccurrence completedCopyOf(const ItemDocument& document, icalcomponent* series,
                                    const WriteContext& context) {
    CompletedOccurrence copy{newCalendarComponent(),
                             QUuid::createUuid().toString(QUuid::WithoutBraces)};
    // The copy lives in a calendar of its own, so it needs the zone definitions its times refer
    // to.
    for (icalcomponent* zone : childrenOf(document.calendar.get(), ICAL_VTIMEZONE_COMPONENT))
        icalcomponent_add_component(copy.calendar.get(), icalcomponent_new_clone(zone));
    icalcomponent* item = icalcomponent_new_clone(series);
    for (const icalproperty_kind kind :
         {ICAL_UID_PROPERTY, ICAL_RRULE_PROPERTY, ICAL_RDATE_PROPERTY, ICAL_EXDATE_PROPERTY,
          ICAL_STATUS_PROPERTY, ICAL_COMPLETED_PROPERTY, ICAL_PERCENTCOMPLETE_PROPERTY,
          ICAL_SEQUENCE_PROPERTY})
        removeProperties(item, kind);
    for (icalcomponent* alarm : childrenOf(item, ICAL_VALARM_COMPONENT)) {
        // Removing only detaches the alarm; it must be freed separately.
        icalcomponent_remove_component(item, alarm);
        icalcomponent_free(alarm);
    }
    const icaltimetype now = utcTime(context.now);
    icalcomponent_add_property(item, icalproperty_new_uid(toIcal(copy.uid).constData()));
    icalcomponent_add_property(item, icalproperty_new_status(ICAL_STATUS_COMPLETED));
    icalcomponent_add_property(item, icalproperty_new_completed(now));
    icalcomponent_add_property(item, icalproperty_new_percentcomplete(100));
    removeProperties(item, ICAL_DTSTAMP_PROPERTY);
    icalcomponent_add_property(item, icalproperty_new_dtstamp(now));
    // From here the calendar owns the item.
    icalcomponent_add_component(copy.calendar.get(), item);
    return copy;
}

} // namespace

std::optional<CompletedOccurrence> completeOccurrence(ItemDocument& document,
                                                      WriteContext& context) {
    icalcomponent* series = document.masterComponent();
    const std::optional<ItemComponent>& values = document.file.master;
    if (!series || !values || !values->isSeriesMaster())
        return std::nullopt;
    // A reminder without a start repeats from its due date.
    const std::optional<TimeValue>& start = values->start ? values->start : values->due;
    if (!start)
        return std::nullopt;
    const auto next = nextInstanceAfter(*values, *start, context.floatingZone);
    if (!next)
        return std::nullopt;

    // Must come before the moves below, or the copy would show the next occurrence's times.
    CompletedOccurrence completed = completedCopyOf(document, series, context);
    // DTSTART and DUE move on the wall clock, alarms by elapsed time. For a daily reminder
    // crossing the start of summer time, the wall shift is 86400 seconds but the real one 82800.
    // One wall shift for both properties also keeps the distance between start and due.
    const std::int64_t wallShift = next->wallSeconds() - start->local.wallSeconds();
    const double shift = start->zone.instant(*next, context.floatingZone)
                             .secondsSince(start->instant(context.floatingZone));
    ZoneTable zones(document.calendar.get());
    moveTime(series, ICAL_DTSTART_PROPERTY, wallShift, zones, context);
    moveTime(series, ICAL_DUE_PROPERTY, wallShift, zones, context);
    moveAbsoluteAlarms(series, shift);
    countOneFewer(series);
    markOpen(series);
    return completed;
}

} // namespace orvo::platform::calendarstore
