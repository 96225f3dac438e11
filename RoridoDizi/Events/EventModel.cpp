/*
 * Works out the zone an event's times are shown in, whether it is running now, and copies of it
 * with new times. The zone rules build on each other: universal time counts as no zone, and
 * meetings or a forced local view drop the zone altogether.
 */
#include "RoridoDizi/Events/EventModel.h"

#include <unicode/timezone.h>

namespace orvo::core {

using platform::CalendarComponent;
using platform::ComparisonResult;

namespace {

// Every name of UTC and GMT ("UTC", "Etc/UTC", "Zulu", "GMT", "Etc/Greenwich", …) shares one
// of these two canonical names.
bool isUniversalTime(const platform::TimeZone& zone) {
    icu::UnicodeString identifier;
    zone.icu().getID(identifier);
    icu::UnicodeString canonical;
    UErrorCode status = U_ZERO_ERROR;
    icu::TimeZone::getCanonicalID(identifier, canonical, status);
    return U_SUCCESS(status) && (canonical == icu::UnicodeString(u"Etc/UTC") ||
                                 canonical == icu::UnicodeString(u"Etc/GMT"));
}

} // namespace

std::optional<platform::TimeZone> EventModel::ownTimeZone() const {
    if (timeZone && isUniversalTime(*timeZone))
        return std::nullopt;
    return timeZone;
}

std::optional<platform::TimeZone> EventModel::durationTimeZone(bool forceLocal) const {
    if (forceLocal || !participants.empty())
        return std::nullopt;
    return ownTimeZone();
}

DateRange EventModel::range(std::shared_ptr<const DateProviding> dateProvider,
                            std::optional<platform::TimeZone> zone) const {
    return DateRange(start, end, std::move(zone), std::move(dateProvider));
}

// The start is included and the end is not: an event from 10:00 to 11:00 runs at 10:00:00 but no
// longer at 11:00:00, and one without length never runs.
bool EventModel::isInProgress(const DateProviding& dateProvider) const {
    const platform::Calendar providers = dateProvider.calendar();
    const platform::Date now = dateProvider.now();
    return providers.compare(now, start, CalendarComponent::second) !=
               ComparisonResult::ascending &&
           providers.compare(now, end, CalendarComponent::second) == ComparisonResult::ascending;
}

// The id stays, but isSameOccurrence also compares starts, so a copy with another start no longer
// matches the original.
EventModel EventModel::rescheduled(platform::Date newStart, platform::Date newEnd) const {
    EventModel copy = *this;
    copy.start = newStart;
    copy.end = newEnd;
    return copy;
}

} // namespace orvo::core
