#pragma once

#include "platform/weather/ForecastFetching.h"
#include "platform/webservice/WebServiceClient.h"

#include <chrono>
#include <functional>
#include <memory>

namespace orvo::platform {

// Forecasts from an Open-Meteo service (the public one by default), in degrees Celsius,
// with days as they fall where the place lies. The service gives no expiry of its own; a
// forecast is held fresh for `lifetime` after it arrived, about how often the service's
// models are updated. Make it with std::make_shared: a running request keeps the client
// alive. Main thread only.
class OpenMeteoClient final : public ForecastFetching,
                              public std::enable_shared_from_this<OpenMeteoClient> {
public:
    using Clock = std::function<Date()>;

    static constexpr std::chrono::seconds defaultLifetime{3600};
    // https://api.open-meteo.com/v1
    static QUrl defaultBaseURL();

    OpenMeteoClient(QNetworkAccessManager* network, WebServiceOptions options, Clock now = {},
                    std::chrono::seconds lifetime = defaultLifetime);

    QCoro::Task<Forecasts> forecasts(GeoCoordinate place, DateInterval days,
                                     DateInterval hours) override;

private:
    WebServiceClient client_;
    Clock now_;
    std::chrono::seconds lifetime_;
};

} // namespace orvo::platform
