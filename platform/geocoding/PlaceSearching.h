#pragma once

#include "platform/geocoding/GeoCoordinate.h"
#include "platform/geocoding/GeoRegion.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace orvo::platform {

// Finds a place from a free-text query (a building, a venue, an address), preferring
// places inside `near` when one is given. None when nothing matches; a failure to ask
// throws an `orvo::Error`.
class PlaceSearching {
public:
    virtual ~PlaceSearching() = default;
    virtual QCoro::Task<std::optional<GeoCoordinate>>
    searchPlace(QString query, std::optional<GeoRegion> near) = 0;
};

} // namespace orvo::platform
