#pragma once

#include "platform/geocoding/GeoCoordinate.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace orvo::platform {

// Turns an address into a position. None when the service knows no such place; a failure
// to ask (network, service, answer) throws an `orvo::Error`.
class Geocoding {
public:
    virtual ~Geocoding() = default;
    virtual QCoro::Task<std::optional<GeoCoordinate>> geocodeAddress(QString address) = 0;
};

} // namespace orvo::platform
