/*
 * Reads the system clock into a Date and writes a Date out as UTC text.
 */
#include "platform/foundation/Date.h"

#include <QDateTime>

#include <chrono>

namespace orvo::platform {

Date Date::now() {
    using namespace std::chrono;
    const auto sinceEpoch = system_clock::now().time_since_epoch();
    return Date(duration<double>(sinceEpoch).count());
}

QString Date::debugDescription() const {
    // Rounds down, also before 1970: -1.5 ms becomes -2 ms, where a bare cast would give -1.
    const double milliseconds = std::floor(seconds_ * 1000.0);
    const auto dateTime =
        QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(milliseconds), Qt::UTC);
    const bool whole = std::fmod(milliseconds, 1000.0) == 0.0;
    return dateTime.toString(whole ? Qt::ISODate : Qt::ISODateWithMs);
}

} // namespace orvo::platform
