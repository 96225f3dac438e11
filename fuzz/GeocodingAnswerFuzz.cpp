// Geocoding answers come from a web service: whatever arrives, the reader gives a position on
// the earth, none, or a JsonError, never anything else.
#include "platform/foundation/Json.h"
#include "platform/geocoding/NominatimAnswer.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace orvo::platform;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        if (const auto place = NominatimAnswer::firstPlace(bytes)) {
            if (!(std::abs(place->latitude) <= 90) || !(std::abs(place->longitude) <= 180))
                std::abort();
        }
    } catch (const JsonError&) {
    }
    return 0;
}
