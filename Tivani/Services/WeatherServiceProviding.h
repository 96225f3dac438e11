#pragma once

#include "RoridoDizi/Events/Coordinates.h"
#include "Tivani/Services/Weather.h"
#include "platform/foundation/Date.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace orvo::app {

// The forecast for a place and a span of time.
class WeatherServiceProviding {
public:
    virtual ~WeatherServiceProviding() = default;

    // None when there is no forecast or it cannot be asked for; never fails.
    virtual QCoro::Task<std::optional<Weather>>
    weather(core::Coordinates coordinates, platform::Date start, platform::Date end) = 0;
};

} // namespace orvo::app
