#include "RoridoDizi/Events/EventModel.h"

namespace orvo::core {

using platform::CalendarComponent;
using platform::ComparisonResult;

std::optional<platform::TimeZone> EventModel::durationTimeZone(bool forceLocal) const {
    if (forceLocal || !participants.empty())
        return std::nullopt;
    return timeZone;
}

DateRange EventModel::range(std::shared_ptr<const DateProviding> dateProvider,
                            std::optional<platform::TimeZone> zone) const {
    return DateRange(start, end, std::move(zone), std::move(dateProvider));
}

bool EventModel::isInProgress(const DateProviding& dateProvider) const {
    const platform::Calendar providers = dateProvider.calendar();
    const platform::Date now = dateProvider.now();
    return providers.compare(now, start, CalendarComponent::second) !=
               ComparisonResult::ascending &&
           providers.compare(now, end, CalendarComponent::second) == ComparisonResult::ascending;
}

EventModel EventModel::rescheduled(platform::Date newStart, platform::Date newEnd) const {
    EventModel copy = *this;
    copy.start = newStart;
    copy.end = newEnd;
    return copy;
}

} // namespace orvo::core
