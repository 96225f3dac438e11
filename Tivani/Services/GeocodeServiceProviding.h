#pragma once

#include "RoridoDizi/Events/Coordinates.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace orvo::app {

// Finds the map position of an event's location text.
class GeocodeServiceProviding {
public:
    virtual ~GeocodeServiceProviding() = default;

    // None when the place is unknown or cannot be asked for; never fails.
    virtual QCoro::Task<std::optional<core::Coordinates>> geocodeLocation(QString location) = 0;
};

} // namespace orvo::app
