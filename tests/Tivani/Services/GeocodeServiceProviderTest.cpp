/*
 * Drives the geocoding provider against scripted lookups to pin down how it joins an address
 * lookup with a place search and what it caches. Each test sets the two answers, asks for a
 * location through the fixture, and then reads both the result and the recorded calls. A call
 * count that stays the same is the sign of a cached answer. Failures and a switched-off map must
 * both come out as an empty result, not as an error.
 */
#include "Tivani/Services/GeocodeServiceProvider.h"

#include "platform/webservice/WebServiceError.h"
#include "tests/support/AsyncTestSupport.h"

#include <gtest/gtest.h>

using orvo::app::GeocodeServiceProvider;
using orvo::app::LRUCache;
using orvo::core::Coordinates;
using orvo::platform::GeoCoordinate;
using orvo::platform::GeoRegion;
using orvo::platform::WebServiceError;
using orvo::test::waitForOutcome;

namespace {

// Both lookups, answering what the test set and recording what they were asked.
struct ScriptedGeocoder final : orvo::platform::Geocoding, orvo::platform::PlaceSearching {
    // An empty place means the lookup worked and found nothing; fails makes the lookup throw
    // instead. The provider has to tell these apart, as only the first may be cached.
    struct Answer {
        std::optional<GeoCoordinate> place;
        bool fails = false;
    };

    QCoro::Task<std::optional<GeoCoordinate>> geocodeAddress(QString address) override {
        geocoded.push_back(address);
        // The question is recorded before this point, so a failed lookup still counts as a call.
        // Thrown inside a coroutine, the error is kept in the task and comes out where the task is
        // awaited.
        if (geocoderAnswer.fails)
            throw WebServiceError(WebServiceError::Kind::transport, QStringLiteral("offline"));
        // Wrapping an optional this way copies it and does not nest it, so an empty place stays an
        // empty answer.
        co_return std::optional(geocoderAnswer.place);
    }

    QCoro::Task<std::optional<GeoCoordinate>> searchPlace(QString query,
                                                          std::optional<GeoRegion> near) override {
        // The region is kept beside the query so that tests can see whether the search was
        // narrowed to an address.
        searched.emplace_back(query, near);
        if (searchAnswer.fails)
            throw WebServiceError(WebServiceError::Kind::httpStatus, QStringLiteral("HTTP 500"),
                                  500);
        co_return std::optional(searchAnswer.place);
    }

    std::size_t calls() const { return geocoded.size() + searched.size(); }

    Answer geocoderAnswer;
    Answer searchAnswer;
    std::vector<QString> geocoded;
    std::vector<std::pair<QString, std::optional<GeoRegion>>> searched;
};

// The two points differ, so a result shows which of the two steps it came from.
const GeoCoordinate kAddress{38.7223, -9.1393};
const GeoCoordinate kPlace{38.7139, -9.1334};

struct GeocodeServiceProviderFixture : ::testing::Test {
    // Runs the lookup to its end and flattens the outcome: a missing value and a stored "nowhere"
    // both come back as nullopt. The check on the error holds for the failure tests too, since the
    // provider must swallow a lookup's exception.
    std::optional<Coordinates> geocode(const QString& location) {
        auto outcome = waitForOutcome(provider->geocodeLocation(location));
        EXPECT_FALSE(outcome.error);
        return outcome.value.value_or(std::nullopt);
    }

    // One object plays both lookups, so calls() covers them together. It has to be declared before
    // provider, whose initialiser uses it.
    std::shared_ptr<ScriptedGeocoder> services = std::make_shared<ScriptedGeocoder>();
    // The provider's lambda reads this through the fixture at the time of asking, so a test can
    // change it after the provider is built.
    bool mapEnabled = true;
    std::shared_ptr<GeocodeServiceProvider> provider = std::make_shared<GeocodeServiceProvider>(
        std::make_shared<LRUCache<QString, std::optional<Coordinates>>>(
            GeocodeServiceProvider::cacheCapacity),
        services, services, [this] { return mapEnabled; });
};

TEST_F(GeocodeServiceProviderFixture, TheSearchNearTheAddressWins) {
    services->geocoderAnswer.place = kAddress;
    services->searchAnswer.place = kPlace;

    EXPECT_EQ(geocode(QStringLiteral("Café A Brasileira")),
              (Coordinates{kPlace.latitude, kPlace.longitude}));
    ASSERT_EQ(services->searched.size(), 1u);
    // The address found first becomes the centre of the region given to the search, while the
    // result is the search's own point.
    EXPECT_EQ(services->searched[0].second, (GeoRegion{kAddress, 10'000, 10'000}));
}

TEST_F(GeocodeServiceProviderFixture, EachStepFillsInForTheOther) {
    struct Case {
        const char* name;
        std::optional<GeoCoordinate> address;
        std::optional<GeoCoordinate> place;
        std::optional<GeoCoordinate> expected;
    };
    const Case cases[] = {
        {"only the search finds it", std::nullopt, kPlace, kPlace},
        {"only the address lookup finds it", kAddress, std::nullopt, kAddress},
        {"neither finds it", std::nullopt, std::nullopt, std::nullopt},
    };
    int row = 0;
    for (const Case& test : cases) {
        services->geocoderAnswer.place = test.address;
        services->searchAnswer.place = test.place;
        // A fresh text for each row keeps the cache from answering with the previous row's result.
        const QString location = QStringLiteral("place %1").arg(++row);
        const auto result = geocode(location);
        const auto expected =
            test.expected
                ? std::optional(Coordinates{test.expected->latitude, test.expected->longitude})
                : std::nullopt;
        EXPECT_EQ(result, expected) << test.name;
        // The search gets a region only when the address lookup found something: here in the
        // second row, not in the first or third.
        EXPECT_EQ(services->searched.back().second.has_value(), test.address.has_value())
            << test.name;
        // Answered from the cache the second time, a stored "nowhere" included.
        const std::size_t calls = services->calls();
        EXPECT_EQ(geocode(location), expected) << test.name;
        EXPECT_EQ(services->calls(), calls) << test.name;
    }
}

TEST_F(GeocodeServiceProviderFixture, ABuildingInParenthesesIsAskedWithBlanksButFiledAsTyped) {
    services->searchAnswer.place = kPlace;
    geocode(QStringLiteral("Sala 2 (Edifício Central)"));
    // Each parenthesis turns into one blank and nothing is trimmed, hence two blanks after the 2
    // and one at the end.
    EXPECT_EQ(services->geocoded, std::vector{QStringLiteral("Sala 2  Edifício Central ")});
    EXPECT_EQ(services->searched.at(0).first, QStringLiteral("Sala 2  Edifício Central "));

    geocode(QStringLiteral("Sala 2 (Edifício Central)"));
    // The total of 2 is one address lookup and one search from the first request; the repeat adds
    // none.
    EXPECT_EQ(services->calls(), 2u);
}

TEST_F(GeocodeServiceProviderFixture, TextsThatDifferInCaseOrSpacingAreSeparateEntries) {
    for (const char* text : {"Porto", "porto", "Porto "})
        geocode(QString::fromUtf8(text));
    EXPECT_EQ(services->geocoded.size(), 3u);
}

TEST_F(GeocodeServiceProviderFixture, AFailureInEitherStepGivesNothingAndIsNotKept) {
    services->geocoderAnswer.fails = true;
    EXPECT_EQ(geocode(QStringLiteral("Porto")), std::nullopt);
    // A failing address lookup ends the request, unlike one that finds nothing, after which the
    // search is still asked.
    EXPECT_TRUE(services->searched.empty());

    services->geocoderAnswer = {kAddress, false};
    // Now the address is known but the search fails: the result is empty, with no falling back to
    // the address.
    services->searchAnswer.fails = true;
    EXPECT_EQ(geocode(QStringLiteral("Porto")), std::nullopt);

    services->searchAnswer = {kPlace, false};
    EXPECT_EQ(geocode(QStringLiteral("Porto")), (Coordinates{kPlace.latitude, kPlace.longitude}));
    // The same text reached the address lookup all three times, so neither failure was stored.
    EXPECT_EQ(services->geocoded.size(), 3u);
}

TEST_F(GeocodeServiceProviderFixture, TheFiftyFirstTextEvictsTheLeastRecentlyUsed) {
    // The <= asks for one text more than the cache holds: with room for 50, place 0 to place 50
    // are 51 texts, and the last pushes out place 0.
    for (int index = 0; index <= GeocodeServiceProvider::cacheCapacity; ++index)
        geocode(QStringLiteral("place %1").arg(index));
    const std::size_t calls = services->calls();
    // The newest text goes first because a hit stores nothing new; asking for place 0 first would
    // itself push out an entry.
    geocode(QStringLiteral("place 50"));
    EXPECT_EQ(services->calls(), calls);
    geocode(QStringLiteral("place 0"));
    EXPECT_GT(services->calls(), calls);
}

TEST_F(GeocodeServiceProviderFixture, NothingIsAskedWhileTheMapIsOff) {
    mapEnabled = false;
    // An answer is ready, so the empty result below can only come from the switch.
    services->searchAnswer.place = kPlace;
    EXPECT_EQ(geocode(QStringLiteral("Porto")), std::nullopt);
    EXPECT_EQ(services->calls(), 0u);
}

} // namespace
