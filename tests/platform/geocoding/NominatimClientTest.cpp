/*
 * Runs the geocoding client against a fake server and checks the queries it sends, the results it
 * returns and the pace it keeps. The fixture gives the client a pacer with a frozen clock and
 * records the waits instead of sleeping. A test first scripts the reply, then waits for the
 * outcome, and finally reads the recorded requests or waits.
 */
#include "platform/geocoding/NominatimClient.h"

#include "tests/fakes/FakeGraphServer.h"
#include "tests/platform/webservice/FakeServerOptions.h"
#include "tests/support/AsyncTestSupport.h"

#include <QNetworkAccessManager>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using orvo::platform::GeoCoordinate;
using orvo::platform::GeoRegion;
using orvo::platform::NominatimClient;
using orvo::platform::RequestPacer;
using orvo::test::FakeGraphServer;
using orvo::test::ScriptedReply;
using orvo::test::waitForOutcome;

namespace {

const QString kSearch = QStringLiteral("search");

struct NominatimOnFakeServer : ::testing::Test {
    // Each call makes a new client with its own pacer. The wait callback writes to the fixture's
    // vector, so a client must not be used after the fixture is gone.
    std::shared_ptr<NominatimClient> client() {
        // Time stands still; the pacer's waits are recorded and return at once.
        RequestPacer pacer(
            NominatimClient::minimumInterval, [] { return RequestPacer::TimePoint{}; },
            [this](std::chrono::milliseconds wait) -> QCoro::Task<void> {
                waits.push_back(wait);
                co_return;
            });
        return std::make_shared<NominatimClient>(&network, orvo::test::fakeServerOptions(server),
                                                 std::move(pacer));
    }

    FakeGraphServer server;
    QNetworkAccessManager network;
    std::vector<std::chrono::milliseconds> waits;
};

TEST_F(NominatimOnFakeServer, AnAddressIsAskedAsOneFreeTextQuery) {
    server.reply("GET", kSearch, ScriptedReply{200, R"([{"lat":"41.15","lon":"-8.61"}])", {}});
    auto outcome =
        waitForOutcome(client()->geocodeAddress(QStringLiteral("Sala 2  Edifício A&B ")));

    ASSERT_FALSE(outcome.error);
    EXPECT_EQ(*outcome.value, (GeoCoordinate{41.15, -8.61}));
    const auto& request = server.requests().at(0);
    // The double blank, the trailing blank and the ampersand must arrive unchanged. An unescaped
    // "&" would end the q parameter early.
    EXPECT_EQ(request.query(QStringLiteral("q")), QStringLiteral("Sala 2  Edifício A&B "));
    EXPECT_EQ(request.query(QStringLiteral("format")), QStringLiteral("jsonv2"));
    EXPECT_EQ(request.query(QStringLiteral("limit")), QStringLiteral("1"));
    EXPECT_TRUE(request.query(QStringLiteral("viewbox")).isEmpty());
}

TEST_F(NominatimOnFakeServer, APlaceSearchNearAPointPrefersTheBoxAroundIt) {
    server.reply("GET", kSearch, ScriptedReply{200, "[]", {}});
    auto outcome = waitForOutcome(
        client()->searchPlace(QStringLiteral("Café"), GeoRegion{{0, 0}, 10'000, 10'000}));

    ASSERT_FALSE(outcome.error);
    // The outcome holds an optional inside an optional: the outer one says the call delivered a
    // result, the inner one that no place was found.
    EXPECT_EQ(*outcome.value, std::nullopt);
    // Half of 10 km is about 0.044916 degrees either way at the equator, sent with six decimals.
    EXPECT_EQ(server.requests().at(0).query(QStringLiteral("viewbox")),
              QStringLiteral("-0.044916,-0.044916,0.044916,0.044916"));
}

TEST_F(NominatimOnFakeServer, RequestsOfBothKindsShareOnePace) {
    server.reply("GET", kSearch, ScriptedReply{200, "[]", {}});
    // One client is kept for all three requests, because a second one would bring a pacer that
    // knows nothing of the first request.
    auto nominatim = client();
    waitForOutcome(nominatim->geocodeAddress(QStringLiteral("a")));
    waitForOutcome(nominatim->searchPlace(QStringLiteral("a"), std::nullopt));
    waitForOutcome(nominatim->geocodeAddress(QStringLiteral("b")));
    // The first request goes out without a recorded wait. As the clock never moves, the second
    // waits one interval and the third two, whichever kind of search they are.
    EXPECT_EQ(waits, (std::vector{1000ms, 2000ms}));
}

TEST_F(NominatimOnFakeServer, AMalformedAnswerFails) {
    // The status is 200, so the failure has to come from the body.
    server.reply("GET", kSearch, ScriptedReply{200, "<html>", {}});
    EXPECT_TRUE(waitForOutcome(client()->geocodeAddress(QStringLiteral("a"))).error);
}

} // namespace
