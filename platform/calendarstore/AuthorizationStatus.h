#pragma once

#include <array>
#include <optional>
#include <utility>

namespace orvo::platform::calendarstore {

// The application's access to one kind of item. The store itself only ever reports
// `notDetermined`, `denied` and `fullAccess`; the other cases keep the raw values callers
// map from.
enum class AuthorizationStatus { notDetermined, restricted, denied, fullAccess, writeOnly };

inline constexpr std::array<std::pair<AuthorizationStatus, int>, 5> authorizationStatusRawValues{{
    {AuthorizationStatus::notDetermined, 0},
    {AuthorizationStatus::restricted, 1},
    {AuthorizationStatus::denied, 2},
    {AuthorizationStatus::fullAccess, 3},
    {AuthorizationStatus::writeOnly, 4},
}};

constexpr int rawValue(AuthorizationStatus status) {
    for (const auto& [value, raw] : authorizationStatusRawValues)
        if (value == status)
            return raw;
    return 0;
}

constexpr std::optional<AuthorizationStatus> authorizationStatusFromRaw(int raw) {
    for (const auto& [value, candidate] : authorizationStatusRawValues)
        if (candidate == raw)
            return value;
    return std::nullopt;
}

} // namespace orvo::platform::calendarstore
