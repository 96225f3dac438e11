#pragma once

#include "Tivani/Services/LocalNotification.h"

#include <QString>

#include <optional>

namespace orvo::app {

// A click on one of the application's general notifications.
struct NotificationResponse {
    LocalNotification::Category category;
    // The button the user chose; none for a click on the notification itself.
    std::optional<QString> actionId;

    friend bool operator==(const NotificationResponse&, const NotificationResponse&) = default;
};

} // namespace orvo::app
