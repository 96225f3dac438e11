#pragma once

#include "platform/calendarstore/AuthorizationStatus.h"

namespace orvo::core {

// The application's access to one kind of item of the local calendar store, as the agenda
// sees it: reading needs full access, and anything short of it counts as none.
enum class EventKitAccess { notDetermined, denied, granted };

constexpr EventKitAccess eventKitAccess(platform::calendarstore::AuthorizationStatus status) {
    using platform::calendarstore::AuthorizationStatus;
    switch (status) {
    case AuthorizationStatus::notDetermined:
        return EventKitAccess::notDetermined;
    case AuthorizationStatus::fullAccess:
        return EventKitAccess::granted;
    case AuthorizationStatus::restricted:
    case AuthorizationStatus::denied:
    case AuthorizationStatus::writeOnly:
        break;
    }
    return EventKitAccess::denied;
}

} // namespace orvo::core
