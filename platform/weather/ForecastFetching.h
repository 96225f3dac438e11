#pragma once

#include "platform/foundation/Date.h"
#include "platform/geocoding/GeoCoordinate.h"
#include "platform/weather/Forecasts.h"

#include <QCoro/QCoroTask>

namespace orvo::platform {

// Daily and hourly forecasts for a place, asked in one request: the days that overlap
// `days` and the hours that start within `hours` (both half-open). A failure to ask
// (network, service, answer) throws an `orvo::Error`.
class ForecastFetching {
public:
    virtual ~ForecastFetching() = default;
    virtual QCoro::Task<Forecasts> forecasts(GeoCoordinate place, DateInterval days,
                                             DateInterval hours) = 0;
};

} // namespace orvo::platform
