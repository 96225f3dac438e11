/*
 * Bridges libical's C interface and the store's own types, and gives the store ways to walk a
 * component tree that are independent of its depth. Properties and children are first gathered
 * into vectors; the walking, searching and removing functions then work from those, so what they
 * do in a loop cannot disturb libical's cursor. Tree walks keep their own stack on the heap
 * instead of recursing. Component and property pointers handed out stay owned by the tree they
 * came from and die with it.
 */
#include "platform/calendarstore/IcalSupport.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

namespace orvo::platform::calendarstore {

void configureLibical() {
    static std::once_flag once;
    // These settings are global to libical. Threads that arrive during the first call wait for it,
    // so none parses under the defaults, and later calls change nothing.
    std::call_once(once, [] {
        ical_set_unknown_token_handling_setting(ICAL_ASSUME_IANA_TOKEN);
        icalerror_set_errors_are_fatal(0);
    });
}

LocalDateTime localFromIcal(const icaltimetype& time) {
    // The zone of the libical value is not carried over, so a caller that needs it must read it
    // separately. For a date the clock fields stay zero whatever libical holds in them.
    LocalDateTime local{time.year, time.month, time.day, 0, 0, 0, time.is_date != 0};
    if (!local.isDate) {
        local.hour = time.hour;
        local.minute = time.minute;
        local.second = time.second;
    }
    return local;
}

icaltimetype floatingIcal(const LocalDateTime& local) {
    // Starting from libical's null value gives the fields not set below a defined content.
    icaltimetype time = local.isDate ? icaltime_null_date() : icaltime_null_time();
    time.year = local.year;
    time.month = local.month;
    time.day = local.day;
    if (!local.isDate) {
        time.hour = local.hour;
        time.minute = local.minute;
        time.second = local.second;
    }
    time.is_date = local.isDate ? 1 : 0;
    time.zone = nullptr;
    return time;
}

icaltimetype utcIcal(const LocalDateTime& local) {
    icaltimetype time = floatingIcal(local);
    // Nothing is converted here: the wall values are only labelled as UTC, so 09:30 goes out as
    // 09:30 UTC and the caller must pass UTC values. A date gets no zone, since it names a day and
    // not an instant.
    if (!local.isDate)
        time.zone = icaltimezone_get_utc_timezone();
    return time;
}

std::vector<icalproperty*> propertiesOf(icalcomponent* component, icalproperty_kind kind) {
    std::vector<icalproperty*> found;
    for (icalproperty* property = icalcomponent_get_first_property(component, kind); property;
         property = icalcomponent_get_next_property(component, kind))
        found.push_back(property);
    return found;
}

std::vector<icalcomponent*> childrenOf(icalcomponent* component, icalcomponent_kind kind) {
    std::vector<icalcomponent*> found;
    for (icalcomponent* child = icalcomponent_get_first_component(component, kind); child;
         child = icalcomponent_get_next_component(component, kind))
        found.push_back(child);
    return found;
}

void IcalComponentDeleter::operator()(icalcomponent* root) const {
    // Children are taken off first to last, so that each is found at the head of its
    // parent's list, and libical frees only components without children.
    std::vector<icalcomponent*> pending{root};
    while (!pending.empty()) {
        icalcomponent* component = pending.back();
        pending.pop_back();
        while (icalcomponent* child =
                   icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT)) {
            // Detaching the child is what moves the loop on: left in place, it would be found
            // first again without end. It also means that a parent can be freed before its
            // children, which wait in the list on their own.
            icalcomponent_remove_component(component, child);
            pending.push_back(child);
        }
        icalcomponent_free(component);
    }
}

void forEachComponent(icalcomponent* root, const std::function<void(icalcomponent*)>& visit) {
    std::vector<icalcomponent*> pending{root};
    while (!pending.empty()) {
        icalcomponent* component = pending.back();
        pending.pop_back();
        // The visit comes before the children are gathered, so children it adds or removes are
        // taken into account. It must not free the component it is given, which is read again
        // right after.
        visit(component);
        for (icalcomponent* child : childrenOf(component, ICAL_ANY_COMPONENT))
            pending.push_back(child);
    }
}

int componentDepth(icalcomponent* root) {
    int deepest = 0;
    // Each entry carries its own depth, as there is no call stack to count. A calendar holding an
    // event that holds an alarm gives 1, 2 and 3, so the result is 3.
    std::vector<std::pair<icalcomponent*, int>> pending{{root, 1}};
    while (!pending.empty()) {
        const auto [component, depth] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, depth);
        for (icalcomponent* child : childrenOf(component, ICAL_ANY_COMPONENT))
            pending.emplace_back(child, depth + 1);
    }
    return deepest;
}

QString namedParameter(icalproperty* property, const char* name) {
    // Parameters libical knows (FILENAME, SIZE…) and those it keeps by name alike: by their
    // written form, "NAME=value".
    for (icalparameter* parameter = icalproperty_get_first_parameter(property, ICAL_ANY_PARAMETER);
         parameter; parameter = icalproperty_get_next_parameter(property, ICAL_ANY_PARAMETER)) {
        // The _r variant gives the caller a buffer to free. It is copied and released before the
        // name is compared, so no way out of the loop leaks it.
        char* written = icalparameter_as_ical_string_r(parameter);
        if (!written)
            continue;
        const QString text = QString::fromUtf8(written);
        icalmemory_free_buffer(written);
        // Only the first equals sign divides name from value: FILENAME="a=b.txt" splits at index 8
        // and gives a=b.txt once the quotes are off.
        const qsizetype equals = text.indexOf(u'=');
        if (equals <= 0 || text.left(equals).compare(QLatin1String(name), Qt::CaseInsensitive) != 0)
            continue;
        QString value = text.mid(equals + 1);
        // The size test keeps a lone quote, which both starts and ends the text, from being taken
        // for a pair.
        if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}

QString propertyName(icalproperty* property) {
    // All X- properties share one kind, so the kind cannot tell them apart and the name has to
    // come from the property itself.
    if (icalproperty_isa(property) == ICAL_X_PROPERTY)
        return fromIcal(icalproperty_get_x_name(property));
    return fromIcal(icalproperty_kind_to_string(icalproperty_isa(property)));
}

void removeProperties(icalcomponent* component, icalproperty_kind kind, const char* xName) {
    for (icalproperty* property : propertiesOf(component, kind)) {
        if (xName && qstricmp(icalproperty_get_x_name(property), xName) != 0)
            continue;
        // The property leaves the component before it is freed, or the tree would keep a dangling
        // pointer. Pointers to it gathered earlier are invalid from here on.
        icalcomponent_remove_property(component, property);
        icalproperty_free(property);
    }
}

icalproperty* firstXProperty(icalcomponent* component, const char* xName) {
    for (icalproperty* property : propertiesOf(component, ICAL_X_PROPERTY)) {
        if (qstricmp(icalproperty_get_x_name(property), xName) == 0)
            return property;
    }
    return nullptr;
}

} // namespace orvo::platform::calendarstore
