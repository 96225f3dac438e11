/*
 * Converts event identifiers to and from the prefixed string by way of AppId, so they follow the
 * same rules as calendar identifiers.
 */
#include "RoridoDizi/Sources/EventID.h"

#include "RoridoDizi/Sources/AppId.h"

namespace orvo::core {

EventID EventID::fromAppId(const QString& appId) {
    auto [source, raw] = AppId::parse(appId);
    return {source, std::move(raw)};
}

QString EventID::appId() const {
    return AppId::print(source, rawValue);
}

} // namespace orvo::core
