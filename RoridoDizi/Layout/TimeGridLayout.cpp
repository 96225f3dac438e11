/*
 * Lays out one day's events by running the shared slot layout over their indices, then copies each
 * event into the result with its minutes and columns.
 */
#include "RoridoDizi/Layout/TimeGridLayout.h"

namespace orvo::core {

std::vector<EventColumnLayout> EventColumnLayout::layout(const std::vector<EventModel>& events,
                                                         platform::Date dayStart,
                                                         const platform::Calendar& calendar) {
    // Slots of indices, so that events are copied once, into the result.
    std::vector<std::size_t> indices(events.size());
    for (std::size_t index = 0; index < events.size(); ++index)
        indices[index] = index;
    // The slots hold positions in events, which both accessors and the loop below read back. No
    // column limit applies here, so every event gets a slot.
    const auto slots = timeGridSlots<std::size_t>(
        indices, dayStart, calendar, [&](std::size_t index) { return events[index].start; },
        [&](std::size_t index) { return events[index].end; });

    std::vector<EventColumnLayout> result;
    result.reserve(slots.size());
    for (const auto& slot : slots)
        result.push_back({events[slot.item], slot.startMinute, slot.endMinute, slot.column, slot.columns});
    return result;
}

} // namespace orvo::core
