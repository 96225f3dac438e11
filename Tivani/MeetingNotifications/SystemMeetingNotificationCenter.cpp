/*
 * Adapts the application's notification centre to the coroutine interface the scheduler awaits.
 * Pending requests and categories are handled by direct calls; only the authorization question and
 * `add` await something. The pending lists are passed on unfiltered, so the caller must pick out
 * its own.
 */
#include "Tivani/MeetingNotifications/SystemMeetingNotificationCenter.h"

#include "platform/notifications/NotificationError.h"
#include "platform/notifications/NotificationsLog.h"

#include <algorithm>

namespace orvo::app {

SystemMeetingNotificationCenter::SystemMeetingNotificationCenter(
    platform::UserNotificationCenter& center, ServerCapabilities capabilities)
    : center_(center), capabilities_(std::move(capabilities)) {}

QCoro::Task<QStringList> SystemMeetingNotificationCenter::pendingIdentifiers() {
    QStringList identifiers;
    for (const platform::NotificationRequest& request : center_.pendingNotificationRequests())
        identifiers.append(request.identifier);
    co_return identifiers;
}

QCoro::Task<std::vector<platform::NotificationRequest>>
SystemMeetingNotificationCenter::pendingRequests() {
    co_return center_.pendingNotificationRequests();
}

void SystemMeetingNotificationCenter::removePending(QStringList identifiers) {
    center_.removePendingNotificationRequests(identifiers);
}

QCoro::Task<bool> SystemMeetingNotificationCenter::requestAuthorization() {
    bool answered = false;
    try {
        // An answer is enough, even an empty list. Only a `NotificationError` counts as no; other
        // exceptions go on to the caller.
        co_await capabilities_();
        answered = true;
    } catch (const platform::NotificationError& error) {
        if (!reportedNoServer_)
            qCInfo(platform::notificationsLog)
                << "meeting notifications wait for a notification server:" << error.what();
        reportedNoServer_ = true;
    }
    co_return answered;
}

QCoro::Task<void>
SystemMeetingNotificationCenter::ensureCategory(platform::NotificationCategory category) {
    std::vector<platform::NotificationCategory> categories = center_.notificationCategories();
    const bool known =
        std::any_of(categories.begin(), categories.end(), [&](const auto& registered) {
            return registered.identifier == category.identifier;
        });
    if (!known) {
        // The full list goes back with ours appended, so that categories registered by others stay
        // in it.
        categories.push_back(std::move(category));
        center_.setNotificationCategories(std::move(categories));
    }
    co_return;
}

QCoro::Task<void> SystemMeetingNotificationCenter::add(platform::NotificationRequest request) {
    // An `Error` thrown by the centre passes through to the scheduler, which leaves the plan
    // unrecorded and tries again in a later pass.
    co_await center_.add(std::move(request));
}

} // namespace orvo::app
