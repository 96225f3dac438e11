/*
 * Sends address and place queries to a Nominatim search endpoint. Both public calls build their
 * query items and pass them to search(), which waits for the pacer, sends the request and has
 * NominatimAnswer read the body.
 */
#include "platform/geocoding/NominatimClient.h"

#include "platform/geocoding/NominatimAnswer.h"

namespace orvo::platform {
namespace {

QString degrees(double value) {
    // Fixed notation keeps exponents out (0.00001 gives "0.000010"), and the decimal sign is a
    // point in every locale, so commas in the viewbox only separate numbers.
    return QString::number(value, 'f', 6);
}

WebServiceClient::QueryItems searchQuery(const QString& text) {
    return {{QStringLiteral("q"), text},
            {QStringLiteral("format"), QStringLiteral("jsonv2")},
            {QStringLiteral("limit"), QStringLiteral("1")}};
}

} // namespace

QUrl NominatimClient::defaultBaseURL() {
    return QUrl(QStringLiteral("https://nominatim.openstreetmap.org"));
}

NominatimClient::NominatimClient(QNetworkAccessManager* network, WebServiceOptions options,
                                 RequestPacer pacer)
    : client_(network, std::move(options)), pacer_(std::move(pacer)) {}

QCoro::Task<std::optional<GeoCoordinate>> NominatimClient::geocodeAddress(QString address) {
    return search(searchQuery(address));
}

QCoro::Task<std::optional<GeoCoordinate>>
NominatimClient::searchPlace(QString query, std::optional<GeoRegion> near) {
    WebServiceClient::QueryItems items = searchQuery(query);
    if (near) {
        const GeoBoundingBox box = near->boundingBox();
        // Each corner goes longitude first: west, south, then east, north.
        items.emplace_back(QStringLiteral("viewbox"),
                           degrees(box.west) + u',' + degrees(box.south) + u',' +
                               degrees(box.east) + u',' + degrees(box.north));
    }
    return search(std::move(items));
}

QCoro::Task<std::optional<GeoCoordinate>>
NominatimClient::search(WebServiceClient::QueryItems query) {
    // Taken before the first co_await, so that client_ and pacer_ outlive both waits even if the
    // caller drops its pointer.
    const auto self = shared_from_this();
    co_await pacer_.waitForTurn();
    const QByteArray body = co_await client_.get(QStringLiteral("search"), std::move(query));
    co_return NominatimAnswer::firstPlace(body);
}

} // namespace orvo::platform
