/*
 * Checks how decode() turns the JSON body of an Open-Meteo forecast into days and hours. The body
 * holds parallel arrays, and the values at one index together make one entry. Three outcomes are
 * kept apart: an entry with a gap is dropped, a missing block gives an empty list, and a body of
 * the wrong shape throws JsonError.
 */
#include "platform/weather/OpenMeteoAnswer.h"

#include "platform/foundation/Json.h"

#include <gtest/gtest.h>

using orvo::platform::Date;
using orvo::platform::JsonError;
using orvo::platform::OpenMeteoAnswer;
using orvo::platform::Temperature;
using orvo::platform::TemperatureUnit;

namespace {

Date at(double seconds) {
    return Date::fromSecondsSince1970(seconds);
}

TEST(OpenMeteoAnswer, DaysAndHoursAreReadIndexByIndex) {
    // The second day is built from index 1 throughout: time 87400, code 61, high 48 and low 39.5.
    // Daily and hourly units differ on purpose, so mixing up the two blocks would show.
    const QByteArray body = R"({
        "utc_offset_seconds": 3600,
        "daily_units": {"time": "unixtime", "temperature_2m_max": "°F", "temperature_2m_min": "°F"},
        "daily": {"time": [1000, 87400], "weather_code": [3, 61],
                  "temperature_2m_max": [50.5, 48], "temperature_2m_min": [40, 39.5]},
        "hourly_units": {"temperature_2m": "°C"},
        "hourly": {"time": [1000, 4600], "temperature_2m": [7.5, 6], "weather_code": [0, 2],
                   "is_day": [1, 0]}
    })";
    const OpenMeteoAnswer answer = OpenMeteoAnswer::decode(body);

    ASSERT_EQ(answer.days.size(), 2u);
    EXPECT_EQ(answer.days[0].date, at(1000));
    EXPECT_EQ(answer.days[0].highTemperature, (Temperature{50.5, TemperatureUnit::fahrenheit}));
    EXPECT_EQ(answer.days[0].lowTemperature, (Temperature{40, TemperatureUnit::fahrenheit}));
    EXPECT_EQ(answer.days[0].symbolName, QStringLiteral("cloud"));
    EXPECT_EQ(answer.days[1].symbolName, QStringLiteral("cloud.rain"));
    // A day ends where the next begins, so the first ends at 87400. The last has no successor and
    // gets 86400 seconds, one day, added to its own start.
    EXPECT_EQ(answer.dayEnds, (std::vector{at(87400), at(87400 + 86400)}));
    ASSERT_EQ(answer.hours.size(), 2u);
    EXPECT_EQ(answer.hours[0].temperature, (Temperature{7.5, TemperatureUnit::celsius}));
    EXPECT_EQ(answer.hours[0].symbolName, QStringLiteral("sun.max"));
    // Code 2 with is_day 0 gives the night symbol; the hour before it, with is_day 1 and code 0,
    // gives the sun.
    EXPECT_EQ(answer.hours[1].symbolName, QStringLiteral("cloud.moon"));
}

TEST(OpenMeteoAnswer, GapsAreLeftOutAndUnknownCodesGetTheUnknownSymbol) {
    // Day 0 lacks its high and is dropped. Day 1 stays, as an unknown code costs it no more than
    // its symbol. Of the hours, index 1 has no temperature and goes, while a null code and the
    // fractional 2.5 count as unknown.
    const QByteArray body = R"({
        "daily": {"time": [0, 86400], "weather_code": [null, 1234],
                  "temperature_2m_max": [null, 20], "temperature_2m_min": [10, 11]},
        "hourly": {"time": [0, 3600, 7200], "temperature_2m": [1, null, 3],
                   "weather_code": [null, 0, 2.5]}
    })";
    const OpenMeteoAnswer answer = OpenMeteoAnswer::decode(body);

    ASSERT_EQ(answer.days.size(), 1u);
    EXPECT_EQ(answer.days[0].date, at(86400));
    EXPECT_EQ(answer.days[0].symbolName, QStringLiteral("questionmark"));
    ASSERT_EQ(answer.hours.size(), 2u);
    EXPECT_EQ(answer.hours[0].symbolName, QStringLiteral("questionmark"));
    EXPECT_EQ(answer.hours[1].date, at(7200));
    EXPECT_EQ(answer.hours[1].symbolName, QStringLiteral("questionmark"));
}

TEST(OpenMeteoAnswer, MissingBlocksGiveEmptyLists) {
    // A block may be absent, whereas one that is present must be complete, as the next test shows.
    const OpenMeteoAnswer answer = OpenMeteoAnswer::decode("{}");
    EXPECT_TRUE(answer.days.empty());
    EXPECT_TRUE(answer.hours.empty());
}

TEST(OpenMeteoAnswer, MalformedAnswersAreRejected) {
    // In order: no JSON, a root that is no object, a block that is no object, a missing low array,
    // two times against one code, a time that is text, a time too large for a date, and a
    // temperature unit other than °C or °F.
    const char* cases[] = {
        "",
        "[]",
        R"({"daily": []})",
        R"({"daily": {"time": [0], "weather_code": [1], "temperature_2m_max": [1]}})",
        R"({"daily": {"time": [0, 1], "weather_code": [1], "temperature_2m_max": [1, 2],
                      "temperature_2m_min": [1, 2]}})",
        R"({"hourly": {"time": ["noon"], "temperature_2m": [1], "weather_code": [1]}})",
        R"({"hourly": {"time": [1e300], "temperature_2m": [1], "weather_code": [1]}})",
        R"({"hourly_units": {"temperature_2m": "K"},
            "hourly": {"time": [0], "temperature_2m": [1], "weather_code": [1]}})",
    };
    for (const char* body : cases)
        EXPECT_THROW(OpenMeteoAnswer::decode(body), JsonError) << body;
}

TEST(OpenMeteoAnswer, TooManyEntriesAreRejected) {
    QByteArray times = "0";
    // The loop runs maxEntries times after the first "0", which makes maxEntries + 1 times, one
    // above the limit.
    for (qsizetype index = 1; index <= OpenMeteoAnswer::maxEntries; ++index)
        times += ",0";
    const QByteArray body =
        R"({"hourly": {"time": [)" + times + R"(], "temperature_2m": [], "weather_code": []}})";
    EXPECT_THROW(OpenMeteoAnswer::decode(body), JsonError);
}

} // namespace
