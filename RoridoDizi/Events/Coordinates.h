/*
 * A latitude and longitude pair that can be compared and used as a key in standard and Qt hash
 * containers.
 */
#pragma once

#include "RoridoDizi/Hashing.h"

#include <functional>

namespace orvo::core {

// A geographic position in degrees.
struct Coordinates {
    double latitude = 0;
    double longitude = 0;

    friend bool operator==(const Coordinates&, const Coordinates&) = default;
    // Must cover the fields that equality compares; order matters, so swapped values normally hash
    // differently.
    std::size_t hashValue() const {
        return Hasher().combine(latitude).combine(longitude).finalize();
    }
};

} // namespace orvo::core

template <> struct std::hash<orvo::core::Coordinates> {
    std::size_t operator()(const orvo::core::Coordinates& coordinates) const noexcept {
        return coordinates.hashValue();
    }
};
