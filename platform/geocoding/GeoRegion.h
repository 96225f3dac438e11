#pragma once

#include "platform/geocoding/GeoCoordinate.h"

namespace orvo::platform {

// The corners of a box on the map, in degrees.
struct GeoBoundingBox {
    double south = 0;
    double west = 0;
    double north = 0;
    double east = 0;

    friend bool operator==(const GeoBoundingBox&, const GeoBoundingBox&) = default;
};

// An area centred on a point, spanning a distance north to south and another west to east.
struct GeoRegion {
    GeoCoordinate center;
    double latitudinalMeters = 0;
    double longitudinalMeters = 0;

    // The box the region covers, on a spherical earth; latitudes stop at the poles and
    // longitudes wrap past the antimeridian, so `west` may be greater than `east`.
    GeoBoundingBox boundingBox() const;

    friend bool operator==(const GeoRegion&, const GeoRegion&) = default;
};

} // namespace orvo::platform
