/*
 * Drives OpenMeteoClient against a fake HTTPS server and checks both the query it sends and the
 * forecasts it makes of the answer. Each test scripts one reply for the forecast path, asks for a
 * span of days and a span of hours, and runs the event loop until the task ends. The clock is
 * fixed, and so are the times in the scripted answer, so results are compared exactly.
 */
#include "platform/weather/OpenMeteoClient.h"

#include "tests/fakes/FakeGraphServer.h"
#include "tests/platform/webservice/FakeServerOptions.h"
#include "tests/support/AsyncTestSupport.h"

#include <QJsonArray>
#include <QNetworkAccessManager>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using orvo::platform::Date;
using orvo::platform::DateInterval;
using orvo::platform::Forecasts;
using orvo::platform::GeoCoordinate;
using orvo::platform::OpenMeteoClient;
using orvo::test::FakeGraphServer;
using orvo::test::ScriptedReply;
using orvo::test::waitForOutcome;

namespace {

const QString kForecast = QStringLiteral("forecast");
// 2026-12-16 00:00 UTC; the place lies at UTC+1, so its days begin at 23:00 UTC.
constexpr double kMidnight = 1'797'379'200;
// 23:00 UTC on 15 December, when the 16th begins at the place. It differs from UTC midnight on
// purpose: a client that cut days at UTC would return another date than the tests expect.
constexpr double kLocalDayStart = kMidnight - 3600;
// Midnight UTC on 15 December, a day before the spans most tests ask for. Only the expiry dates
// are reckoned from it.
const Date kNow = Date::fromSecondsSince1970(kMidnight - 86'400);

// Whole seconds of this size fit a double exactly, so the dates read back can be compared without
// a tolerance.
QJsonArray numbers(std::initializer_list<double> values) {
    QJsonArray array;
    for (double value : values)
        array.append(value);
    return array;
}

// Three local days and the hours 09:00 to 13:00 UTC of the middle one.
QJsonObject threeDays() {
    const double day = 86'400;
    const double nine = kMidnight + 9 * 3600;
    // The arrays under one heading are parallel: index 1 of the daily ones is the day from
    // kLocalDayStart with code 61, a high of 11 and a low of 2. A new time needs an entry in each
    // sibling array too. The hourly part has no is_day, though the client asks for it, so an
    // answer without it must still be read.
    return QJsonObject{
        {QStringLiteral("daily"),
         QJsonObject{{QStringLiteral("time"),
                      numbers({kLocalDayStart - day, kLocalDayStart, kLocalDayStart + day})},
                     {QStringLiteral("weather_code"), numbers({0, 61, 3})},
                     {QStringLiteral("temperature_2m_max"), numbers({10, 11, 12})},
                     {QStringLiteral("temperature_2m_min"), numbers({1, 2, 3})}}},
        {QStringLiteral("hourly"),
         QJsonObject{{QStringLiteral("time"),
                      numbers({nine, nine + 3600, nine + 7200, nine + 10800, nine + 14400})},
                     {QStringLiteral("temperature_2m"), numbers({5, 6, 7, 8, 9})},
                     {QStringLiteral("weather_code"), numbers({0, 1, 2, 3, 45})}}},
    };
}

struct OpenMeteoOnFakeServer : ::testing::Test {
    std::shared_ptr<OpenMeteoClient> client() {
        // The temporary pointer a test gets here lives to the end of its full expression, so the
        // client outlasts the wait. The clock and the 1800 seconds together give the expected
        // expiry of 00:30 UTC.
        return std::make_shared<OpenMeteoClient>(
            &network, orvo::test::fakeServerOptions(server), [] { return kNow; }, 1800s);
    }

    // Members are destroyed in reverse order, so the network manager goes before the server it
    // talks to.
    FakeGraphServer server;
    QNetworkAccessManager network;
};

TEST_F(OpenMeteoOnFakeServer, AnInstantGetsItsOwnDayAndTheHourThatFollows) {
    server.reply("GET", kForecast, ScriptedReply::json(threeDays()));
    // 10:30 UTC lies in the local day that runs from 23:00 to 23:00 UTC, hence the middle entry
    // and its rain symbol. Of the hours, only 11:00 falls between 10:30 and 11:30; 10:00 has
    // already begun and is left out.
    const Date tenThirty = Date::fromSecondsSince1970(kMidnight + 10.5 * 3600);
    auto outcome = waitForOutcome(client()->forecasts(
        GeoCoordinate{38.72, -9.14}, DateInterval{tenThirty, tenThirty.addingSeconds(1)},
        DateInterval{tenThirty, tenThirty.addingSeconds(3600)}));

    ASSERT_FALSE(outcome.error);
    const Forecasts& forecasts = *outcome.value;
    ASSERT_EQ(forecasts.days.size(), 1u);
    EXPECT_EQ(forecasts.days[0].date, Date::fromSecondsSince1970(kLocalDayStart));
    EXPECT_EQ(forecasts.days[0].symbolName, QStringLiteral("cloud.rain"));
    ASSERT_EQ(forecasts.hours.size(), 1u);
    EXPECT_EQ(forecasts.hours[0].date, Date::fromSecondsSince1970(kMidnight + 11 * 3600));
    EXPECT_EQ(forecasts.daysExpirationDate, kNow.addingSeconds(1800));
    EXPECT_EQ(forecasts.hoursExpirationDate, kNow.addingSeconds(1800));
}

TEST_F(OpenMeteoOnFakeServer, TheRequestAsksBothForecastsOverAWidenedRangeOfDays) {
    server.reply("GET", kForecast, ScriptedReply::json(threeDays()));
    const Date start = Date::fromSecondsSince1970(kMidnight + 9 * 3600);
    waitForOutcome(client()->forecasts(GeoCoordinate{38.72, -9.14},
                                       DateInterval{start, start.addingSeconds(1)},
                                       DateInterval{start, start.addingSeconds(3600)}));

    ASSERT_EQ(server.requests().size(), 1u);
    const auto& request = server.requests().front();
    EXPECT_EQ(request.query(QStringLiteral("latitude")), QStringLiteral("38.720000"));
    EXPECT_EQ(request.query(QStringLiteral("longitude")), QStringLiteral("-9.140000"));
    EXPECT_EQ(request.query(QStringLiteral("daily")),
              QStringLiteral("weather_code,temperature_2m_max,temperature_2m_min"));
    EXPECT_EQ(request.query(QStringLiteral("hourly")),
              QStringLiteral("temperature_2m,weather_code,is_day"));
    EXPECT_EQ(request.query(QStringLiteral("timezone")), QStringLiteral("auto"));
    EXPECT_EQ(request.query(QStringLiteral("timeformat")), QStringLiteral("unixtime"));
    // The span lies wholly on the 16th in UTC, and the request reaches one day further each way.
    // The place's offset is not known before the answer comes, and its local date may be a day off
    // from the UTC one.
    EXPECT_EQ(request.query(QStringLiteral("start_date")), QStringLiteral("2026-12-15"));
    EXPECT_EQ(request.query(QStringLiteral("end_date")), QStringLiteral("2026-12-17"));
}

TEST_F(OpenMeteoOnFakeServer, ASpanOverMidnightGetsEveryDayItTouches) {
    server.reply("GET", kForecast, ScriptedReply::json(threeDays()));
    // From 21:00 UTC on the 15th to one second past 01:00 on the 16th, so the span crosses the
    // local midnight at 23:00 and touches two days. The hour span ends at 22:00, long before the
    // first scripted hour at 09:00, and an empty list is then a success, not an error.
    const Date evening = Date::fromSecondsSince1970(kLocalDayStart - 2 * 3600);
    auto outcome = waitForOutcome(client()->forecasts(
        GeoCoordinate{0, 0}, DateInterval{evening, evening.addingSeconds(4 * 3600 + 1)},
        DateInterval{evening, evening.addingSeconds(3600)}));

    ASSERT_FALSE(outcome.error);
    ASSERT_EQ(outcome.value->days.size(), 2u);
    EXPECT_EQ(outcome.value->days[1].date, Date::fromSecondsSince1970(kLocalDayStart));
    EXPECT_TRUE(outcome.value->hours.empty());
}

TEST_F(OpenMeteoOnFakeServer, TheServicesRefusalFails) {
    server.reply("GET", kForecast,
                 ScriptedReply{400, R"({"error":true,"reason":"out of allowed range"})", {}});
    const Date start = Date::fromSecondsSince1970(kMidnight);
    EXPECT_TRUE(waitForOutcome(client()->forecasts(GeoCoordinate{0, 0}, DateInterval{start, start},
                                                   DateInterval{start, start}))
                    .error);
}

} // namespace
