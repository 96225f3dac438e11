#pragma once

#include "Tivani/LRUCache.h"
#include "Tivani/Preferences/LocalStorageProvider.h"
#include "Tivani/Services/GeocodeServiceProviding.h"
#include "platform/geocoding/Geocoding.h"
#include "platform/geocoding/PlaceSearching.h"

#include <QNetworkAccessManager>

#include <functional>
#include <memory>

namespace orvo::app {

// Positions of event locations: an address lookup, then a place search near what it found
// (or anywhere, when it found nothing), the search's answer winning. Every answer, "no such
// place" included, is kept by the exact location text for the life of the process; a
// failure to ask is not kept, so the next request asks again. Nothing is asked while the
// map setting is off. Location texts never reach the log.
//
// Make it with std::make_shared: a running request keeps the provider alive. Main thread only.
class GeocodeServiceProvider final : public GeocodeServiceProviding,
                                     public std::enable_shared_from_this<GeocodeServiceProvider> {
public:
    using LocationCache = Cache<QString, std::optional<core::Coordinates>>;
    // Whether event locations may be sent to the geocoding service at all.
    using IsEnabled = std::function<bool()>;

    static constexpr int cacheCapacity = 50;
    // The place search prefers places within this distance north-south and east-west of the
    // address lookup's answer.
    static constexpr double searchRegionMeters = 10'000;

    GeocodeServiceProvider(std::shared_ptr<LocationCache> cache,
                           std::shared_ptr<platform::Geocoding> geocoder,
                           std::shared_ptr<platform::PlaceSearching> placeSearch,
                           IsEnabled isEnabled = {});

    // The application's provider: a cache of `cacheCapacity` entries over the public
    // OpenStreetMap geocoder, asking only while `showMap` is on. The store outlives it.
    static std::shared_ptr<GeocodeServiceProvider> make(QNetworkAccessManager* network,
                                                        const LocalStorageProvider& localStorage);

    QCoro::Task<std::optional<core::Coordinates>> geocodeLocation(QString location) override;

    // The text both services are asked with: every "(" and ")" replaced by one blank, nothing
    // trimmed, so "Room (Building)" is asked as "Room  Building ".
    static QString searchQuery(const QString& location);

private:
    std::shared_ptr<LocationCache> cache_;
    std::shared_ptr<platform::Geocoding> geocoder_;
    std::shared_ptr<platform::PlaceSearching> placeSearch_;
    IsEnabled isEnabled_;
};

} // namespace orvo::app
