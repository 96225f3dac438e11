#pragma once

namespace orvo::platform {

// A position on the earth in degrees, as the geocoding and weather services speak it.
struct GeoCoordinate {
    double latitude = 0;
    double longitude = 0;

    friend bool operator==(const GeoCoordinate&, const GeoCoordinate&) = default;
};

} // namespace orvo::platform
