/*
 * Checks how a centre and two spans in metres become a box in degrees, including at the pole and
 * across the antimeridian.
 */
#include "platform/geocoding/GeoRegion.h"

#include <gtest/gtest.h>

using orvo::platform::GeoBoundingBox;
using orvo::platform::GeoCoordinate;
using orvo::platform::GeoRegion;

namespace {

// The tolerance of 1e-4 degrees is about 11 metres of latitude.
void expectNear(const GeoBoundingBox& actual, const GeoBoundingBox& expected) {
    EXPECT_NEAR(actual.south, expected.south, 1e-4);
    EXPECT_NEAR(actual.west, expected.west, 1e-4);
    EXPECT_NEAR(actual.north, expected.north, 1e-4);
    EXPECT_NEAR(actual.east, expected.east, 1e-4);
}

TEST(GeoRegion, TenKilometresAtTheEquatorSpanAboutNineHundredthsOfADegree) {
    // The spans are full side lengths, so each edge lies 5 km from the centre: 5 / 111.3 is about
    // 0.0449 degrees.
    expectNear(GeoRegion{{0, 0}, 10'000, 10'000}.boundingBox(),
               {-0.04492, -0.04492, 0.04492, 0.04492});
}

TEST(GeoRegion, LongitudesWidenTowardsThePoles) {
    // At 60° a degree of longitude is half as long.
    expectNear(GeoRegion{{60, 10}, 10'000, 10'000}.boundingBox(),
               {59.95508, 9.91016, 60.04492, 10.08984});
}

TEST(GeoRegion, TheBoxStopsAtThePoleAndSpansEveryLongitudeThere) {
    expectNear(GeoRegion{{90, 0}, 10'000, 10'000}.boundingBox(), {89.95508, -180, 90, 180});
}

TEST(GeoRegion, ABoxAcrossTheAntimeridianWrapsItsLongitudes) {
    const GeoBoundingBox box = GeoRegion{GeoCoordinate{0, 179.99}, 10'000, 10'000}.boundingBox();
    EXPECT_NEAR(box.west, 179.94508, 1e-4);
    // 179.99 + 0.04492 is 180.03492, which wraps to -179.96508. West is then greater than east, so
    // users of a box cannot assume the opposite.
    EXPECT_NEAR(box.east, -179.96508, 1e-4);
}

} // namespace
