#pragma once

#include "RoridoDizi/Events/EventModel.h"
#include "RoridoDizi/Layout/CalendarPeriod.h"
#include "platform/foundation/Calendar.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

namespace orvo::core {

// Where one item's block goes in a day column: its top and bottom in whole minutes from the
// day's start, and which of the side-by-side columns of its overlap group it takes.
template <typename Item>
struct TimeGridSlot {
    Item item;
    std::int64_t startMinute = 0;
    std::int64_t endMinute = 0;
    std::int64_t column = 0;
    std::int64_t columns = 1;

    friend bool operator==(const TimeGridSlot&, const TimeGridSlot&) = default;
};

// Where a crowded overlap group's "+N" marker goes and what it holds: the group's span in
// minutes, the last visible column (the marker's), and the items no column was left for.
template <typename Item> struct TimeGridOverflow {
    std::int64_t startMinute = 0;
    std::int64_t endMinute = 0;
    std::int64_t column = 0;
    std::int64_t columns = 1;
    std::vector<Item> hidden; // in display order

    friend bool operator==(const TimeGridOverflow&, const TimeGridOverflow&) = default;
};

// One day column: the blocks that are drawn, and a marker for each group that had more
// overlapping items than columns.
template <typename Item> struct TimeGridDayLayout {
    std::vector<TimeGridSlot<Item>> slots;
    std::vector<TimeGridOverflow<Item>> overflows;
};

namespace timegrid {

constexpr double kMinimumBlockSeconds = 15 * 60;
constexpr std::int64_t kUnlimitedColumns = std::numeric_limits<std::int64_t>::max();

// Elapsed minutes, truncated toward zero: a day with a daylight-saving change is 1380 or
// 1500 minutes long, and the grid draws it so.
inline std::int64_t minutesBetween(platform::Date from, platform::Date to) {
    return static_cast<std::int64_t>(std::trunc(to.secondsSince(from) / 60.0));
}

// How many blocks of at least `minimumBlockWidth` stand side by side in `width`; always one,
// so that a column narrower than a block still shows something of a crowded hour.
inline std::int64_t maximumColumns(double width, double minimumBlockWidth) {
    if (!(minimumBlockWidth > 0))
        return kUnlimitedColumns;
    if (!(width > 0))
        return 1;
    const double fitting = std::floor(width / minimumBlockWidth);
    return fitting >= 1e15 ? kUnlimitedColumns
                           : std::max<std::int64_t>(1, static_cast<std::int64_t>(fitting));
}

// Places one overlap group, slots[from, upTo), in at most `maximumColumns` columns. What finds
// no column is moved to the overflow, in display order, and left out of the slots.
template <typename Item>
void placeCluster(std::vector<TimeGridSlot<Item>>& slots, std::size_t from, std::size_t upTo,
                  std::int64_t maximumColumns, TimeGridDayLayout<Item>& into) {
    std::vector<std::int64_t> columnEnds; // the end of the last block placed in each column
    TimeGridOverflow<Item> overflow;
    const std::size_t firstPlaced = into.slots.size();
    for (std::size_t index = from; index < upTo; ++index) {
        auto& slot = slots[index];
        const auto freeColumn =
            std::find_if(columnEnds.begin(), columnEnds.end(),
                         [&](std::int64_t columnEnd) { return columnEnd <= slot.startMinute; });
        if (freeColumn != columnEnds.end()) {
            slot.column = freeColumn - columnEnds.begin();
            *freeColumn = slot.endMinute;
        } else if (static_cast<std::int64_t>(columnEnds.size()) < maximumColumns) {
            slot.column = static_cast<std::int64_t>(columnEnds.size());
            columnEnds.push_back(slot.endMinute);
        } else {
            overflow.hidden.push_back(slot.item);
            continue;
        }
        into.slots.push_back(slot);
    }
    // Every block in the group shares the width of the widest moment.
    const auto columns = static_cast<std::int64_t>(std::max<std::size_t>(columnEnds.size(), 1));
    for (std::size_t index = firstPlaced; index < into.slots.size(); ++index)
        into.slots[index].columns = columns;
    if (overflow.hidden.empty())
        return;
    overflow.startMinute = slots[from].startMinute;
    for (std::size_t index = from; index < upTo; ++index)
        overflow.endMinute = std::max(overflow.endMinute, slots[index].endMinute);
    overflow.column = columns - 1;
    overflow.columns = columns;
    into.overflows.push_back(std::move(overflow));
}

} // namespace timegrid

// Lays out one day's timed items. Items are clipped to the day and never shorter than 15
// minutes; overlapping blocks share the column width, in at most `maximumColumns` columns
// per overlap group. The result is in display order.
template <typename Item>
TimeGridDayLayout<Item> timeGridDayLayout(const std::vector<Item>& items, platform::Date dayStart,
                                          const platform::Calendar& calendar,
                                          const std::function<platform::Date(const Item&)>& start,
                                          const std::function<platform::Date(const Item&)>& end,
                                          std::int64_t maximumColumns) {
    // The next day's own start: after a day that began at 01:00 because its midnight was
    // skipped, one calendar day later would be 01:00 of the next day, an hour too far.
    const platform::Date dayEnd = CalendarPeriod::nextDayStart(dayStart, calendar);

    std::vector<TimeGridSlot<Item>> slots;
    slots.reserve(items.size());
    for (const Item& item : items) {
        const platform::Date top = std::max(start(item), dayStart);
        const platform::Date bottom = std::min(std::max(end(item), top.addingSeconds(timegrid::kMinimumBlockSeconds)), dayEnd);
        slots.push_back({item, timegrid::minutesBetween(dayStart, top), timegrid::minutesBetween(dayStart, bottom), 0, 1});
    }
    std::stable_sort(slots.begin(), slots.end(), [](const auto& a, const auto& b) {
        return a.startMinute != b.startMinute ? a.startMinute < b.startMinute : a.endMinute > b.endMinute;
    });

    TimeGridDayLayout<Item> layout;
    layout.slots.reserve(slots.size());
    const std::int64_t limit = std::max<std::int64_t>(1, maximumColumns);
    std::size_t clusterStart = 0;
    std::int64_t clusterEnd = -1;
    for (std::size_t index = 0; index < slots.size(); ++index) {
        if (slots[index].startMinute >= clusterEnd) {
            timegrid::placeCluster(slots, clusterStart, index, limit, layout);
            clusterStart = index;
        }
        clusterEnd = std::max(clusterEnd, slots[index].endMinute);
    }
    timegrid::placeCluster(slots, clusterStart, slots.size(), limit, layout);
    return layout;
}

// The same, with as many columns as the widest moment needs.
template <typename Item>
std::vector<TimeGridSlot<Item>>
timeGridSlots(const std::vector<Item>& items, platform::Date dayStart,
              const platform::Calendar& calendar,
              const std::function<platform::Date(const Item&)>& start,
              const std::function<platform::Date(const Item&)>& end) {
    return timeGridDayLayout<Item>(items, dayStart, calendar, start, end,
                                   timegrid::kUnlimitedColumns)
        .slots;
}

// The same layout over events, as the day and week grids use it.
struct EventColumnLayout {
    EventModel event;
    std::int64_t startMinute = 0;
    std::int64_t endMinute = 0;
    std::int64_t column = 0;
    std::int64_t columns = 1;

    static std::vector<EventColumnLayout> layout(const std::vector<EventModel>& events, platform::Date dayStart,
                                                 const platform::Calendar& calendar);
};

} // namespace orvo::core
