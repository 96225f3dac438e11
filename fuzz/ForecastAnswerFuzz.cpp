// Forecast answers come from a web service: whatever arrives, the reader gives forecasts with
// finite times or ends in a JsonError, never anything else.
#include "platform/foundation/Json.h"
#include "platform/weather/OpenMeteoAnswer.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace orvo::platform;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        const OpenMeteoAnswer answer = OpenMeteoAnswer::decode(bytes);
        if (answer.days.size() != answer.dayEnds.size())
            std::abort();
        for (std::size_t index = 0; index < answer.days.size(); ++index) {
            if (!std::isfinite(answer.days[index].date.secondsSince1970()) ||
                !(answer.dayEnds[index] > answer.days[index].date))
                std::abort();
        }
    } catch (const JsonError&) {
    }
    return 0;
}
