/*
 * Asks an Open-Meteo service for the daily and hourly forecast of one place in a single request,
 * and cuts the answer to the two ranges the caller wants. The request covers both ranges with a
 * margin; the decoded answer is then filtered by instant, days by overlap and hours by their own
 * time. Both parts of the result carry the same expiration.
 */
#include "platform/weather/OpenMeteoClient.h"

#include "platform/weather/OpenMeteoAnswer.h"

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace orvo::platform {
namespace {

constexpr double kOneDaySeconds = 86'400;

QString utcDay(double secondsSince1970) {
    const auto seconds = static_cast<qint64>(std::floor(secondsSince1970));
    return QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc()).date().toString(Qt::ISODate);
}

bool isFinite(const DateInterval& interval) {
    return std::isfinite(interval.start.secondsSince1970()) &&
           std::isfinite(interval.end.secondsSince1970());
}

// The service cuts its days where the place lies, which is not known before it answers:
// the asked range is widened by a day on each side in UTC, and the answer cut to size here.
WebServiceClient::QueryItems forecastQuery(const GeoCoordinate& place, DateInterval days,
                                           DateInterval hours) {
    // With ranges that together run from May 10 to May 12, both at 00:00 UTC, the service is asked
    // for May 9 to May 13.
    const double first = std::min(days.start, hours.start).secondsSince1970() - kOneDaySeconds;
    const double last = std::max(days.end, hours.end).secondsSince1970() + kOneDaySeconds;
    return {
        {QStringLiteral("latitude"), QString::number(place.latitude, 'f', 6)},
        {QStringLiteral("longitude"), QString::number(place.longitude, 'f', 6)},
        {QStringLiteral("daily"),
         QStringLiteral("weather_code,temperature_2m_max,temperature_2m_min")},
        {QStringLiteral("hourly"), QStringLiteral("temperature_2m,weather_code,is_day")},
        {QStringLiteral("timezone"), QStringLiteral("auto")},
        {QStringLiteral("timeformat"), QStringLiteral("unixtime")},
        {QStringLiteral("start_date"), utcDay(first)},
        {QStringLiteral("end_date"), utcDay(last)},
    };
}

std::vector<DailyForecast> daysWithin(const OpenMeteoAnswer& answer, DateInterval range) {
    std::vector<DailyForecast> days;
    for (std::size_t index = 0; index < answer.days.size(); ++index) {
        // A day already under way at the range's start is kept; one that begins exactly at its
        // end, or ends exactly at its start, is not. Both vectors are read with the same index.
        if (answer.days[index].date < range.end && answer.dayEnds[index] > range.start)
            days.push_back(answer.days[index]);
    }
    return days;
}

std::vector<HourlyForecast> hoursWithin(const OpenMeteoAnswer& answer, DateInterval range) {
    std::vector<HourlyForecast> hours;
    std::copy_if(answer.hours.begin(), answer.hours.end(), std::back_inserter(hours),
                 [&](const HourlyForecast& hour) { return range.contains(hour.date); });
    return hours;
}

} // namespace

QUrl OpenMeteoClient::defaultBaseURL() {
    return QUrl(QStringLiteral("https://api.open-meteo.com/v1"));
}

OpenMeteoClient::OpenMeteoClient(QNetworkAccessManager* network, WebServiceOptions options,
                                 Clock now, std::chrono::seconds lifetime)
    : client_(network, std::move(options)), now_(std::move(now)), lifetime_(lifetime) {
    if (!now_)
        now_ = [] { return Date::now(); };
}

QCoro::Task<Forecasts> OpenMeteoClient::forecasts(GeoCoordinate place, DateInterval days,
                                                  DateInterval hours) {
    // Held in the coroutine's frame because the members are still used after the suspension.
    const auto self = shared_from_this();
    // An infinite or NaN bound has no calendar day, and casting it to an integer in utcDay() would
    // be undefined; such ranges get an empty result without a request.
    if (!isFinite(days) || !isFinite(hours))
        co_return Forecasts{};
    const QByteArray body =
        co_await client_.get(QStringLiteral("forecast"), forecastQuery(place, days, hours));
    const OpenMeteoAnswer answer = OpenMeteoAnswer::decode(body);
    // The clock is read after the answer came, so a slow request does not shorten the lifetime.
    const Date expiration = now_().addingSeconds(static_cast<double>(lifetime_.count()));
    co_return Forecasts{daysWithin(answer, days), expiration, hoursWithin(answer, hours),
                        expiration};
}

} // namespace orvo::platform
