#pragma once

#include "RoridoDizi/Events/EventModel.h"
#include "RoridoDizi/Layout/CalendarPeriod.h"
#include "platform/foundation/Calendar.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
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

namespace timegrid {

constexpr double kMinimumBlockSeconds = 15 * 60;

// Elapsed minutes, truncated toward zero: a day with a daylight-saving change is 1380 or
// 1500 minutes long, and the grid draws it so.
inline std::int64_t minutesBetween(platform::Date from, platform::Date to) {
    return static_cast<std::int64_t>(std::trunc(to.secondsSince(from) / 60.0));
}

// Closes an overlap group: every block in it shares the width of the widest moment.
template <typename Item>
void closeCluster(std::vector<TimeGridSlot<Item>>& slots, std::size_t from, std::size_t upTo,
                  std::size_t openColumns) {
    const auto columns = static_cast<std::int64_t>(std::max<std::size_t>(openColumns, 1));
    for (std::size_t index = from; index < upTo; ++index)
        slots[index].columns = columns;
}

} // namespace timegrid

// Lays out one day's timed items. Items are clipped to the day and never shorter than 15
// minutes; overlapping blocks share the column width. The result is in display order.
template <typename Item>
std::vector<TimeGridSlot<Item>> timeGridSlots(const std::vector<Item>& items, platform::Date dayStart,
                                              const platform::Calendar& calendar,
                                              const std::function<platform::Date(const Item&)>& start,
                                              const std::function<platform::Date(const Item&)>& end) {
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

    std::size_t clusterStart = 0;
    std::int64_t clusterEnd = -1;
    std::vector<std::int64_t> columnEnds;  // the end of the last block placed in each column
    for (std::size_t index = 0; index < slots.size(); ++index) {
        auto& slot = slots[index];
        if (slot.startMinute >= clusterEnd) {
            timegrid::closeCluster(slots, clusterStart, index, columnEnds.size());
            columnEnds.clear();
            clusterStart = index;
        }
        const auto freeColumn = std::find_if(columnEnds.begin(), columnEnds.end(),
                                             [&](std::int64_t columnEnd) { return columnEnd <= slot.startMinute; });
        if (freeColumn != columnEnds.end()) {
            slot.column = freeColumn - columnEnds.begin();
            *freeColumn = slot.endMinute;
        } else {
            slot.column = static_cast<std::int64_t>(columnEnds.size());
            columnEnds.push_back(slot.endMinute);
        }
        clusterEnd = std::max(clusterEnd, slot.endMinute);
    }
    timegrid::closeCluster(slots, clusterStart, slots.size(), columnEnds.size());
    return slots;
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
