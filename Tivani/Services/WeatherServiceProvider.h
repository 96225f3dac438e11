#pragma once

#include "RoridoDizi/Events/DateProviding.h"
#include "Tivani/LRUCache.h"
#include "Tivani/Preferences/LocalStorageProvider.h"
#include "Tivani/Services/WeatherCacheKey.h"
#include "Tivani/Services/WeatherServiceProviding.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/weather/ForecastFetching.h"

#include <QNetworkAccessManager>

#include <functional>
#include <memory>

namespace orvo::app {

// Forecasts for event views: the day that holds `start` and the hours that begin between
// `start` and an hour after `end`, asked in one request. Each answer is kept, by the exact
// request, until the forecast's own expiration date; a request at or after that date asks
// again. An empty forecast or a failure is not kept. Nothing is asked while the map setting
// is off. Positions never reach the log.
//
// Make it with std::make_shared: a running request keeps the provider alive. Main thread only.
class WeatherServiceProvider final : public WeatherServiceProviding,
                                     public std::enable_shared_from_this<WeatherServiceProvider> {
public:
    // Whether event positions may be sent to the forecast service at all.
    using IsEnabled = std::function<bool()>;

    static constexpr int cacheCapacity = 50;
    // The daily query ends this long after `end`, so that an instant asks for its own day.
    static constexpr double dailyExtensionSeconds = 1;
    // The hourly query ends this long after `end`: an instant asks for the hour that follows.
    static constexpr double hourlyExtensionSeconds = 3600;

    WeatherServiceProvider(std::shared_ptr<const core::DateProviding> dateProvider,
                           std::shared_ptr<platform::ForecastFetching> forecasts,
                           IsEnabled isEnabled = {});

    // The application's provider, over the public Open-Meteo service, asking only while
    // `showMap` is on. The store outlives it.
    static std::shared_ptr<WeatherServiceProvider>
    make(QNetworkAccessManager* network, std::shared_ptr<const core::DateProviding> dateProvider,
         const LocalStorageProvider& localStorage);

    QCoro::Task<std::optional<Weather>> weather(core::Coordinates coordinates, platform::Date start,
                                                platform::Date end) override;

private:
    std::optional<Weather> cached(const WeatherCacheKey& key);
    QString describe(const WeatherCacheKey& key) const;

    std::shared_ptr<const core::DateProviding> dateProvider_;
    std::shared_ptr<platform::ForecastFetching> forecasts_;
    IsEnabled isEnabled_;
    LRUCache<WeatherCacheKey, Weather> cache_{cacheCapacity};
    platform::DateFormatter logDateFormatter_;
};

} // namespace orvo::app
