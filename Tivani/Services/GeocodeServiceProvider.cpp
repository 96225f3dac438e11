/*
 * Answers a location request from the setting, then the cache, then two lookups of which the first
 * narrows the second. The cache is keyed by the text as received, while the services get the
 * cleaned query. It is written only at the end, so overlapping requests for the same new text each
 * ask the services.
 */
#include "Tivani/Services/GeocodeServiceProvider.h"

#include "Tivani/Services/ServiceUserAgent.h"
#include "platform/async/AsyncConventions.h"
#include "platform/geocoding/NominatimClient.h"

#include <QLoggingCategory>

namespace orvo::app {
namespace {

Q_LOGGING_CATEGORY(geocodingLog, "com.mavelin.orvo.agenda.geocoding")

core::Coordinates coordinatesOf(const platform::GeoCoordinate& point) {
    return core::Coordinates{point.latitude, point.longitude};
}

} // namespace

GeocodeServiceProvider::GeocodeServiceProvider(
    std::shared_ptr<LocationCache> cache, std::shared_ptr<platform::Geocoding> geocoder,
    std::shared_ptr<platform::PlaceSearching> placeSearch, IsEnabled isEnabled)
    : cache_(std::move(cache)), geocoder_(std::move(geocoder)),
      placeSearch_(std::move(placeSearch)), isEnabled_(std::move(isEnabled)) {}

std::shared_ptr<GeocodeServiceProvider>
GeocodeServiceProvider::make(QNetworkAccessManager* network,
                             const LocalStorageProvider& localStorage) {
    platform::WebServiceOptions options;
    options.baseURL = platform::NominatimClient::defaultBaseURL();
    options.userAgent = serviceUserAgent();
    // One client fills both roles, address lookup and place search.
    auto nominatim = std::make_shared<platform::NominatimClient>(network, std::move(options));
    // The lambda reads the setting at each request, so a change takes effect without a new
    // provider.
    return std::make_shared<GeocodeServiceProvider>(
        std::make_shared<LRUCache<QString, std::optional<core::Coordinates>>>(cacheCapacity),
        nominatim, nominatim, [&localStorage] { return localStorage.showMap.value(); });
}

QString GeocodeServiceProvider::searchQuery(const QString& location) {
    QString query = location;
    query.replace(u'(', u' ').replace(u')', u' ');
    return query;
}

QCoro::Task<std::optional<core::Coordinates>>
GeocodeServiceProvider::geocodeLocation(QString location) {
    platform::assertMainThread();
    // The cache is written after two awaits, when the caller may have dropped its last reference;
    // this one keeps the members alive until then.
    const auto self = shared_from_this();
    // Checked before the cache, so a known position is withheld too while the setting is off. An
    // empty function counts as on.
    if (isEnabled_ && !isEnabled_())
        co_return std::nullopt;
    // The outer optional says whether the text is cached, the inner one is the answer. A
    // remembered "no such place" is therefore a hit and returns none.
    if (const auto cached = cache_->get(location)) {
        qCInfo(geocodingLog) << "Cache hit for location";
        co_return *cached;
    }
    qCInfo(geocodingLog) << "Geocoding a location";
    const QString query = searchQuery(location);
    try {
        const auto geocoded = co_await geocoder_->geocodeAddress(query);
        if (!geocoded)
            qCInfo(geocodingLog) << "Geocode found no result";
        std::optional<platform::GeoRegion> near;
        if (geocoded)
            near = platform::GeoRegion{*geocoded, searchRegionMeters, searchRegionMeters};
        const auto found = co_await placeSearch_->searchPlace(query, near);
        if (!found)
            qCInfo(geocodingLog) << "Placemark not found";
        // If the lookup finds a street and the search finds nothing, the street's position is the
        // answer.
        const auto best = found ? found : geocoded;
        const std::optional<core::Coordinates> result =
            best ? std::optional(coordinatesOf(*best)) : std::nullopt;
        // An error from either service skips this line, so a lookup's answer is dropped when the
        // search after it fails.
        cache_->set(location, result);
        co_return result;
    } catch (const Error& error) {
        qCInfo(geocodingLog) << "Geocoding failed:" << error.what();
        co_return std::nullopt;
    }
}

} // namespace orvo::app
