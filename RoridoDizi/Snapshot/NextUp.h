#pragma once

#include "platform/foundation/Date.h"

#include <optional>
#include <vector>

namespace orvo::core {

// Which item a widget features: the first timed meeting still running or to come today,
// otherwise the first timed item that has not ended.
struct NextUp {
    NextUp() = delete;

    template <typename Item, typename Start, typename End, typename IsAllDay, typename HasMeeting>
    static std::optional<Item> pick(const std::vector<Item>& items, platform::Date now,
                                    platform::Date endOfToday, Start start, End end,
                                    IsAllDay isAllDay, HasMeeting hasMeeting) {
        for (const Item& item : items) {
            if (!isAllDay(item) && hasMeeting(item) && end(item) > now && start(item) < endOfToday)
                return item;
        }
        for (const Item& item : items) {
            if (!isAllDay(item) && end(item) > now)
                return item;
        }
        return std::nullopt;
    }
};

} // namespace orvo::core
