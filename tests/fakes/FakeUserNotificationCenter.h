/*
 * Stores one delegate pointer and hands it back; requests and categories passed in are discarded,
 * so the query methods return empty lists whatever was added before. The delegate is never called
 * from here.
 */
#pragma once

#include "platform/notifications/UserNotificationCenter.h"

namespace orvo::test {

// A notification centre that only holds its delegate: what code that installs itself as the
// delegate needs. Everything else is a no-op.
struct FakeUserNotificationCenter final : platform::UserNotificationCenter {
    void setDelegate(platform::UserNotificationCenterDelegate* value) override { current = value; }
    platform::UserNotificationCenterDelegate* delegate() const override { return current; }
    void setNotificationCategories(std::vector<platform::NotificationCategory>) override {}
    std::vector<platform::NotificationCategory> notificationCategories() const override {
        return {};
    }
    // Completes at once without keeping the request, so awaiting it neither suspends nor fails.
    QCoro::Task<void> add(platform::NotificationRequest) override { co_return; }
    std::vector<platform::NotificationRequest> pendingNotificationRequests() const override {
        return {};
    }
    void removePendingNotificationRequests(const QStringList&) override {}
    void removeAllPendingNotificationRequests() override {}
    std::vector<platform::NotificationRequest> deliveredNotifications() const override {
        return {};
    }
    void removeDeliveredNotifications(const QStringList&) override {}
    void removeAllDeliveredNotifications() override {}

    // Not owned: whoever installs a delegate must keep it alive or reset this to null before it
    // goes.
    platform::UserNotificationCenterDelegate* current = nullptr;
};

} // namespace orvo::test
