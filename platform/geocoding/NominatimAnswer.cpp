/*
 * Parses a search answer under a size limit, takes the first place and turns its two coordinates
 * into checked numbers, throwing at the first thing that does not fit.
 */
#include "platform/geocoding/NominatimAnswer.h"

#include "platform/foundation/Json.h"

#include <cmath>

namespace orvo::platform {
namespace {

// Nominatim writes degrees as texts; a number is taken too.
double degreesOf(const QJsonObject& place, QStringView key, double limit) {
    const QJsonValue value = place.value(key);
    double degrees = 0;
    if (value.isString()) {
        bool ok = false;
        degrees = value.toString().toDouble(&ok);
        if (!ok)
            throw JsonError(QStringLiteral("not a number of degrees"), key.toString());
    } else {
        degrees = json::valueAs<double>(value, key);
    }
    if (!std::isfinite(degrees) || std::abs(degrees) > limit)
        throw JsonError(QStringLiteral("degrees out of range"), key.toString());
    return degrees;
}

} // namespace

std::optional<GeoCoordinate> NominatimAnswer::firstPlace(const QByteArray& body) {
    const QJsonDocument document = json::parse(body, maxBytes);
    if (!document.isArray())
        throw JsonError(QStringLiteral("a search answer is an array"));
    const QJsonArray places = document.array();
    if (places.isEmpty())
        return std::nullopt;
    const auto place = json::valueAs<QJsonObject>(places.first(), u"[0]");
    return GeoCoordinate{degreesOf(place, u"lat", 90), degreesOf(place, u"lon", 180)};
}

} // namespace orvo::platform
