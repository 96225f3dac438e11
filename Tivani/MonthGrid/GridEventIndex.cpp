#include "Tivani/MonthGrid/GridEventIndex.h"

#include <algorithm>

namespace orvo::app {

namespace {

std::vector<platform::Date> windowDays(const platform::DateInterval& window,
                                       const platform::Calendar& calendar) {
    return core::CalendarPeriod::days(window, calendar);
}

} // namespace

const std::vector<EventSearchKeys>& FetchedEvents::searchKeys() const {
    std::call_once(foldOnce_, [this] {
        searchKeys_.reserve(events_.size());
        for (const auto& event : events_)
            searchKeys_.push_back(EventSearchKeys::of(event));
    });
    return searchKeys_;
}

GridEventIndex::GridEventIndex(std::shared_ptr<const FetchedEvents> fetched,
                               const platform::Calendar& calendar)
    : fetched_(std::move(fetched)), calendar_(calendar),
      days_(windowDays(fetched_->window(), calendar), calendar) {
    buckets_.resize(days_.size());
    const auto& events = fetched_->events();
    startDays_.reserve(events.size());
    const auto lastDay = static_cast<std::int64_t>(days_.size()) - 1;
    for (std::size_t position = 0; position < events.size(); ++position) {
        const auto& event = events[position];
        const std::int64_t first = dayPosition(event.start);
        startDays_.push_back(first);
        if (event.end < event.start)
            continue;
        // The midnight fix: a span of some length ends on the day of its last second.
        const platform::Date lastSecond =
            event.end != event.start ? event.end.addingSeconds(-1) : event.end;
        const std::int64_t last = dayPosition(lastSecond);
        // Clamped to the window, so an event of many years costs its window's days at most.
        for (auto day = std::max<std::int64_t>(first, 0); day <= std::min(last, lastDay); ++day)
            buckets_[static_cast<std::size_t>(day)].push_back(static_cast<Position>(position));
    }
}

std::int64_t GridEventIndex::dayPosition(platform::Date date) const {
    if (days_.size() == 0 || date < days_.start(0))
        return -1;
    return static_cast<std::int64_t>(days_.firstDayEndingAfter(date));
}

std::optional<std::size_t> GridEventIndex::day(platform::Date date) const {
    const std::int64_t position = dayPosition(date);
    if (position < 0 || position >= static_cast<std::int64_t>(days_.size()))
        return std::nullopt;
    return static_cast<std::size_t>(position);
}

} // namespace orvo::app
