/*
 * Answers weather requests from a cache or, failing that, from a forecast fetcher. `weather`
 * checks the setting, then the cache, then awaits the forecasts, condenses them with `weatherOf`
 * and stores the record under its request key. A switched-off setting, an empty forecast and a
 * caught Error all give the caller no value, and none of them is cached, so a later call tries
 * again. Expired records are dropped when they are next looked up.
 */
#include "Tivani/Services/WeatherServiceProvider.h"

#include "Tivani/Services/ServiceUserAgent.h"
#include "platform/async/AsyncConventions.h"
#include "platform/weather/OpenMeteoClient.h"

#include <QLoggingCategory>

#include <algorithm>

namespace orvo::app {
namespace {

Q_LOGGING_CATEGORY(weatherLog, "com.mavelin.orvo.agenda.weather")

Weather weatherOf(const platform::Forecasts& forecasts) {
    // Needs at least one day, since front() on an empty list is undefined; `weather` tests for
    // that first. Later days are ignored.
    const platform::DailyForecast& first = forecasts.days.front();
    // The record is only as fresh as its older half: days good until 15:00 and hours good until
    // 14:00 make it expire at 14:00.
    Weather weather{
        Weather::Day{first.date, first.highTemperature, first.lowTemperature, first.symbolName},
        {},
        std::min(forecasts.daysExpirationDate, forecasts.hoursExpirationDate)};
    weather.hours.reserve(forecasts.hours.size());
    for (const platform::HourlyForecast& hour : forecasts.hours)
        weather.hours.push_back(Weather::Hour{hour.date, hour.temperature, hour.symbolName});
    return weather;
}

} // namespace

WeatherServiceProvider::WeatherServiceProvider(
    std::shared_ptr<const core::DateProviding> dateProvider,
    std::shared_ptr<platform::ForecastFetching> forecasts, IsEnabled isEnabled)
    : dateProvider_(std::move(dateProvider)), forecasts_(std::move(forecasts)),
      isEnabled_(std::move(isEnabled)) {
    logDateFormatter_.setDateStyle(platform::DateStyle::medium);
    logDateFormatter_.setTimeStyle(platform::DateStyle::short_);
}

std::shared_ptr<WeatherServiceProvider>
WeatherServiceProvider::make(QNetworkAccessManager* network,
                             std::shared_ptr<const core::DateProviding> dateProvider,
                             const LocalStorageProvider& localStorage) {
    platform::WebServiceOptions options;
    options.baseURL = platform::OpenMeteoClient::defaultBaseURL();
    options.userAgent = serviceUserAgent();
    // Shared ownership is required, because `weather` calls shared_from_this(). The lambda holds
    // `localStorage` by reference, so the storage must outlive the provider; the setting is read
    // anew at each request.
    return std::make_shared<WeatherServiceProvider>(
        std::move(dateProvider),
        std::make_shared<platform::OpenMeteoClient>(network, std::move(options)),
        [&localStorage] { return localStorage.showMap.value(); });
}

// The span only: the position is the user's business, not the log's.
QString WeatherServiceProvider::describe(const WeatherCacheKey& key) const {
    return QStringLiteral("from \"%1\" to \"%2\"")
        .arg(logDateFormatter_.string(key.start), logDateFormatter_.string(key.end));
}

std::optional<Weather> WeatherServiceProvider::cached(const WeatherCacheKey& key) {
    std::optional<Weather> entry = cache_.get(key);
    if (!entry)
        return std::nullopt;
    // The comparison is strict: a record looked up exactly at its expiration date is already
    // stale.
    if (dateProvider_->now() < entry->expirationDate) {
        qCInfo(weatherLog).noquote() << "Cache hit for weather in:" << describe(key);
        return entry;
    }
    qCInfo(weatherLog).noquote() << "Cache expired for weather in:" << describe(key);
    cache_.remove(key);
    return std::nullopt;
}

QCoro::Task<std::optional<Weather>> WeatherServiceProvider::weather(core::Coordinates coordinates,
                                                                    platform::Date start,
                                                                    platform::Date end) {
    platform::assertMainThread();
    // Keeps the provider alive while the coroutine is suspended, even if the caller lets go of it.
    const auto self = shared_from_this();
    // A missing predicate counts as enabled. Testing before the cache means that switching off
    // also withholds records already stored.
    if (isEnabled_ && !isEnabled_())
        co_return std::nullopt;
    const WeatherCacheKey key{coordinates, start, end};
    if (auto entry = cached(key))
        co_return entry;

    // Only the ends of the two fetch spans are extended; the cache key keeps the span as
    // requested, so equal requests still meet.
    const platform::DateInterval days{start, end.addingSeconds(dailyExtensionSeconds)};
    const platform::DateInterval hours{start, end.addingSeconds(hourlyExtensionSeconds)};
    try {
        const platform::Forecasts forecasts = co_await forecasts_->forecasts(
            platform::GeoCoordinate{coordinates.latitude, coordinates.longitude}, days, hours);
        if (forecasts.days.empty())
            co_return std::nullopt;
        Weather record = weatherOf(forecasts);
        cache_.set(key, record);
        qCInfo(weatherLog) << "Weather of" << record.hours.size() << "hours, fresh until"
                           << record.expirationDate.debugDescription();
        co_return record;
    } catch (const Error& error) {
        qCInfo(weatherLog) << "Weather failed:" << error.what();
        // To the caller, a failure looks the same as having no forecast; the log alone tells the
        // reason.
        co_return std::nullopt;
    }
}

} // namespace orvo::app
