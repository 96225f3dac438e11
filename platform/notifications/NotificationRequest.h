#pragma once

#include "platform/foundation/Date.h"
#include "platform/notifications/NotificationContent.h"

#include <QString>

#include <optional>

namespace orvo::platform {

// A notification to show, now or at a wall-clock time. A request with the identifier of a
// pending or shown one replaces it.
struct NotificationRequest {
    QString identifier;
    NotificationContent content;
    // None: at once. A time already past also means at once.
    std::optional<Date> deliveryDate;

    friend bool operator==(const NotificationRequest&, const NotificationRequest&) = default;
};

} // namespace orvo::platform
