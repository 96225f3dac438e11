#include "Tivani/MonthGrid/GridEventIndex.h"

#include <QHash>

#include <algorithm>

namespace orvo::app {

namespace {

std::vector<platform::Date> windowDays(const platform::DateInterval& window,
                                       const platform::Calendar& calendar) {
    return core::CalendarPeriod::days(window, calendar);
}

// A series whose occurrences all differ (each with notes of its own) would otherwise be
// compared with every part made for it so far.
constexpr std::size_t partsComparedPerId = 8;

// Whether the event is the shared part once its times are left out. The part takes the
// event's times for the comparison and gives them back, which spares copying the event.
bool differsOnlyInTimes(const core::EventModel& event, core::EventModel& sharedPart) {
    sharedPart.start = event.start;
    sharedPart.end = event.end;
    const bool same = event == sharedPart;
    sharedPart.start = sharedPart.end = platform::Date();
    return same;
}

} // namespace

FetchedEvents::FetchedEvents(const std::vector<core::EventModel>& events,
                             platform::DateInterval window)
    : window_(window) {
    occurrences_.reserve(events.size());
    // The parts made so far for each id, newest last: a series' occurrences carry its id.
    QHash<QString, std::vector<std::uint32_t>> partsById;
    for (const core::EventModel& event : events) {
        std::vector<std::uint32_t>& parts = partsById[event.id];
        const auto compared = parts.end() - static_cast<std::ptrdiff_t>(
                                                std::min(parts.size(), partsComparedPerId));
        const auto found = std::find_if(compared, parts.end(), [&](std::uint32_t part) {
            return differsOnlyInTimes(event, sharedParts_[part]);
        });
        std::uint32_t part = 0;
        if (found != parts.end()) {
            part = *found;
        } else {
            part = static_cast<std::uint32_t>(sharedParts_.size());
            parts.push_back(part);
            sharedParts_.push_back(event.rescheduled(platform::Date(), platform::Date()));
        }
        occurrences_.push_back({part, event.start, event.end});
    }
}

core::EventModel FetchedEvents::event(Position position) const {
    return sharedPart(position).rescheduled(start(position), end(position));
}

void FetchedEvents::foldSearchKeys() const {
    std::call_once(foldOnce_, [this] {
        searchKeys_.reserve(sharedParts_.size());
        for (const auto& part : sharedParts_)
            searchKeys_.push_back(EventSearchKeys::of(part));
    });
}

const EventSearchKeys& FetchedEvents::searchKeys(Position position) const {
    foldSearchKeys();
    return searchKeys_[occurrences_[position].sharedPart];
}

GridEventIndex::GridEventIndex(std::shared_ptr<const FetchedEvents> fetched,
                               const platform::Calendar& calendar)
    : fetched_(std::move(fetched)), calendar_(calendar),
      days_(windowDays(fetched_->window(), calendar), calendar) {
    buckets_.resize(days_.size());
    const FetchedEvents& events = *fetched_;
    startDays_.reserve(events.size());
    const auto lastDay = static_cast<std::int64_t>(days_.size()) - 1;
    for (Position position = 0; position < events.size(); ++position) {
        const platform::Date start = events.start(position);
        const platform::Date end = events.end(position);
        const std::int64_t first = dayPosition(start);
        startDays_.push_back(first);
        if (end < start)
            continue;
        // The midnight fix: a span of some length ends on the day of its last second.
        const platform::Date lastSecond = end != start ? end.addingSeconds(-1) : end;
        const std::int64_t last = dayPosition(lastSecond);
        // Clamped to the window, so an event of many years costs its window's days at most.
        for (auto day = std::max<std::int64_t>(first, 0); day <= std::min(last, lastDay); ++day)
            buckets_[static_cast<std::size_t>(day)].push_back(position);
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
