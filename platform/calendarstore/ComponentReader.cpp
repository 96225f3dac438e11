// Reading one VEVENT or VTODO into the store's own values.
#include "platform/calendarstore/ItemComponent.h"

#include "platform/calendarstore/IcalSupport.h"
#include "platform/calendarstore/RecurrenceExpansion.h"

#include <stdexcept>

namespace orvo::platform::calendarstore {
namespace {

// Pairs a libical time with its zone, and gives nothing for a null or impossible time. The callers
// decide what that means: requireTime throws, while the recurrence dates skip the entry.
std::optional<TimeValue> readTimeValue(icaltimetype time, icalproperty* property, ZoneTable& zones) {
    if (icaltime_is_null_time(time) || !icaltime_is_valid_time(time))
        return std::nullopt;
    TimeValue value{localFromIcal(time), ItemZone::floating()};
    if (!value.local.isValid())
        return std::nullopt;
    // A date has no zone of its own, so it stays floating and a TZID on the property is not looked
    // at.
    if (value.local.isDate)
        return value;
    // UTC is tested before TZID, so a time that is already UTC keeps that zone even when the
    // property also names another. With neither, the time stays floating.
    if (icaltime_is_utc(time)) {
        value.zone = ItemZone::utc();
    } else if (icalparameter* tzid = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER)) {
        value.zone = zones.forTzid(fromIcal(icalparameter_get_tzid(tzid)));
    }
    return value;
}

// The strict reader: a property that is present but unusable throws, and the message names it
// through `what`.
TimeValue requireTime(icalproperty* property, ZoneTable& zones, const char* what) {
    icalvalue* value = icalproperty_get_value(property);
    // The kind is checked before the value is read as a date-time, because a property can carry
    // another type of value, such as text or a period, or no value at all.
    const icalvalue_kind kind = value ? icalvalue_isa(value) : ICAL_NO_VALUE;
    if (kind != ICAL_DATE_VALUE && kind != ICAL_DATETIME_VALUE)
        throw std::runtime_error(std::string(what) + " is not a date or date-time");
    auto time = readTimeValue(icalvalue_get_datetime(value), property, zones);
    if (!time)
        throw std::runtime_error(std::string(what) + " is not a valid date");
    return *time;
}

// Only an absent property gives nothing; one that is present but broken throws from requireTime,
// so a damaged DUE or DTEND is not mistaken for a missing one.
std::optional<TimeValue> optionalTime(icalcomponent* component, icalproperty_kind kind,
                                      ZoneTable& zones, const char* what) {
    icalproperty* property = icalcomponent_get_first_property(component, kind);
    if (!property)
        return std::nullopt;
    return requireTime(property, zones, what);
}

// Days and seconds stay apart because a day is not always 86,400 seconds long where clocks change.
// P1W2DT1H30M becomes 9 days and 5,400 seconds.
NominalDuration nominal(const icaldurationtype& duration) {
    NominalDuration result{static_cast<std::int64_t>(duration.weeks) * 7 + duration.days,
                           static_cast<std::int64_t>(duration.hours) * 3600 +
                               static_cast<std::int64_t>(duration.minutes) * 60 + duration.seconds};
    // libical keeps the sign apart from its unsigned fields, so it is applied to both parts:
    // -P1DT2H becomes -1 day and -7,200 seconds. The casts above to a signed 64-bit type make this
    // negation possible.
    if (duration.is_neg) {
        result.days = -result.days;
        result.seconds = -result.seconds;
    }
    return result;
}

// Gives the value in its iCalendar written form, without undoing text escapes; readComponent uses
// it for URL, which is not a text value. Titles and notes go through optionalTextValue instead.
std::optional<QString> optionalText(icalcomponent* component, icalproperty_kind kind) {
    icalproperty* property = icalcomponent_get_first_property(component, kind);
    if (!property)
        return std::nullopt;
    return fromIcal(icalproperty_get_value_as_string(property));
}

// A text value is taken decoded, so a summary written as "Lunch\, late" reads "Lunch, late". A
// value of another type has no such form and is taken as written.
QString textValue(icalproperty* property) {
    icalvalue* value = icalproperty_get_value(property);
    if (value && icalvalue_isa(value) == ICAL_TEXT_VALUE)
        return fromIcal(icalvalue_get_text(value));
    return fromIcal(icalproperty_get_value_as_string(property));
}

std::optional<QString> optionalTextValue(icalcomponent* component, icalproperty_kind kind) {
    icalproperty* property = icalcomponent_get_first_property(component, kind);
    if (!property)
        return std::nullopt;
    return textValue(property);
}

// Splits each RRULE into its text, its bounds and a libical rule for the expansion. `start` is the
// time the series repeats from; without it no rule is kept, since there is nothing to count from.
void readRules(icalcomponent* component, const std::optional<TimeValue>& start,
               ItemComponent& item) {
    for (icalproperty* property : propertiesOf(component, ICAL_RRULE_PROPERTY)) {
        icalrecurrencetype rule = icalproperty_get_rrule(property);
        // Rules of other calendar scales cannot be followed on Gregorian dates; the series
        // then shows its first occurrence only.
        if (rule.freq == ICAL_NO_RECURRENCE || rule.rscale != nullptr)
            continue;
        RecurrenceRuleData data;
        // The text is made before UNTIL is cleared below, so it still holds the whole rule. The
        // buffer belongs to the caller and has to be freed once it is copied.
        char* text = icalrecurrencetype_as_string_r(&rule);
        data.text = fromIcal(text);
        icalmemory_free_buffer(text);
        if (!icaltime_is_null_time(rule.until)) {
            TimeValue until{localFromIcal(rule.until), ItemZone::floating()};
            // Only a UTC date-time gets a zone here; an UNTIL that is a date or a local time stays
            // floating.
            if (!until.local.isDate && icaltime_is_utc(rule.until))
                until.zone = ItemZone::utc();
            data.until = until;
        }
        data.count = rule.count;
        // The end moves out of the libical rule into data.until, where it is kept with its zone.
        // The test below and the stored rule therefore both run without an UNTIL.
        rule.until = icaltime_null_time();
        // A rule that can never match (the 30th of February) costs libical a long search at
        // every read; it is found once here and left out.
        if (!start || !ruleHasAnyInstance(rule, start->local))
            continue;
        // The rule is shared and const, so copies of the item can hold the same one without
        // duplicating it or changing it for each other.
        data.rule = std::make_shared<const icalrecurrencetype>(rule);
        item.rules.push_back(std::move(data));
    }
}

// Reads the dates added to a series and those taken out of it. An unreadable date is skipped by
// itself and the rest of the series survives, unlike a bad DTSTART, which throws.
void readRecurrenceDates(icalcomponent* component, ItemComponent& item, ZoneTable& zones) {
    for (icalproperty* property : propertiesOf(component, ICAL_RDATE_PROPERTY)) {
        const icaldatetimeperiodtype value = icalproperty_get_rdate(property);
        RecurrenceDateData date;
        // An RDATE holds either a period or a single time; a null period start means the single
        // time in value.time.
        if (!icaltime_is_null_time(value.period.start)) {
            auto start = readTimeValue(value.period.start, property, zones);
            if (!start)
                continue;
            date.start = *start;
            // A period is written with an end or with a length, and only the one given is stored.
            // A period of PT5H30M gives 0 days and 19,800 seconds.
            if (!icaltime_is_null_time(value.period.end))
                date.periodEnd = readTimeValue(value.period.end, property, zones);
            else
                date.periodDuration = nominal(value.period.duration);
        } else {
            auto start = readTimeValue(value.time, property, zones);
            if (!start)
                continue;
            date.start = *start;
        }
        item.recurrenceDates.push_back(std::move(date));
    }
    for (icalproperty* property : propertiesOf(component, ICAL_EXDATE_PROPERTY)) {
        if (auto date = readTimeValue(icalproperty_get_exdate(property), property, zones))
            item.exceptionDates.push_back(*date);
    }
}

void readAlarms(icalcomponent* component, ItemComponent& item) {
    for (icalcomponent* alarm : childrenOf(component, ICAL_VALARM_COMPONENT)) {
        // An alarm without TRIGGER is left out here, before readAlarm, which would return it with
        // no time set.
        if (icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY))
            item.alarms.push_back(readAlarm(alarm));
    }
}

// Tries the names in order and takes the first that holds a whole number of zero or more. Text
// that does not parse, or a negative number, moves on to the next name; if none fits, the size is
// unknown rather than zero.
std::optional<qint64> sizeParameter(icalproperty* property) {
    for (const char* name : {"SIZE", "X-APPLE-FILESIZE", "X-FILESIZE"}) {
        bool ok = false;
        const qint64 size = namedParameter(property, name).toLongLong(&ok);
        if (ok && size >= 0)
            return size;
    }
    return std::nullopt;
}

// Keeps only attachments given as an address. Data embedded in the file is passed over, and so is
// an address that is malformed or has no scheme, since a relative one has nothing here to be
// resolved against.
void readAttachments(icalcomponent* component, ItemComponent& item) {
    for (icalproperty* property : propertiesOf(component, ICAL_ATTACH_PROPERTY)) {
        icalattach* attach = icalproperty_get_attach(property);
        if (!attach || !icalattach_get_is_url(attach))
            continue;
        const QUrl address(fromIcal(icalattach_get_url(attach)), QUrl::StrictMode);
        if (!address.isValid() || address.scheme().isEmpty())
            continue;
        Attachment attachment;
        for (const char* name : {"FILENAME", "X-FILENAME", "X-APPLE-FILENAME", "X-ORACLE-FILENAME"}) {
            attachment.fileName = namedParameter(property, name);
            if (!attachment.fileName.isEmpty())
                break;
        }
        // When no parameter gives a name, the last part of the address's path serves: a path
        // ending in /docs/plan.pdf gives plan.pdf. It can still be empty, as when the path ends in
        // a slash.
        if (attachment.fileName.isEmpty())
            attachment.fileName = address.fileName();
        attachment.fileSize = sizeParameter(property);
        // Exactly one of the two addresses is set, so a reader can tell a file on this machine
        // from a remote one by which is present.
        if (address.isLocalFile())
            attachment.localUrl = address;
        else
            attachment.url = address;
        item.attachments.push_back(std::move(attachment));
    }
}

// A missing PARTSTAT means the same as NEEDS-ACTION, which is iCalendar's default, so both are
// pending. A status that is present but not listed is unknown instead.
ParticipantStatus statusOf(icalproperty* property) {
    icalparameter* parameter = icalproperty_get_first_parameter(property, ICAL_PARTSTAT_PARAMETER);
    if (!parameter)
        return ParticipantStatus::pending;
    switch (icalparameter_get_partstat(parameter)) {
    case ICAL_PARTSTAT_NEEDSACTION: return ParticipantStatus::pending;
    case ICAL_PARTSTAT_ACCEPTED: return ParticipantStatus::accepted;
    case ICAL_PARTSTAT_DECLINED: return ParticipantStatus::declined;
    case ICAL_PARTSTAT_TENTATIVE: return ParticipantStatus::tentative;
    case ICAL_PARTSTAT_DELEGATED: return ParticipantStatus::delegated;
    case ICAL_PARTSTAT_COMPLETED: return ParticipantStatus::completed;
    case ICAL_PARTSTAT_INPROCESS: return ParticipantStatus::inProcess;
    default: return ParticipantStatus::unknown;
    }
}

// Shared by attendees and the organizer. An empty CN leaves the name unset, so that no participant
// has a blank name.
Participant participantOf(icalproperty* property) {
    Participant participant;
    participant.url = QUrl(fromIcal(icalproperty_get_value_as_string(property)));
    if (icalparameter* name = icalproperty_get_first_parameter(property, ICAL_CN_PARAMETER)) {
        const QString text = fromIcal(icalparameter_get_cn(name));
        if (!text.isEmpty())
            participant.name = text;
    }
    participant.status = statusOf(property);
    return participant;
}

void readParticipants(icalcomponent* component, ItemComponent& item) {
    for (icalproperty* property : propertiesOf(component, ICAL_ATTENDEE_PROPERTY))
        item.attendees.push_back(participantOf(property));
    if (icalproperty* organizer = icalcomponent_get_first_property(component, ICAL_ORGANIZER_PROPERTY)) {
        Participant participant = participantOf(organizer);
        // participantOf would report pending for an organizer without PARTSTAT, as if an answer
        // were awaited; the status is overwritten because an organizer is not being asked.
        participant.status = ParticipantStatus::unknown;
        item.organizer = participant;
    }
}

// The busy status is asked first because it is finer than TRANSP, which only tells free from busy:
// TENTATIVE together with OPAQUE gives tentative. A value not listed falls through to TRANSP, and
// with neither property the result is empty, not busy.
std::optional<EventAvailability> availabilityOf(icalcomponent* component) {
    if (icalproperty* busy = firstXProperty(component, "X-MICROSOFT-CDO-BUSYSTATUS")) {
        const QString value = fromIcal(icalproperty_get_value_as_string(busy)).toUpper();
        if (value == QLatin1String("FREE"))
            return EventAvailability::free;
        if (value == QLatin1String("TENTATIVE"))
            return EventAvailability::tentative;
        if (value == QLatin1String("OOF"))
            return EventAvailability::unavailable;
        if (value == QLatin1String("BUSY") || value == QLatin1String("WORKINGELSEWHERE"))
            return EventAvailability::busy;
    }
    if (icalproperty* transparency = icalcomponent_get_first_property(component, ICAL_TRANSP_PROPERTY)) {
        const icalproperty_transp value = icalproperty_get_transp(transparency);
        if (value == ICAL_TRANSP_TRANSPARENT || value == ICAL_TRANSP_TRANSPARENTNOCONFLICT)
            return EventAvailability::free;
        return EventAvailability::busy;
    }
    return std::nullopt;
}

// Reads what only reminders have. DUE throws when it is broken, while the other fields fall back
// to a plain value or are left as they were.
void readReminderFields(icalcomponent* component, ItemComponent& item, ZoneTable& zones) {
    item.due = optionalTime(component, ICAL_DUE_PROPERTY, zones, "DUE");
    if (icalproperty* status = icalcomponent_get_first_property(component, ICAL_STATUS_PROPERTY))
        item.completed = icalproperty_get_status(status) == ICAL_STATUS_COMPLETED;
    // Comes after STATUS so that it can override it: a completion time marks the reminder
    // completed even if STATUS says NEEDS-ACTION. STATUS:COMPLETED alone gives a completed
    // reminder without a completion time.
    if (icalproperty* completed = icalcomponent_get_first_property(component, ICAL_COMPLETED_PROPERTY)) {
        const icaltimetype time = icalproperty_get_completed(completed);
        if (!icaltime_is_null_time(time)) {
            item.completed = true;
            // No zone is applied, because iCalendar defines COMPLETED as a UTC time; its wall
            // clock seconds are used as the instant.
            item.completedAt = Date::fromSecondsSince1970(
                static_cast<double>(localFromIcal(time).wallSeconds()));
        }
    }
    if (icalproperty* priority = icalcomponent_get_first_property(component, ICAL_PRIORITY_PROPERTY)) {
        const int value = icalproperty_get_priority(priority);
        // iCalendar priorities run from 0 to 9, with 0 for undefined; a value outside that range,
        // such as 12, becomes 0.
        item.priority = value >= 0 && value <= 9 ? value : 0;
    }
    if (icalproperty* flag = firstXProperty(component, flaggedPropertyName)) {
        // Case and surrounding spaces don't matter, so " true " counts as set. A value other than
        // TRUE or 1 clears the flag.
        const QString value = fromIcal(icalproperty_get_value_as_string(flag)).trimmed().toUpper();
        item.flagged = value == QLatin1String("TRUE") || value == QLatin1String("1");
    }
    for (icalproperty* property : propertiesOf(component, ICAL_CATEGORIES_PROPERTY)) {
        const QString tag = fromIcal(icalproperty_get_categories(property)).trimmed();
        if (!tag.isEmpty())
            item.tags.push_back(tag);
    }
}

} // namespace

// Never throws for missing properties: each part that is absent leaves the default in AlarmData,
// and without a TRIGGER the result holds only the proximity and action.
AlarmData readAlarm(icalcomponent* alarm) {
    AlarmData data;
    if (icalproperty* proximity = firstXProperty(alarm, "X-APPLE-PROXIMITY")) {
        const QString value = fromIcal(icalproperty_get_value_as_string(proximity)).toUpper();
        if (value == QLatin1String("ARRIVE") || value == QLatin1String("CONNECT"))
            data.alarm.proximity = AlarmProximity::enter;
        else if (value == QLatin1String("DEPART") || value == QLatin1String("DISCONNECT"))
            data.alarm.proximity = AlarmProximity::leave;
    }
    if (icalproperty* action = icalcomponent_get_first_property(alarm, ICAL_ACTION_PROPERTY)) {
        const icalproperty_action kind = icalproperty_get_action(action);
        // True for the two actions that show or sound something; an alarm that sends mail, for
        // example, gives false.
        data.alarm.showsOrSounds = kind == ICAL_ACTION_DISPLAY || kind == ICAL_ACTION_AUDIO;
    }
    icalproperty* trigger = icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY);
    if (!trigger)
        return data;
    const icaltriggertype value = icalproperty_get_trigger(trigger);
    // A trigger is either a fixed time or an offset, and a null time marks the offset. A fixed
    // time is UTC in iCalendar, so it is used without a zone.
    if (!icaltime_is_null_time(value.time)) {
        const LocalDateTime local = localFromIcal(value.time);
        data.alarm.absoluteDate = Date::fromSecondsSince1970(static_cast<double>(local.wallSeconds()));
    } else {
        const NominalDuration offset = nominal(value.duration);
        // The alarm holds a single number of seconds, so days count as 86,400 here: -PT15M gives
        // -900 and -P1D gives -86,400.
        data.alarm.relativeOffset = static_cast<double>(offset.days * 86'400 + offset.seconds);
        icalparameter* related = icalproperty_get_first_parameter(trigger, ICAL_RELATED_PARAMETER);
        // The offset counts from the start unless RELATED=END is written; the flag is kept because
        // the item's end is not known here.
        data.relativeToEnd = related && icalparameter_get_related(related) == ICAL_RELATED_END;
    }
    return data;
}

// Finds only the zone, in readTimeValue's order: UTC, then TZID, then floating. A property without
// a value counts as floating.
ItemZone zoneOfProperty(icalproperty* property, ZoneTable& zones) {
    icalvalue* value = icalproperty_get_value(property);
    if (!value)
        return ItemZone::floating();
    const icaltimetype time = icalvalue_get_datetime(value);
    if (icaltime_is_utc(time))
        return ItemZone::utc();
    if (icalparameter* tzid = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER))
        return zones.forTzid(fromIcal(icalparameter_get_tzid(tzid)));
    return ItemZone::floating();
}

// Builds the whole item from one component. It throws std::runtime_error when an event has no
// DTSTART or when a main date is present but invalid, so a caller gets either a complete item or
// an exception. Fields such as the address or the attachments are dropped when unusable.
ItemComponent readComponent(icalcomponent* component, ZoneTable& zones) {
    ItemComponent item;
    const icalcomponent_kind kind = icalcomponent_isa(component);
    // Set first, because the checks on the start, the base of the rules and the reminder fields
    // below depend on it. A component that is not a VTODO is read as an event.
    item.kind = kind == ICAL_VTODO_COMPONENT ? ItemComponent::Kind::reminder : ItemComponent::Kind::event;
    if (icalproperty* uid = icalcomponent_get_first_property(component, ICAL_UID_PROPERTY))
        item.uid = fromIcal(icalproperty_get_uid(uid));
    item.title = optionalTextValue(component, ICAL_SUMMARY_PROPERTY).value_or(QString());
    item.location = optionalTextValue(component, ICAL_LOCATION_PROPERTY);
    item.notes = optionalTextValue(component, ICAL_DESCRIPTION_PROPERTY);
    if (auto url = optionalText(component, ICAL_URL_PROPERTY)) {
        const QUrl address(url->trimmed());
        if (address.isValid() && !address.isEmpty())
            item.url = address;
    }

    item.start = optionalTime(component, ICAL_DTSTART_PROPERTY, zones, "DTSTART");
    // Only events need a start; a reminder may have just a due date, or no date at all.
    if (item.kind == ItemComponent::Kind::event && !item.start)
        throw std::runtime_error("an event without DTSTART");
    item.end = optionalTime(component, ICAL_DTEND_PROPERTY, zones, "DTEND");
    // Stored beside the end as written, in days and seconds; no end is computed from it here.
    if (icalproperty* duration = icalcomponent_get_first_property(component, ICAL_DURATION_PROPERTY))
        item.duration = nominal(icalproperty_get_duration(duration));
    // A component with RECURRENCE-ID stands for an occurrence of a series defined elsewhere, so
    // its own RRULE, RDATE and EXDATE are not read; the item then has no repeats of its own.
    if (icalproperty* recurrenceId = icalcomponent_get_first_property(component, ICAL_RECURRENCEID_PROPERTY)) {
        item.recurrenceId = requireTime(recurrenceId, zones, "RECURRENCE-ID");
        icalparameter* range = icalproperty_get_first_parameter(recurrenceId, ICAL_RANGE_PARAMETER);
        // With this range the change covers the named occurrence and those after it; without it,
        // only the one named.
        item.thisAndFuture = range && icalparameter_get_range(range) == ICAL_RANGE_THISANDFUTURE;
    } else {
        // A reminder without a start repeats from its due date, as other programs read it.
        std::optional<TimeValue> base = item.start;
        // DUE is read directly because item.due is still empty: readReminderFields fills it
        // further down.
        if (!base && item.kind == ItemComponent::Kind::reminder)
            base = optionalTime(component, ICAL_DUE_PROPERTY, zones, "DUE");
        readRules(component, base, item);
        readRecurrenceDates(component, item, zones);
    }

    readAlarms(component, item);
    readAttachments(component, item);
    readParticipants(component, item);
    if (icalproperty* geo = icalcomponent_get_first_property(component, ICAL_GEO_PROPERTY)) {
        const icalgeotype value = icalproperty_get_geo(geo);
        item.geo = GeoCoordinates{value.lat, value.lon};
    }
    item.availability = availabilityOf(component);
    if (item.kind == ItemComponent::Kind::reminder)
        readReminderFields(component, item, zones);
    return item;
}

} // namespace orvo::platform::calendarstore
