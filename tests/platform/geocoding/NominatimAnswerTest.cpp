/*
 * Checks how a geocoding answer becomes a coordinate, with three outcomes: the position of the
 * first place, no value for an empty list, and a JsonError for an unusable answer.
 */
#include "platform/geocoding/NominatimAnswer.h"

#include "platform/foundation/Json.h"

#include <gtest/gtest.h>

using orvo::platform::GeoCoordinate;
using orvo::platform::JsonError;
using orvo::platform::NominatimAnswer;

namespace {

TEST(NominatimAnswer, TheFirstPlaceGivesThePosition) {
    const QByteArray body = R"([{"place_id":1,"lat":"38.7071","lon":"-9.13549","name":"Lisboa"},
                                {"lat":"0","lon":"0"}])";
    // The second place, at 0, 0, would show up here if later entries were read.
    EXPECT_EQ(NominatimAnswer::firstPlace(body), (GeoCoordinate{38.7071, -9.13549}));
}

TEST(NominatimAnswer, AnEmptyListIsNoPlace) {
    EXPECT_EQ(NominatimAnswer::firstPlace("[]"), std::nullopt);
}

TEST(NominatimAnswer, NumbersAreTakenAsWellAsTexts) {
    EXPECT_EQ(NominatimAnswer::firstPlace(R"([{"lat":-33.5,"lon":151}])"),
              (GeoCoordinate{-33.5, 151}));
}

// The text "nan" needs its own case because comparisons with NaN are false, so a check for values
// beyond the limits would not catch it.
TEST(NominatimAnswer, AnswersWithoutAUsablePositionAreRejected) {
    const char* cases[] = {
        "",                                 // no document
        "{}",                               // not a list
        R"({"error":"Unable to geocode"})", // the service's error object
        "[1]",                              // a place that is no object
        R"([{"lat":"12.5"}])",              // no longitude
        R"([{"lat":"north","lon":"1"}])",   // not a number
        R"([{"lat":"91","lon":"1"}])",      // beyond the pole
        R"([{"lat":"1","lon":"-180.5"}])",  // beyond the antimeridian
        R"([{"lat":"nan","lon":"1"}])",     // not finite
        R"([{"lat":null,"lon":"1"}])",      // null
    };
    for (const char* body : cases)
        EXPECT_THROW(NominatimAnswer::firstPlace(body), JsonError) << body;
}

TEST(NominatimAnswer, OversizedAnswersAreNotRead) {
    // The blanks and two brackets make a body two bytes over the limit. It is otherwise a valid
    // empty list, so only the size can cause the exception.
    QByteArray body = "[" + QByteArray(NominatimAnswer::maxBytes, ' ') + "]";
    EXPECT_THROW(NominatimAnswer::firstPlace(body), JsonError);
}

} // namespace
