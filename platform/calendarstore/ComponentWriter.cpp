/*
 * Writes calendar items into iCalendar components through libical, changing what differs between a
 * desired and an original state and leaving other stored properties alone. A new item starts with
 * newCalendarComponent and addNewItemComponent, which build the shell that applyEventChanges or
 * applyReminderChanges then fills. Both of those return an AppliedChanges record, and stampChange
 * reads it to decide whether the revision number rises, so it belongs after them. WriteContext
 * travels through the calls with the current time, the floating zone, the calendar's abilities and
 * the VCALENDAR that receives time zone definitions. Input that can't be stored raises
 * CalendarStoreError.
 */
#include "platform/calendarstore/ComponentWriter.h"

#include "platform/calendarstore/CalendarStoreError.h"
#include "platform/calendarstore/ItemComponent.h"

#include <QUuid>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace orvo::platform::calendarstore {
namespace {

constexpr const char* productId = "-//Mavelin//Orvo Calendar//EN";
constexpr const char* busyStatusName = "X-MICROSOFT-CDO-BUSYSTATUS";

icalproperty* firstProperty(icalcomponent* component, icalproperty_kind kind) {
    return icalcomponent_get_first_property(component, kind);
}

// Reuses the first property of this kind, so its parameters survive and no duplicate appears, and
// creates one only when none exists. The property takes ownership of the value, so the caller must
// not free it or use it for a second property.
void setValue(icalcomponent* component, icalproperty_kind kind, icalvalue* value) {
    icalproperty* property = firstProperty(component, kind);
    if (!property) {
        property = icalproperty_new(kind);
        icalcomponent_add_property(component, property);
    }
    icalproperty_set_value(property, value);
}

// A missing text removes the property, whereas an empty string is still written, as a property
// with an empty value.
void setText(icalcomponent* component, icalproperty_kind kind, const std::optional<QString>& text) {
    if (!text) {
        removeProperties(component, kind);
        return;
    }
    setValue(component, kind, icalvalue_new_text(toIcal(*text).constData()));
}

// An empty URL counts as no URL and removes the property, unlike an empty string in setText. The
// percent-encoded form is written because a URI value has to stay within ASCII.
void setUrl(icalcomponent* component, const std::optional<QUrl>& url) {
    if (!url || url->isEmpty()) {
        removeProperties(component, ICAL_URL_PROPERTY);
        return;
    }
    setValue(component, ICAL_URL_PROPERTY, icalvalue_new_uri(url->toEncoded().constData()));
}

// X properties share one libical kind and differ by name, so the old one is removed by name rather
// than through setValue, which would take whichever X property came first. Removal comes before
// the null check, so a missing text just clears the property.
void setXText(icalcomponent* component, const char* name, const std::optional<QString>& text) {
    removeProperties(component, ICAL_X_PROPERTY, name);
    if (!text)
        return;
    icalproperty* property = icalproperty_new_x(toIcal(*text).constData());
    icalproperty_set_x_name(property, name);
    icalcomponent_add_property(component, property);
}

// Adds a VTIMEZONE for a system zone once per calendar, since a TZID parameter refers to a
// definition in the same VCALENDAR. UTC, floating and other zone kinds need nothing from here, and
// a context with no VCALENDAR has nowhere to put a definition.
void ensureTimezoneDefinition(WriteContext& context, const ItemZone& zone) {
    if (zone.kind() != ItemZone::Kind::system || !context.vcalendar)
        return;
    const QByteArray tzid = toIcal(zone.tzid());
    // A definition already present under this TZID wins, even if its rules differ from the
    // library's, because other items in the calendar may refer to it.
    for (icalcomponent* existing : childrenOf(context.vcalendar, ICAL_VTIMEZONE_COMPONENT)) {
        icalproperty* identifier = firstProperty(existing, ICAL_TZID_PROPERTY);
        if (identifier && tzid == icalproperty_get_tzid(identifier))
            return;
    }
    icaltimezone* builtin = icaltimezone_get_builtin_timezone(tzid.constData());
    if (!builtin)
        return;
    icalcomponent* definition = icaltimezone_get_component(builtin);
    if (!definition)
        return;
    // The definition belongs to libical's shared zone table, so a clone is edited and attached
    // instead. Its TZID is overwritten because the library may label its zones differently from
    // the identifier written in the item, and the two must match for the reference to resolve.
    icalcomponent* copy = icalcomponent_new_clone(definition);
    if (icalproperty* identifier = firstProperty(copy, ICAL_TZID_PROPERTY))
        icalproperty_set_tzid(identifier, tzid.constData());
    // Drops zone transitions from before 1970 to keep the definition short. The null end time sets
    // no upper limit, so later rules stay.
    icaltimezone_truncate_vtimezone(copy, utcIcal(LocalDateTime::date(1970, 1, 1).atTime(0, 0, 0)),
                                    icaltime_null_time(), 0);
    icalcomponent_add_component(context.vcalendar, copy);
}

// Turns an offset counted from the end into one counted from the start, so stored alarms can be
// compared with wanted ones. With a duration of 3600 seconds, an alarm 300 seconds before the end
// becomes -300 + 3600 = 3300.
Alarm alarmOf(icalcomponent* valarm, double duration) {
    AlarmData data = readAlarm(valarm);
    if (data.relativeToEnd && data.alarm.relativeOffset)
        data.alarm.relativeOffset = *data.alarm.relativeOffset + duration;
    return data.alarm;
}

// Builds a display alarm that no component owns yet, so the caller must attach or free it.
// iCalendar requires a description on such alarms, hence the fallback text for an untitled item.
icalcomponent* newAlarmComponent(const Alarm& alarm, const QString& title) {
    icalcomponent* valarm = icalcomponent_new(ICAL_VALARM_COMPONENT);
    icalcomponent_add_property(valarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
    const QString description = title.isEmpty() ? QStringLiteral("Reminder") : title;
    icalcomponent_add_property(valarm, icalproperty_new_description(toIcal(description).constData()));
    // A trigger holds either a time or a duration. Both start as null so that the one left unset
    // isn't taken for a real value. An absolute date takes precedence over an offset, and offsets
    // are rounded to whole seconds, so -899.6 becomes -900.
    icaltriggertype trigger{};
    trigger.time = icaltime_null_time();
    trigger.duration = icaldurationtype_null_duration();
    if (alarm.absoluteDate)
        trigger.time = utcTime(*alarm.absoluteDate);
    else
        trigger.duration = icaldurationtype_from_int(static_cast<int>(std::lround(alarm.relativeOffset.value_or(0))));
    icalproperty* property = icalproperty_new_trigger(trigger);
    // TRIGGER values are durations by default, so an absolute time has to declare its type.
    if (alarm.absoluteDate)
        icalproperty_add_parameter(property, icalparameter_new_value(ICAL_VALUE_DATETIME));
    icalcomponent_add_property(valarm, property);
    return valarm;
}

// Keeps every stored alarm that still has a match in the wanted list (so alarms keep their
// own properties), removes the others, and adds one new alarm per unmatched wanted one.
void reconcileAlarms(icalcomponent* component, const std::vector<Alarm>& wanted, double duration,
                     const QString& title) {
    std::vector<Alarm> remaining = wanted;
    std::vector<icalcomponent*> doomed;
    for (icalcomponent* valarm : childrenOf(component, ICAL_VALARM_COMPONENT)) {
        // Each match uses up one wanted entry, so duplicates are counted: two equal stored alarms
        // against one wanted keep the first and remove the second.
        const auto match = std::find(remaining.begin(), remaining.end(), alarmOf(valarm, duration));
        if (match != remaining.end())
            remaining.erase(match);
        else
            doomed.push_back(valarm);
    }
    // Removal waits until the scan is over so the child list isn't changed while it is being
    // walked. Detaching a component hands ownership back to the caller, so it must also be freed.
    for (icalcomponent* valarm : doomed) {
        icalcomponent_remove_component(component, valarm);
        icalcomponent_free(valarm);
    }
    for (const Alarm& alarm : remaining) {
        // This check covers just the alarms that would have to be created. A stored location alarm
        // that matches a wanted one was kept above and never gets here. An alarm with neither a
        // date nor an offset is refused as well, as it has no trigger to write.
        if (alarm.proximity != AlarmProximity::none || (!alarm.absoluteDate && !alarm.relativeOffset))
            throw CalendarStoreError(CalendarStoreError::Kind::unsupported,
                                     CalendarStoreError::localized(QStringLiteral("alarmes por local"),
                                                                   QStringLiteral("location alarms")));
        icalcomponent_add_component(component, newAlarmComponent(alarm, title));
    }
}

// TRANSP knows only opaque and transparent, so busy, tentative and unavailable all become opaque
// there and the X property tells them apart. Both are written together so that they can't
// disagree.
void writeAvailability(icalcomponent* component, EventAvailability availability) {
    const char* busyStatus = "BUSY";
    icalproperty_transp transparency = ICAL_TRANSP_OPAQUE;
    switch (availability) {
    case EventAvailability::free:
        busyStatus = "FREE";
        transparency = ICAL_TRANSP_TRANSPARENT;
        break;
    case EventAvailability::tentative: busyStatus = "TENTATIVE"; break;
    case EventAvailability::unavailable: busyStatus = "OOF"; break;
    case EventAvailability::busy:
    case EventAvailability::notSupported: break;
    }
    setValue(component, ICAL_TRANSP_PROPERTY, icalvalue_new_transp(transparency));
    setXText(component, busyStatusName, QString::fromLatin1(busyStatus));
}

std::optional<icalparameter_partstat> partstatOf(ParticipantStatus status) {
    switch (status) {
    case ParticipantStatus::pending: return ICAL_PARTSTAT_NEEDSACTION;
    case ParticipantStatus::accepted: return ICAL_PARTSTAT_ACCEPTED;
    case ParticipantStatus::declined: return ICAL_PARTSTAT_DECLINED;
    case ParticipantStatus::tentative: return ICAL_PARTSTAT_TENTATIVE;
    case ParticipantStatus::delegated: return ICAL_PARTSTAT_DELEGATED;
    case ParticipantStatus::completed: return ICAL_PARTSTAT_COMPLETED;
    case ParticipantStatus::inProcess: return ICAL_PARTSTAT_INPROCESS;
    case ParticipantStatus::unknown: break;
    }
    return std::nullopt;
}

// Writes changed answers and nothing else about attendees: people are paired by URL, and those
// added to or dropped from the desired list are ignored. Returns true only if an ATTENDEE property
// was really altered, so a changed status whose address isn't in the component reports no change.
bool writeAttendeeAnswers(icalcomponent* component, const std::vector<Participant>& desired,
                          const std::vector<Participant>& original) {
    bool changed = false;
    for (const Participant& wanted : desired) {
        const auto before = std::find_if(original.begin(), original.end(),
                                         [&](const Participant& p) { return p.url == wanted.url; });
        if (before == original.end() || before->status == wanted.status)
            continue;
        const auto partstat = partstatOf(wanted.status);
        if (!partstat)
            throw CalendarStoreError(CalendarStoreError::Kind::invalidItem,
                                     CalendarStoreError::localized(QStringLiteral("resposta desconhecida"),
                                                                   QStringLiteral("unknown answer")));
        const QString address = wanted.url.toString();
        for (icalproperty* attendee : propertiesOf(component, ICAL_ATTENDEE_PROPERTY)) {
            if (fromIcal(icalproperty_get_value_as_string(attendee)).compare(address, Qt::CaseInsensitive) != 0)
                continue;
            // Adding a parameter doesn't replace an existing one, so the old answer is removed
            // first. The attendee's other parameters stay.
            icalproperty_remove_parameter_by_kind(attendee, ICAL_PARTSTAT_PARAMETER);
            icalproperty_add_parameter(attendee, icalparameter_new_partstat(*partstat));
            changed = true;
            break;
        }
    }
    return changed;
}

// Reads the stored wall time without converting it to another zone. A missing property or value
// gives a default LocalDateTime.
LocalDateTime currentLocal(icalcomponent* component, icalproperty_kind kind) {
    icalproperty* property = firstProperty(component, kind);
    if (!property || !icalproperty_get_value(property))
        return {};
    return localFromIcal(icalvalue_get_datetime(icalproperty_get_value(property)));
}

// An all-day item's days are the dates its times fall on in its own zone, whatever the
// store's floating zone: a day that starts at midnight in Tokyo is that day, not the
// evening before as Prague sees it.
LocalDateTime wallTimeForWriting(Date instant, const Event& desired, const ItemZone& zone,
                                 const WriteContext& context) {
    if (desired.isAllDay)
        return wallTimeOfInstant(desired.timeZone.value_or(context.floatingZone), instant, true);
    return zone.local(instant, context.floatingZone);
}

// Rewrites start and end together, as a change of zone or all-day state affects both. The stored
// zone is reused only if a DTSTART exists, the item is timed before and after, and the zone is
// unchanged; otherwise zoneForWriting picks one.
void writeEventTimes(icalcomponent* component, const Event& desired, const Event& original,
                     WriteContext& context, AppliedChanges& changes) {
    ZoneTable zones(context.vcalendar);
    icalproperty* startProperty = firstProperty(component, ICAL_DTSTART_PROPERTY);
    // An unchanged zone is written as it was (a TZID the file defines itself stays).
    const bool keepZone = startProperty && !desired.isAllDay && !original.isAllDay &&
                          desired.timeZone == original.timeZone;
    const ItemZone zone = keepZone ? zoneOfProperty(startProperty, zones)
                                   : zoneForWriting(desired.timeZone, desired.isAllDay);
    // Must be read before setTime overwrites DTSTART, because the shift and the all-day
    // transitions below are measured against it.
    const LocalDateTime before = currentLocal(component, ICAL_DTSTART_PROPERTY);
    const bool wasDate = startProperty && before.isDate;
    LocalDateTime start = wallTimeForWriting(desired.start, desired, zone, context);
    LocalDateTime end = wallTimeForWriting(desired.end, desired, zone, context);
    // The end date of an all-day event is exclusive, so it has to lie at least one day after the
    // start. An event with start and end both on 10 May is written as 10 May to 11 May.
    if (desired.isAllDay && end.wallSeconds() <= start.wallSeconds())
        end = start.addingDays(1);
    // A timed event may have no length but not a negative one. The instants are compared instead
    // of the wall times, which can run backwards when clocks are set back.
    if (!desired.isAllDay && desired.end < desired.start)
        end = start;

    if (startProperty)
        setTime(startProperty, start, zone, context);
    else
        addTime(component, ICAL_DTSTART_PROPERTY, start, zone, context);
    // An event may carry DURATION or DTEND but not both, so the form already stored is kept and
    // DTEND is used when neither exists.
    if (icalproperty* duration = firstProperty(component, ICAL_DURATION_PROPERTY)) {
        // Whole days are counted on the calendar, timed events by elapsed time. If clocks jump
        // from 02:00 to 03:00, an event from 01:00 to 04:00 on that day lasts 7200 seconds, not
        // the 10800 its wall times suggest.
        const std::int64_t seconds = desired.isAllDay
                                         ? (end.wallSeconds() - start.wallSeconds())
                                         : static_cast<std::int64_t>(std::max(0.0, desired.end.secondsSince(desired.start)));
        icalproperty_set_duration(duration, icaldurationtype_from_int(static_cast<int>(seconds)));
    } else if (icalproperty* endProperty = firstProperty(component, ICAL_DTEND_PROPERTY)) {
        setTime(endProperty, end, zone, context);
    } else {
        addTime(component, ICAL_DTEND_PROPERTY, end, zone, context);
    }
    changes.times = true;
    // The shift is a difference of wall clocks: moving 09:00 to 10:30 gives 5400, and moving 09:00
    // in Prague to 09:00 in Tokyo gives 0. Without an earlier DTSTART there is nothing to compare,
    // so the shift is 0 and neither transition flag is set.
    changes.startShift = startProperty ? start.wallSeconds() - before.wallSeconds() : 0;
    changes.becameAllDay = startProperty && desired.isAllDay && !wasDate;
    changes.becameTimed = startProperty && !desired.isAllDay && wasDate;
}

void applyCommonChanges(icalcomponent* component, const CalendarItem& desired, const CalendarItem& original,
                        AppliedChanges& changes) {
    // An original without a calendar id may be given any calendar; once it has one, the id can't
    // change here.
    if (desired.calendarId != original.calendarId && !original.calendarId.isEmpty())
        throw CalendarStoreError(CalendarStoreError::Kind::unsupported,
                                 CalendarStoreError::localized(QStringLiteral("mover itens entre calendários"),
                                                               QStringLiteral("moving items between calendars")));
    if (desired.title != original.title) {
        // The title is a plain string, so clearing it writes an empty SUMMARY instead of removing
        // the property.
        setText(component, ICAL_SUMMARY_PROPERTY, desired.title);
        changes.any = true;
    }
    if (desired.location != original.location) {
        setText(component, ICAL_LOCATION_PROPERTY, desired.location);
        changes.any = true;
    }
    if (desired.notes != original.notes) {
        setText(component, ICAL_DESCRIPTION_PROPERTY, desired.notes);
        changes.any = true;
    }
    if (desired.url != original.url) {
        setUrl(component, desired.url);
        changes.any = true;
    }
}

} // namespace

// Rounds down to a whole second, also before 1970: -0.5 becomes -1, where a plain cast would give
// 0. The count since 1970 is used directly as a UTC wall time.
icaltimetype utcTime(Date instant) {
    return utcIcal(LocalDateTime::fromWallSeconds(
        static_cast<std::int64_t>(std::floor(instant.secondsSince1970()))));
}

// Floating covers both all-day items, whose dates belong to no zone, and timed items without a
// zone. UTC is kept apart because it is written as a UTC time and not through a TZID.
ItemZone zoneForWriting(const std::optional<TimeZone>& zone, bool isAllDay) {
    if (isAllDay || !zone)
        return ItemZone::floating();
    if (isUtcZone(*zone))
        return ItemZone::utc();
    return ItemZone::system(*zone, zone->identifier());
}

// Expects a wall time that is already in the given zone, as no conversion happens here. The old
// TZID and VALUE parameters go first, since a leftover TZID would contradict a UTC or date value
// and a leftover VALUE could name the wrong type. For a date the zone is ignored altogether.
void setTime(icalproperty* property, const LocalDateTime& local, const ItemZone& zone, WriteContext& context) {
    icalproperty_remove_parameter_by_kind(property, ICAL_TZID_PARAMETER);
    icalproperty_remove_parameter_by_kind(property, ICAL_VALUE_PARAMETER);
    icaltimetype time = floatingIcal(local);
    if (!local.isDate) {
        if (zone.kind() == ItemZone::Kind::utc) {
            time = utcIcal(local);
        } else if (zone.kind() != ItemZone::Kind::floating) {
            icalproperty_add_parameter(property, icalparameter_new_tzid(toIcal(zone.tzid()).constData()));
            ensureTimezoneDefinition(context, zone);
        }
    }
    icalvalue* value = local.isDate ? icalvalue_new_date(time) : icalvalue_new_datetime(time);
    icalproperty_set_value(property, value);
}

// The component owns the property once it is added, so the returned pointer is for further edits
// and must not be freed.
icalproperty* addTime(icalcomponent* component, icalproperty_kind kind, const LocalDateTime& local,
                      const ItemZone& zone, WriteContext& context) {
    icalproperty* property = icalproperty_new(kind);
    setTime(property, local, zone, context);
    icalcomponent_add_property(component, property);
    return property;
}

// Replaces the whole set of RRULE properties, so an empty list ends the repetition. Every rule is
// parsed before the first removal, so an invalid text throws while the stored rules are still
// intact.
void writeRules(icalcomponent* component, const std::vector<QString>& rules) {
    std::vector<icalrecurrencetype> parsed;
    for (const QString& text : rules) {
        icalrecurrencetype rule = icalrecurrencetype_from_string(toIcal(text).constData());
        // The presence of RSCALE has to be noted before the pointer is freed. Rules that had one
        // are refused, so those copied into the list hold a null pointer there and never a freed
        // one.
        const bool otherCalendar = rule.rscale != nullptr;
        std::free(rule.rscale); // the parser's copy is ours; such rules are refused below
        if (rule.freq == ICAL_NO_RECURRENCE || otherCalendar)
            throw CalendarStoreError(CalendarStoreError::Kind::invalidItem,
                                     CalendarStoreError::localized(QStringLiteral("regra de repetição inválida"),
                                                                   QStringLiteral("invalid repetition rule")) +
                                         QLatin1String(" “") + text + QLatin1String("”"));
        parsed.push_back(rule);
    }
    removeProperties(component, ICAL_RRULE_PROPERTY);
    for (const icalrecurrencetype& rule : parsed)
        icalcomponent_add_property(component, icalproperty_new_rrule(rule));
}

// Compares field by field, so properties the model has no difference for keep their stored form.
// Pass rulesAllowed as false when the component stands for a single occurrence, which can't have a
// repetition of its own.
AppliedChanges applyEventChanges(icalcomponent* component, const Event& desired, const Event& original,
                                 WriteContext& context, bool rulesAllowed) {
    AppliedChanges changes;
    applyCommonChanges(component, desired, original, changes);
    if (desired.start != original.start || desired.end != original.end ||
        desired.isAllDay != original.isAllDay || desired.timeZone != original.timeZone) {
        writeEventTimes(component, desired, original, context, changes);
        changes.any = true;
    }
    if (desired.alarms != original.alarms) {
        // The original length is used because stored end-relative alarms were read against it. If
        // an event grows from 3600 to 7200 seconds, an alarm 300 seconds before the end still
        // matches a wanted offset of 3300 and isn't replaced.
        reconcileAlarms(component, desired.alarms, original.end.secondsSince(original.start), desired.title);
        changes.any = true;
    }
    // A desired value of notSupported leaves the stored availability as it is. For other changes
    // the context must have a calendar, whose bit mask says which values it accepts.
    if (desired.availability != original.availability && desired.availability != EventAvailability::notSupported) {
        if (!(context.calendar->supportedAvailabilities & availabilityBit(desired.availability)))
            throw CalendarStoreError(CalendarStoreError::Kind::unsupported,
                                     CalendarStoreError::localized(QStringLiteral("essa disponibilidade"),
                                                                   QStringLiteral("this availability")));
        writeAvailability(component, desired.availability);
        changes.any = true;
    }
    if (desired.recurrenceRules != original.recurrenceRules) {
        if (!rulesAllowed)
            throw CalendarStoreError(CalendarStoreError::Kind::unsupported,
                                     CalendarStoreError::localized(QStringLiteral("mudar a repetição de uma só ocorrência"),
                                                                   QStringLiteral("changing the repetition of one occurrence")));
        writeRules(component, desired.recurrenceRules);
        changes.rules = true;
        changes.any = true;
    }
    if (writeAttendeeAnswers(component, desired.attendees, original.attendees))
        changes.any = true;
    return changes;
}

// Works like applyEventChanges, but a reminder has a due date given in components, in place of a
// start and an end.
AppliedChanges applyReminderChanges(icalcomponent* component, const Reminder& desired, const Reminder& original,
                                    WriteContext& context) {
    AppliedChanges changes;
    applyCommonChanges(component, desired, original, changes);
    if (desired.due != original.due) {
        if (!desired.due) {
            removeProperties(component, ICAL_DUE_PROPERTY);
        } else {
            const DateComponents& due = *desired.due;
            // Year, month and day are required. Without an hour the due date is a plain date, and
            // a minute or second given alone is ignored; an hour of 9 alone means 09:00:00. These
            // checks run before the old DUE is removed, so a refused date leaves it in place.
            if (!due.year || !due.month || !due.day)
                throw CalendarStoreError(CalendarStoreError::Kind::invalidItem,
                                         CalendarStoreError::localized(QStringLiteral("data de vencimento incompleta"),
                                                                       QStringLiteral("incomplete due date")));
            LocalDateTime local = LocalDateTime::date(*due.year, *due.month, *due.day);
            if (due.hour)
                local = local.atTime(*due.hour, due.minute.value_or(0), due.second.value_or(0));
            if (!local.isValid())
                throw CalendarStoreError(CalendarStoreError::Kind::invalidItem,
                                         CalendarStoreError::localized(QStringLiteral("data de vencimento inválida"),
                                                                       QStringLiteral("invalid due date")));
            const ItemZone zone = zoneForWriting(due.timeZone, local.isDate);
            removeProperties(component, ICAL_DUE_PROPERTY);
            addTime(component, ICAL_DUE_PROPERTY, local, zone, context);
        }
        changes.any = true;
        changes.times = true;
    }
    // COMPLETED and PERCENT-COMPLETE are cleared in both directions and added back only for a
    // finished reminder, so a reopened one keeps no trace of being done. A finished reminder
    // without a completion date gets the current time.
    if (desired.isCompleted != original.isCompleted || desired.completionDate != original.completionDate) {
        removeProperties(component, ICAL_COMPLETED_PROPERTY);
        removeProperties(component, ICAL_PERCENTCOMPLETE_PROPERTY);
        if (desired.isCompleted) {
            setValue(component, ICAL_STATUS_PROPERTY, icalvalue_new_status(ICAL_STATUS_COMPLETED));
            icalcomponent_add_property(component, icalproperty_new_completed(utcTime(desired.completionDate.value_or(context.now))));
            icalcomponent_add_property(component, icalproperty_new_percentcomplete(100));
        } else {
            setValue(component, ICAL_STATUS_PROPERTY, icalvalue_new_status(ICAL_STATUS_NEEDSACTION));
        }
        changes.any = true;
    }
    if (desired.priority != original.priority) {
        if (desired.priority < 0 || desired.priority > 9)
            throw CalendarStoreError(CalendarStoreError::Kind::invalidItem,
                                     CalendarStoreError::localized(QStringLiteral("prioridade fora de 0 a 9"),
                                                                   QStringLiteral("priority outside 0 to 9")));
        // In iCalendar a priority of 0 means undefined, the same as having no property, so it is
        // removed. The range is checked only when the priority changes.
        if (desired.priority == 0)
            removeProperties(component, ICAL_PRIORITY_PROPERTY);
        else
            setValue(component, ICAL_PRIORITY_PROPERTY, icalvalue_new_integer(desired.priority));
        changes.any = true;
    }
    if (desired.flagged != original.flagged) {
        setXText(component, flaggedPropertyName,
                 desired.flagged ? std::optional(QStringLiteral("TRUE")) : std::nullopt);
        changes.any = true;
    }
    if (desired.tags != original.tags) {
        removeProperties(component, ICAL_CATEGORIES_PROPERTY);
        // Each tag gets a CATEGORIES property of its own, and the old ones are all replaced, so
        // the stored order follows the desired list.
        for (const QString& tag : desired.tags)
            icalcomponent_add_property(component, icalproperty_new_categories(toIcal(tag).constData()));
        changes.any = true;
    }
    if (desired.alarms != original.alarms) {
        // A reminder has no length, so the duration is 0 and end-relative offsets are compared as
        // they stand.
        reconcileAlarms(component, desired.alarms, 0, desired.title);
        changes.any = true;
    }
    if (desired.recurrenceRules != original.recurrenceRules) {
        writeRules(component, desired.recurrenceRules);
        changes.rules = true;
        changes.any = true;
    }
    return changes;
}

// Both time stamps are renewed on every call and share one instant. SEQUENCE rises only for
// changed times or rules, the kind of revision that can make earlier attendee answers outdated; a
// new title alone leaves it. A missing SEQUENCE counts as 0, so the first such change writes 1,
// and a stored 3 becomes 4.
void stampChange(icalcomponent* component, const AppliedChanges& changes, const WriteContext& context) {
    const icaltimetype now = utcTime(context.now);
    setValue(component, ICAL_DTSTAMP_PROPERTY, icalvalue_new_datetime(now));
    setValue(component, ICAL_LASTMODIFIED_PROPERTY, icalvalue_new_datetime(now));
    if (changes.times || changes.rules) {
        icalproperty* sequence = firstProperty(component, ICAL_SEQUENCE_PROPERTY);
        const int next = sequence ? icalproperty_get_sequence(sequence) + 1 : 1;
        setValue(component, ICAL_SEQUENCE_PROPERTY, icalvalue_new_integer(next));
    }
}

// Libical is configured before the first component is made. VERSION and PRODID are mandatory in a
// VCALENDAR, and the returned pointer owns the whole tree, including items added later.
IcalComponentPtr newCalendarComponent() {
    configureLibical();
    IcalComponentPtr calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid(productId));
    return calendar;
}

// The calendar owns the new component, so the returned pointer is valid only as long as the
// calendar is and must not be freed. Times, title and the rest are left to the apply functions. A
// later stampChange updates this DTSTAMP in place through setValue, while CREATED keeps its first
// value.
icalcomponent* addNewItemComponent(icalcomponent* vcalendar, icalcomponent_kind kind, const QString& uid,
                                   const WriteContext& context) {
    icalcomponent* component = icalcomponent_new(kind);
    icalcomponent_add_property(component, icalproperty_new_uid(toIcal(uid).constData()));
    icalcomponent_add_property(component, icalproperty_new_dtstamp(utcTime(context.now)));
    icalcomponent_add_property(component, icalproperty_new_created(utcTime(context.now)));
    icalcomponent_add_component(vcalendar, component);
    return component;
}

} // namespace orvo::platform::calendarstore
