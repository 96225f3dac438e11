/*
 * The text is parsed by libical into a component tree, and readInvite copies what a test needs out
 * of it into a plain ReadInvite that can be compared field by field. The helpers in detail turn
 * single libical values into strings or instants and keep no state. Order matters: libical is
 * configured before it parses, and the zone is built from the VTIMEZONE before the times that
 * depend on it are converted. The libical objects are freed on return, so the result holds its own
 * copies. With several events, the fields describe the first.
 */
#pragma once

// Reads an iCalendar text back with libical, so that the writer's tests compare what a
// real reader makes of the text rather than the text itself.

#include "platform/calendarstore/IcalSupport.h"
#include "platform/foundation/Date.h"

#include <QString>
#include <QStringList>

#include <libical/ical.h>

#include <memory>
#include <optional>
#include <vector>

namespace orvo::test {

// Equality covers both members, so a person without a name differs from one whose name is empty.
struct ReadPerson {
    QString address; // the value without "mailto:"
    std::optional<QString> commonName;

    friend bool operator==(const ReadPerson&, const ReadPerson&) = default;
};

// Text that doesn't parse leaves the defaults in place, with errors at 0, so a test of a good
// invite has to look at eventCount as well. The instants and the date strings are never filled
// together, and both pairs stay empty when DTSTART or DTEND is missing.
struct ReadInvite {
    int errors = 0; // libical's own error properties anywhere in the text
    int eventCount = 0;
    QString method;
    QStringList eventProperties; // the VEVENT's property names, in order
    QString uid;
    QString summary;
    std::optional<QString> location;
    std::optional<QString> description;
    std::optional<QString> url;
    QString tzid; // of DTSTART; empty for dates
    // Timed: the instants that DTSTART and DTEND name through the file's own VTIMEZONE.
    std::optional<platform::Date> start;
    std::optional<platform::Date> end;
    // All-day: "20260305".
    std::optional<QString> startDate;
    // DTEND as written, with no day taken off: iCalendar end dates are exclusive, so a one-day
    // event on 5 March 2026 has "20260306" here.
    std::optional<QString> endDate;
    // The repeat rule as libical understands it: "WEEKLY interval=2 count=6 byday=MO,WE
    // wkst=SU"; parts absent from the rule are left out, the week start never is.
    std::optional<QString> rule;
    QString transp;
    // Stays -1 when the event has no SEQUENCE, which keeps that case apart from SEQUENCE:0.
    int sequence = -1;
    std::optional<ReadPerson> organizer;
    std::vector<ReadPerson> attendees;
};

namespace detail {

struct ComponentFree {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
// The 1 makes libical free the zone structure itself and not just its contents, as a zone from
// icaltimezone_new needs.
struct ZoneFree {
    void operator()(icaltimezone* zone) const { icaltimezone_free(zone, 1); }
};

// Null means absent and gives nullopt; an empty C string gives a present but empty QString.
inline std::optional<QString> text(const char* value) {
    return value ? std::optional(QString::fromUtf8(value)) : std::nullopt;
}

// The value comes in its iCalendar spelling, where text keeps its backslash escapes. That is why
// summary, location and description are read through libical's own getters instead.
inline std::optional<QString> propertyText(icalcomponent* event, icalproperty_kind kind) {
    icalproperty* property = icalcomponent_get_first_property(event, kind);
    return property ? text(icalproperty_get_value_as_string(property)) : std::nullopt;
}

inline ReadPerson person(icalproperty* property) {
    ReadPerson read;
    QString value = QString::fromUtf8(icalproperty_get_value_as_string(property));
    if (value.startsWith(QLatin1String("mailto:")))
        value = value.mid(7);
    read.address = value;
    if (icalparameter* cn = icalproperty_get_first_parameter(property, ICAL_CN_PARAMETER))
        read.commonName = text(icalparameter_get_cn(cn));
    return read;
}

inline std::optional<QString> dateText(icaltimetype time) {
    return QString::asprintf("%04d%02d%02d", time.year, time.month, time.day);
}

// Parts come out in a fixed order, whatever their order in the RRULE, so two spellings of the same
// rule can give the same string.
inline QString ruleText(const icalrecurrencetype& rule) {
    QStringList parts = {QString::fromUtf8(icalrecur_freq_to_string(rule.freq))};
    // An interval of 1 is the default, so a rule with INTERVAL=1 and one without it read alike.
    if (rule.interval > 1)
        parts += QStringLiteral("interval=%1").arg(rule.interval);
    if (rule.count > 0)
        parts += QStringLiteral("count=%1").arg(rule.count);
    if (!icaltime_is_null_time(rule.until))
        parts += QStringLiteral("until=") + QString::fromUtf8(icaltime_as_ical_string(rule.until));
    QStringList days;
    // libical ends a list with ICAL_RECURRENCE_ARRAY_MAX when it doesn't fill the array; the size
    // check stops the loop when it does.
    for (int index = 0; index < ICAL_BY_DAY_SIZE && rule.by_day[index] != ICAL_RECURRENCE_ARRAY_MAX;
         ++index) {
        // One number packs weekday and position: 2TU is stored as 2 * 8 + 3 = 19, which splits
        // into position 2 and Tuesday. Position 0 means every such weekday and prints no number,
        // and a last Friday prints "-1FR".
        const int position = icalrecurrencetype_day_position(rule.by_day[index]);
        const QString weekday = QString::fromUtf8(
            icalrecur_weekday_to_string(icalrecurrencetype_day_day_of_week(rule.by_day[index])));
        days += (position != 0 ? QString::number(position) : QString()) + weekday;
    }
    if (!days.isEmpty())
        parts += QStringLiteral("byday=") + days.join(u',');
    QStringList monthDays;
    for (int index = 0;
         index < ICAL_BY_MONTHDAY_SIZE && rule.by_month_day[index] != ICAL_RECURRENCE_ARRAY_MAX;
         ++index)
        monthDays += QString::number(rule.by_month_day[index]);
    if (!monthDays.isEmpty())
        parts += QStringLiteral("bymonthday=") + monthDays.join(u',');
    QStringList months;
    for (int index = 0;
         index < ICAL_BY_MONTH_SIZE && rule.by_month[index] != ICAL_RECURRENCE_ARRAY_MAX; ++index)
        months += QString::number(rule.by_month[index]);
    if (!months.isEmpty())
        parts += QStringLiteral("bymonth=") + months.join(u',');
    // Written without a condition because libical fills in Monday when the rule has no WKST.
    parts +=
        QStringLiteral("wkst=") + QString::fromUtf8(icalrecur_weekday_to_string(rule.week_start));
    return parts.join(u' ');
}

// Reads the wall-clock fields in the given zone: 09:30 in a zone one hour ahead of UTC gives the
// instant 08:30 UTC. The time is a copy, so clearing its own zone leaves the caller's value alone
// and lets the argument decide.
inline platform::Date instant(icaltimetype time, icaltimezone* zone) {
    time.zone = nullptr;
    return platform::Date::fromSecondsSince1970(
        static_cast<double>(icaltime_as_timet_with_zone(time, zone)));
}

} // namespace detail

inline ReadInvite readInvite(const QString& written) {
    platform::calendarstore::configureLibical();
    const QByteArray bytes = written.toUtf8();
    std::unique_ptr<icalcomponent, detail::ComponentFree> calendar(
        icalparser_parse_string(bytes.constData()));
    ReadInvite read;
    if (!calendar)
        return read;
    read.errors = icalcomponent_count_errors(calendar.get());
    if (icalproperty* method =
            icalcomponent_get_first_property(calendar.get(), ICAL_METHOD_PROPERTY))
        read.method = QString::fromUtf8(icalproperty_get_value_as_string(method));

    std::unique_ptr<icaltimezone, detail::ZoneFree> zone;
    if (icalcomponent* vtimezone =
            icalcomponent_get_first_component(calendar.get(), ICAL_VTIMEZONE_COMPONENT)) {
        zone.reset(icaltimezone_new());
        // The zone takes ownership of the component it is given. Without the clone, the VTIMEZONE
        // would be freed twice, once with the zone and once with the calendar.
        icaltimezone_set_component(zone.get(), icalcomponent_new_clone(vtimezone));
    }

    icalcomponent* event = icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT);
    // The next-component call continues from the position that the first-component call above left
    // in the calendar, so no other component lookup on it may come between them.
    for (icalcomponent* each = event; each;
         each = icalcomponent_get_next_component(calendar.get(), ICAL_VEVENT_COMPONENT))
        ++read.eventCount;
    if (!event)
        return read;

    for (icalproperty* property : platform::calendarstore::propertiesOf(event, ICAL_ANY_PROPERTY))
        read.eventProperties += QString::fromUtf8(icalproperty_get_property_name(property));
    read.uid = detail::text(icalcomponent_get_uid(event)).value_or(QString());
    read.summary = detail::text(icalcomponent_get_summary(event)).value_or(QString());
    // Looking for the property first keeps the field empty when there is no LOCATION; DESCRIPTION
    // is handled the same way. A missing UID or SUMMARY, by contrast, reads as an empty string.
    if (icalcomponent_get_first_property(event, ICAL_LOCATION_PROPERTY))
        read.location = detail::text(icalcomponent_get_location(event));
    if (icalcomponent_get_first_property(event, ICAL_DESCRIPTION_PROPERTY))
        read.description = detail::text(icalcomponent_get_description(event));
    read.url = detail::propertyText(event, ICAL_URL_PROPERTY);
    if (icalproperty* rrule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY))
        read.rule = detail::ruleText(icalproperty_get_rrule(rrule));
    read.transp = detail::propertyText(event, ICAL_TRANSP_PROPERTY).value_or(QString());
    if (icalproperty* sequence = icalcomponent_get_first_property(event, ICAL_SEQUENCE_PROPERTY))
        read.sequence = icalproperty_get_sequence(sequence);

    icalproperty* dtstart = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    icalproperty* dtend = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY);
    if (dtstart && dtend) {
        const icaltimetype start = icalproperty_get_dtstart(dtstart);
        const icaltimetype end = icalproperty_get_dtend(dtend);
        if (icalparameter* tzid = icalproperty_get_first_parameter(dtstart, ICAL_TZID_PARAMETER))
            read.tzid = QString::fromUtf8(icalparameter_get_tzid(tzid));
        // DTSTART alone decides how both ends are read. A timed event in a text without a
        // VTIMEZONE gets neither start nor end, though tzid may still be set.
        if (start.is_date) {
            read.startDate = detail::dateText(start);
            read.endDate = detail::dateText(end);
        } else if (zone) {
            read.start = detail::instant(start, zone.get());
            read.end = detail::instant(end, zone.get());
        }
    }

    if (icalproperty* organizer = icalcomponent_get_first_property(event, ICAL_ORGANIZER_PROPERTY))
        read.organizer = detail::person(organizer);
    for (icalproperty* attendee :
         platform::calendarstore::propertiesOf(event, ICAL_ATTENDEE_PROPERTY))
        read.attendees.push_back(detail::person(attendee));
    return read;
}

} // namespace orvo::test
