/*
 * Turns a centre and two spans in metres into a box in degrees, with a fixed length for a degree
 * of latitude and that length times the cosine of the centre's latitude for a degree of longitude.
 */
#include "platform/geocoding/GeoRegion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvo::platform {
namespace {

constexpr double kMetersPerDegreeOfLatitude = 111'320.0;
// Near a pole a degree of longitude shrinks to nothing; below this the box spans them all.
constexpr double kSmallestCosine = 1e-6;

double wrappedLongitude(double degrees) {
    const double wrapped = std::fmod(degrees + 180.0, 360.0);
    // fmod keeps the sign of its first argument, hence the correction: -190 leaves -10, then 350,
    // and ends as 170.
    return (wrapped < 0 ? wrapped + 360.0 : wrapped) - 180.0;
}

} // namespace

GeoBoundingBox GeoRegion::boundingBox() const {
    const double halfLatitude = latitudinalMeters / 2.0 / kMetersPerDegreeOfLatitude;
    const double cosine = std::cos(center.latitude * std::numbers::pi / 180.0);
    GeoBoundingBox box;
    box.south = std::max(center.latitude - halfLatitude, -90.0);
    box.north = std::min(center.latitude + halfLatitude, 90.0);
    if (std::abs(cosine) < kSmallestCosine) {
        box.west = -180.0;
        box.east = 180.0;
        return box;
    }
    const double halfLongitude = longitudinalMeters / 2.0 / (kMetersPerDegreeOfLatitude * cosine);
    // Such a span goes round the whole earth; wrapped, its edges would describe a narrower box.
    if (halfLongitude >= 180.0) {
        box.west = -180.0;
        box.east = 180.0;
        return box;
    }
    box.west = wrappedLongitude(center.longitude - halfLongitude);
    box.east = wrappedLongitude(center.longitude + halfLongitude);
    return box;
}

} // namespace orvo::platform
