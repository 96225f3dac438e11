#pragma once

namespace orvo::platform {

// How a notification that comes due is shown.
struct NotificationPresentation {
    // Shown on screen at all; when false it is dropped.
    bool banner = true;
    // With its sound, when its content has one.
    bool sound = true;

    friend bool operator==(const NotificationPresentation&,
                           const NotificationPresentation&) = default;
};

} // namespace orvo::platform
