#pragma once

#include "platform/geocoding/Geocoding.h"
#include "platform/geocoding/PlaceSearching.h"
#include "platform/webservice/RequestPacer.h"
#include "platform/webservice/WebServiceClient.h"

#include <chrono>
#include <memory>

namespace orvo::platform {

// Geocoding and place search over a Nominatim service (OpenStreetMap's by default). Both
// share one pacer, because the public service allows an application one request per second
// in all. Make it with std::make_shared: a running request keeps the client alive. Main
// thread only.
class NominatimClient final : public Geocoding,
                              public PlaceSearching,
                              public std::enable_shared_from_this<NominatimClient> {
public:
    static constexpr std::chrono::milliseconds minimumInterval{1000};
    // https://nominatim.openstreetmap.org
    static QUrl defaultBaseURL();

    NominatimClient(QNetworkAccessManager* network, WebServiceOptions options,
                    RequestPacer pacer = RequestPacer(minimumInterval));

    QCoro::Task<std::optional<GeoCoordinate>> geocodeAddress(QString address) override;
    // The region is a preference, not a limit: places outside it are found too.
    QCoro::Task<std::optional<GeoCoordinate>> searchPlace(QString query,
                                                          std::optional<GeoRegion> near) override;

private:
    QCoro::Task<std::optional<GeoCoordinate>> search(WebServiceClient::QueryItems query);

    WebServiceClient client_;
    RequestPacer pacer_;
};

} // namespace orvo::platform
