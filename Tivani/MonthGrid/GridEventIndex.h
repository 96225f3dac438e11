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

// The events of one fetch for the month grid, with the range they were fetched for. A year of
// a busy calendar is tens of thousands of occurrences, most of them repeats of a few hundred
// series: occurrences that differ only in their times share one copy of the event (its
// "shared part"), and each keeps its own start and end beside it. Search keys are folded once
// per shared part, by whichever comes first, a search or foldSearchKeys(), and kept.
class FetchedEvents {
public:
    using Position = std::uint32_t;

    FetchedEvents(const std::vector<core::EventModel>& events, platform::DateInterval window);

    std::size_t size() const { return occurrences_.size(); }
    const platform::DateInterval& window() const { return window_; }

    platform::Date start(Position position) const { return occurrences_[position].start; }
    platform::Date end(Position position) const { return occurrences_[position].end; }
    // Every field of the event at `position` but its times, which are left empty here: read
    // them with start() and end(), or take the whole event.
    const core::EventModel& sharedPart(Position position) const {
        return sharedParts_[occurrences_[position].sharedPart];
    }
    // The event at `position`, whole.
    core::EventModel event(Position position) const;
    const EventSearchKeys& searchKeys(Position position) const;
    // Folds every search key now; safe from any thread, and done once.
    void foldSearchKeys() const;

    // How many distinct events the occurrences share.
    std::size_t sharedPartCount() const { return sharedParts_.size(); }

    friend bool operator==(const FetchedEvents& a, const FetchedEvents& b) {
        return a.window_ == b.window_ && a.occurrences_ == b.occurrences_ &&
               a.sharedParts_ == b.sharedParts_;
    }

private:
    struct Occurrence {
        std::uint32_t sharedPart = 0;
        platform::Date start;
        platform::Date end;

        friend bool operator==(const Occurrence&, const Occurrence&) = default;
    };

    std::vector<Occurrence> occurrences_;
    std::vector<core::EventModel> sharedParts_;
    platform::DateInterval window_;
    mutable std::once_flag foldOnce_;
    mutable std::vector<EventSearchKeys> searchKeys_; // by shared part
};

// A fetch's events placed on the days of its window in one calendar: each event is put on
// every day it covers once, by binary search over the day starts, so that a day's events are
// a lookup. "Covers" is the grid's rule: from the start's day to the end's day, where an end
// exactly at midnight does not reach the day it begins and an end before the start covers
// nothing. Days outside the window are not indexed; callers test those events one by one.
class GridEventIndex {
public:
    using Position = FetchedEvents::Position;

    GridEventIndex(std::shared_ptr<const FetchedEvents> fetched,
                   const platform::Calendar& calendar);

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
