#pragma once

#include "platform/calendarstore/Event.h"
#include "platform/foundation/Date.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace orvo::platform::calendarstore {

// The occurrences of one file's item in the few windows read last, as the event values a
// read hands out, so that reading a window again costs a copy instead of an expansion. It
// belongs to one parsed version of the file and goes with it. Safe from any thread.
class EventWindowCache {
public:
    struct Key {
        Date from;
        Date to;
        QString floatingZone;
        // The version of the store's calendars and accounts the values were made with.
        std::uint64_t catalogVersion = 0;

        friend bool operator==(const Key&, const Key&) = default;
    };
    using Events = std::shared_ptr<const std::vector<Event>>;

    Events find(const Key& key) const {
        std::lock_guard lock(mutex_);
        for (const auto& [stored, events] : windows_)
            if (stored == key)
                return events;
        return nullptr;
    }

    void store(const Key& key, Events events) {
        std::lock_guard lock(mutex_);
        if (windows_.size() >= maximumWindows)
            windows_.erase(windows_.begin());
        windows_.emplace_back(key, std::move(events));
    }

private:
    // The popover, the agenda window and the widget snapshot each read a window of their own.
    static constexpr std::size_t maximumWindows = 4;

    mutable std::mutex mutex_;
    std::vector<std::pair<Key, Events>> windows_;
};

} // namespace orvo::platform::calendarstore
