#pragma once

#include "RoridoDizi/Events/Coordinates.h"
#include "RoridoDizi/Hashing.h"
#include "platform/foundation/Date.h"

#include <functional>

namespace orvo::app {

// A weather request as the cache files it: equal only when all four numbers are exactly
// equal, no rounding; negative zero counts as zero.
struct WeatherCacheKey {
    core::Coordinates coordinates;
    platform::Date start;
    platform::Date end;

    friend bool operator==(const WeatherCacheKey&, const WeatherCacheKey&) = default;

    std::size_t hashValue() const {
        return core::Hasher()
            .combine(coordinates.latitude)
            .combine(coordinates.longitude)
            .combine(start.secondsSince1970())
            .combine(end.secondsSince1970())
            .finalize();
    }
};

} // namespace orvo::app

template <> struct std::hash<orvo::app::WeatherCacheKey> {
    std::size_t operator()(const orvo::app::WeatherCacheKey& key) const noexcept {
        return key.hashValue();
    }
};
