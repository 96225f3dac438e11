#pragma once

#include "platform/calendarstore/RecurrenceExpansion.h"
#include "platform/foundation/Date.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace orvo::platform::calendarstore {

// The occurrences of one file's item in the few windows read last, so that reading a window
// again makes their events without expanding the rules again. Only the occurrences are kept
// (their times and the component each comes from), not the events made of them: a year of a
// daily series is a few hundred small records rather than as many copies of the event. It
// belongs to one parsed version of the file and goes with it, as the components the
// occurrences point to do. Safe from any thread.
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
    using Occurrences = std::shared_ptr<const std::vector<Occurrence>>;

    Occurrences find(const Key& key) const {
        std::lock_guard lock(mutex_);
        for (const auto& [stored, occurrences] : windows_)
            if (stored == key)
                return occurrences;
        return nullptr;
    }

    void store(const Key& key, Occurrences occurrences) {
        std::lock_guard lock(mutex_);
        if (windows_.size() >= maximumWindows)
            windows_.erase(windows_.begin());
        windows_.emplace_back(key, std::move(occurrences));
    }

private:
    // The popover, the agenda window and the widget snapshot each read a window of their own.
    static constexpr std::size_t maximumWindows = 4;

    mutable std::mutex mutex_;
    std::vector<std::pair<Key, Occurrences>> windows_;
};

} // namespace orvo::platform::calendarstore
