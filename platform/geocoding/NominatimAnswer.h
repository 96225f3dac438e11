#pragma once

#include "platform/geocoding/GeoCoordinate.h"

#include <QByteArray>
#include <QtGlobal>

#include <optional>

namespace orvo::platform {

// Reading the answer of a Nominatim search ("format=jsonv2"): a JSON array of places, best
// first, each with "lat" and "lon" as decimal texts.
class NominatimAnswer {
public:
    NominatimAnswer() = delete;

    static constexpr qsizetype maxBytes = 512 * 1024;

    // The first place's position; none for an empty array. Throws JsonError for anything
    // else: malformed or oversized input, a first place without a valid position.
    static std::optional<GeoCoordinate> firstPlace(const QByteArray& body);
};

} // namespace orvo::platform
