#pragma once

#include "Tivani/MonthGrid/EventSearch.h"

#include "RoridoDizi/Events/EventModel.h"
#include "RoridoDizi/Layout/CalendarPeriod.h"
#include "platform/foundation/Calendar.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace orvo::app {

// The events of one fetch for the month grid, with the range they were fetched for. Their
// search keys are folded on the first search and kept for every later one.
class FetchedEvents {
public:
    FetchedEvents(std::vector<core::EventModel> events, platform::DateInterval window)
        : events_(std::move(events)), window_(window) {}

    const std::vector<core::EventModel>& events() const { return events_; }
    const platform::DateInterval& window() const { return window_; }
    const std::vector<EventSearchKeys>& searchKeys() const;

    friend bool operator==(const FetchedEvents& a, const FetchedEvents& b) {
        return a.window_ == b.window_ && a.events_ == b.events_;
    }

private:
    std::vector<core::EventModel> events_;
    platform::DateInterval window_;
    mutable std::once_flag foldOnce_;
    mutable std::vector<EventSearchKeys> searchKeys_;
};

// A fetch's events placed on the days of its window in one calendar: each event is put on
// every day it covers once, by binary search over the day starts, so that a day's events are
// a lookup. "Covers" is the grid's rule: from the start's day to the end's day, where an end
// exactly at midnight does not reach the day it begins and an end before the start covers
// nothing. Days outside the window are not indexed; callers test those events one by one.
class GridEventIndex {
public:
    using Position = std::uint32_t;

    GridEventIndex(std::shared_ptr<const FetchedEvents> fetched,
                   const platform::Calendar& calendar);

    const std::vector<core::EventModel>& events() const { return fetched_->events(); }
    const FetchedEvents& fetched() const { return *fetched_; }
    const platform::Calendar& calendar() const { return calendar_; }

    // The indexed day that contains the instant; none outside the window.
    std::optional<std::size_t> day(platform::Date date) const;
    std::size_t dayCount() const { return days_.size(); }
    platform::Date dayStart(std::size_t day) const { return days_.start(day); }
    // Positions of the events covering the day, ascending.
    const std::vector<Position>& eventsOn(std::size_t day) const { return buckets_[day]; }
    // The indexed day the event starts on, -1 before the window, dayCount() after it.
    std::int64_t startDay(Position event) const { return startDays_[event]; }

private:
    std::int64_t dayPosition(platform::Date date) const;

    std::shared_ptr<const FetchedEvents> fetched_;
    platform::Calendar calendar_;
    core::DayTable days_;
    std::vector<std::vector<Position>> buckets_;
    std::vector<std::int64_t> startDays_;
};

} // namespace orvo::app
