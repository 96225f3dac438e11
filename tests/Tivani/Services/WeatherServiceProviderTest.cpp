/*
 * Checks how WeatherServiceProvider asks for forecasts, keeps the answers and drops them. The
 * clock moves when a test calls setNow, and the forecast source answers from a script and records
 * what it is asked. A request goes from the fixture's weather helper through the provider to
 * ScriptedForecasts and comes back as an optional Weather. Since the source records a request
 * before answering, the size of asked tells a cache hit (unchanged) from a miss (one more).
 */
#include "Tivani/Services/WeatherServiceProvider.h"

#include "platform/webservice/WebServiceError.h"
#include "tests/RoridoDizi/FixedDateProvider.h"
#include "tests/support/AsyncTestSupport.h"

#include <gtest/gtest.h>

using orvo::app::Weather;
using orvo::app::WeatherCacheKey;
using orvo::app::WeatherServiceProvider;
using orvo::core::Coordinates;
using orvo::platform::Date;
using orvo::platform::DateInterval;
using orvo::platform::Forecasts;
using orvo::platform::GeoCoordinate;
using orvo::platform::Temperature;
using orvo::platform::WebServiceError;
using orvo::test::FixedDateProvider;
using orvo::test::waitForOutcome;

namespace {

// Noon in UTC: 20,803 whole days of 86,400 seconds plus 43,200. Taking off 12 * 3600 therefore
// lands on midnight UTC of the same day.
const Date noon = Date::fromSecondsSince1970(1'797'422'400);
const Coordinates kLisbon{38.7223, -9.1393};

struct ScriptedForecasts final : orvo::platform::ForecastFetching {
    QCoro::Task<Forecasts> forecasts(GeoCoordinate place, DateInterval days,
                                     DateInterval hours) override {
        // Recorded before the failure check, so a request that throws still counts. The failure
        // test relies on this for its total of three.
        asked.push_back({place, days, hours});
        // The body is a coroutine, so the exception is stored in the task and reaches whoever
        // awaits it, not the caller of forecasts().
        if (fails)
            throw WebServiceError(WebServiceError::Kind::transport, QStringLiteral("offline"));
        // Answers with a copy, which leaves the script whole for the next request.
        co_return Forecasts(answer);
    }

    struct Question {
        GeoCoordinate place;
        DateInterval days;
        DateInterval hours;
    };
    Forecasts answer;
    bool fails = false;
    std::vector<Question> asked;
};

// One day dated midnight UTC and one hour dated 13:00 UTC. Each list has its own expiration, so a
// test can let either one run out first.
Forecasts forecastExpiring(Date daysExpiration, Date hoursExpiration) {
    Forecasts forecasts;
    forecasts.days = {{noon.addingSeconds(-12 * 3600), Temperature{21}, Temperature{12},
                       QStringLiteral("sun.max")}};
    forecasts.daysExpirationDate = daysExpiration;
    forecasts.hours = {{noon.addingSeconds(3600), Temperature{19}, QStringLiteral("cloud.sun")}};
    forecasts.hoursExpirationDate = hoursExpiration;
    return forecasts;
}

struct WeatherServiceProviderFixture : ::testing::Test {
    // Waits for the provider's task and requires that it end without an exception, so a failed
    // forecast has to come back as nullopt. The outcome wraps an optional in another optional;
    // value_or flattens the two, and no outcome reads the same as no weather.
    std::optional<Weather> weather(Coordinates at, Date start, Date end) {
        auto outcome = waitForOutcome(provider->weather(at, start, end));
        EXPECT_FALSE(outcome.error);
        return outcome.value.value_or(std::nullopt);
    }
    // Start equals end, so the request is for an instant, and repeated calls differ in nothing but
    // the clock.
    std::optional<Weather> weatherAtNoon() { return weather(kLisbon, noon, noon); }

    std::shared_ptr<FixedDateProvider> dates =
        std::make_shared<FixedDateProvider>(orvo::platform::Calendar(), noon);
    // By default both lists expire at noon + 3600, the boundary that the freshness test steps
    // over.
    std::shared_ptr<ScriptedForecasts> forecasts = [] {
        auto scripted = std::make_shared<ScriptedForecasts>();
        scripted->answer = forecastExpiring(noon.addingSeconds(3600), noon.addingSeconds(3600));
        return scripted;
    }();
    bool mapEnabled = true;
    // Declared after dates and forecasts because members are initialized in order and this one
    // reads both. The lambda reads mapEnabled when it is called, so a test can still flip the
    // switch after the provider exists.
    std::shared_ptr<WeatherServiceProvider> provider =
        std::make_shared<WeatherServiceProvider>(dates, forecasts, [this] { return mapEnabled; });
};

TEST_F(WeatherServiceProviderFixture, AnInstantAsksForItsDayAndTheFollowingHour) {
    const auto result = weatherAtNoon();

    ASSERT_TRUE(result);
    ASSERT_EQ(forecasts->asked.size(), 1u);
    EXPECT_EQ(forecasts->asked[0].place, (GeoCoordinate{kLisbon.latitude, kLisbon.longitude}));
    // An instant has no length, so the day is asked for with a one-second interval and the hours
    // with one of 3600 seconds, both starting at noon.
    EXPECT_EQ(forecasts->asked[0].days, (DateInterval{noon, noon.addingSeconds(1)}));
    EXPECT_EQ(forecasts->asked[0].hours, (DateInterval{noon, noon.addingSeconds(3600)}));
    EXPECT_EQ(result->day, (Weather::Day{noon.addingSeconds(-12 * 3600), Temperature{21},
                                         Temperature{12}, QStringLiteral("sun.max")}));
    EXPECT_EQ(result->hours, (std::vector{Weather::Hour{noon.addingSeconds(3600), Temperature{19},
                                                        QStringLiteral("cloud.sun")}}));
}

TEST_F(WeatherServiceProviderFixture, TheRecordExpiresWithTheEarlierForecast) {
    // The days last until noon + 7200 and the hours until noon + 1800; the record as a whole takes
    // the earlier, 1800.
    forecasts->answer = forecastExpiring(noon.addingSeconds(7200), noon.addingSeconds(1800));
    EXPECT_EQ(weatherAtNoon()->expirationDate, noon.addingSeconds(1800));
}

TEST_F(WeatherServiceProviderFixture, AFreshRecordIsServedUntilItsExpirationDateExactly) {
    const auto first = weatherAtNoon();
    // One second before expiration the record is still served, so asked stays at one.
    dates->setNow(noon.addingSeconds(3599));
    EXPECT_EQ(weatherAtNoon(), first);
    EXPECT_EQ(forecasts->asked.size(), 1u);

    // At the expiration second itself the record is already stale: fresh means now is strictly
    // before the date.
    dates->setNow(noon.addingSeconds(3600));
    weatherAtNoon();
    EXPECT_EQ(forecasts->asked.size(), 2u);
}

TEST_F(WeatherServiceProviderFixture, AnyDifferenceInTheRequestIsAMiss) {
    weatherAtNoon();
    // Neither coordinates nor times may be rounded in the key: a billionth of a degree or a
    // millisecond makes a new request. One base request and four variations give five questions.
    const double tiny = 1e-9;
    weather(Coordinates{kLisbon.latitude + tiny, kLisbon.longitude}, noon, noon);
    weather(Coordinates{kLisbon.latitude, kLisbon.longitude - tiny}, noon, noon);
    weather(kLisbon, noon.addingSeconds(0.001), noon);
    weather(kLisbon, noon, noon.addingSeconds(0.001));
    EXPECT_EQ(forecasts->asked.size(), 5u);
}

TEST_F(WeatherServiceProviderFixture, NoDayMeansNoWeatherEvenWithHoursAndNothingIsKept) {
    // The hours stay in the answer; the missing day alone decides that there is no weather. The
    // second call asks again, which shows that an empty result is not cached.
    forecasts->answer.days.clear();
    EXPECT_EQ(weatherAtNoon(), std::nullopt);
    weatherAtNoon();
    EXPECT_EQ(forecasts->asked.size(), 2u);
}

TEST_F(WeatherServiceProviderFixture, AFailureAfterExpiryLeavesNoEntry) {
    weatherAtNoon();
    // The record expired at noon + 3600, so this request goes to the source, fails, and must also
    // remove the stale record.
    dates->setNow(noon.addingSeconds(7200));
    forecasts->fails = true;
    EXPECT_EQ(weatherAtNoon(), std::nullopt);
    forecasts->fails = false;
    // Questions so far: the first and the failed one. A kept record would serve this call and
    // leave the count at two; three proves that it is gone.
    dates->setNow(noon); // the old record would be fresh again, had it been kept
    weatherAtNoon();
    EXPECT_EQ(forecasts->asked.size(), 3u);
}

TEST_F(WeatherServiceProviderFixture, TheFiftyFirstRequestEvictsTheLeastRecentlyUsed) {
    // The loop runs one past the capacity, with indexes 0 to 50, which makes 51 distinct keys. No
    // entry is read again on the way, so index 0 is the least recently used when the last one
    // arrives.
    for (int index = 0; index <= WeatherServiceProvider::cacheCapacity; ++index)
        weather(kLisbon, noon.addingSeconds(index), noon.addingSeconds(index));
    // Index 50 is still cached and adds no question; index 0 was evicted, so asking for it below
    // brings the count to 52.
    weather(kLisbon, noon.addingSeconds(50), noon.addingSeconds(50));
    EXPECT_EQ(forecasts->asked.size(), 51u);
    weather(kLisbon, noon, noon);
    EXPECT_EQ(forecasts->asked.size(), 52u);
}

TEST_F(WeatherServiceProviderFixture, NothingIsAskedWhileTheMapIsOff) {
    // The provider already exists here, so it has to consult the switch on the request and not
    // just when it is built.
    mapEnabled = false;
    EXPECT_EQ(weatherAtNoon(), std::nullopt);
    EXPECT_TRUE(forecasts->asked.empty());
}

// Negative and positive zero compare equal but differ in their sign bit. Equal keys must hash
// alike, or a hash lookup could miss an entry that is there.
TEST(WeatherCacheKey, NegativeZeroIsZero) {
    const WeatherCacheKey positive{{0.0, 0.0}, noon, noon};
    const WeatherCacheKey negative{{-0.0, -0.0}, noon, noon};
    EXPECT_EQ(positive, negative);
    EXPECT_EQ(positive.hashValue(), negative.hashValue());
}

} // namespace
