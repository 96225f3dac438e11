/*
 * Checks how SystemMeetingNotificationCenter works on top of a UserNotificationCenter: it merges
 * one category into those already there, answers the authorisation question from a server query,
 * and forwards adding, listing and removing of pending requests. RecordingCenter stands in for the
 * platform centre in memory, and noServer and aServer are the two queries handed to the
 * constructor. Most calls under test are asynchronous, so their outcome is read through
 * waitForOutcome, while removePending takes effect directly.
 */
#include "Tivani/MeetingNotifications/SystemMeetingNotificationCenter.h"

#include "platform/notifications/NotificationError.h"
#include "tests/support/AsyncTestSupport.h"

#include <gtest/gtest.h>

namespace {

using orvo::app::SystemMeetingNotificationCenter;
using orvo::platform::NotificationCategory;
using orvo::platform::NotificationRequest;

// Keeps categories and pending requests the way the desktop centre does.
struct RecordingCenter final : orvo::platform::UserNotificationCenter {
    void setDelegate(orvo::platform::UserNotificationCenterDelegate*) override {}
    orvo::platform::UserNotificationCenterDelegate* delegate() const override { return nullptr; }
    // Replaces the whole set, so a caller that wants to keep the present categories has to pass
    // them back in. The counter shows whether a call that changes nothing still wrote.
    void setNotificationCategories(std::vector<NotificationCategory> value) override {
        ++categoryWrites;
        categories = std::move(value);
    }
    std::vector<NotificationCategory> notificationCategories() const override { return categories; }
    QCoro::Task<void> add(NotificationRequest request) override {
        pending.push_back(std::move(request));
        co_return;
    }
    std::vector<NotificationRequest> pendingNotificationRequests() const override {
        return pending;
    }
    void removePendingNotificationRequests(const QStringList& identifiers) override {
        // Identifiers that match no pending request are ignored.
        std::erase_if(pending, [&](const auto& r) { return identifiers.contains(r.identifier); });
    }
    void removeAllPendingNotificationRequests() override { pending.clear(); }
    std::vector<NotificationRequest> deliveredNotifications() const override { return {}; }
    void removeDeliveredNotifications(const QStringList&) override {}
    void removeAllDeliveredNotifications() override {}

    std::vector<NotificationCategory> categories;
    std::vector<NotificationRequest> pending;
    int categoryWrites = 0;
};

// The co_return is never reached, but it makes this function a coroutine: the exception is kept in
// the task and comes out when the task is awaited, not at the call.
QCoro::Task<QStringList> noServer() {
    throw orvo::platform::NotificationError(QStringLiteral("no server"));
    co_return {};
}

QCoro::Task<QStringList> aServer() {
    co_return QStringList{QStringLiteral("actions")};
}

TEST(SystemMeetingNotificationCenter, AddsItsCategoryToTheOthersOnlyWhenMissing) {
    RecordingCenter system;
    const NotificationCategory update{QStringLiteral("newVersion"), {}};
    // Set on the field and not through the setter, so categoryWrites stays 0 and counts only the
    // writes made by the center.
    system.categories = {update};
    SystemMeetingNotificationCenter center(system, aServer);
    const NotificationCategory meeting{
        QStringLiteral("orvo.meeting"),
        {{QStringLiteral("orvo.meeting.join"), QStringLiteral("Join")}}};

    ASSERT_TRUE(orvo::test::waitForOutcome(center.ensureCategory(meeting)).finished);
    EXPECT_EQ(system.categories, (std::vector{update, meeting}));

    // Already known, even with other buttons: left as it is.
    ASSERT_TRUE(
        orvo::test::waitForOutcome(center.ensureCategory({QStringLiteral("orvo.meeting"), {}}))
            .finished);
    EXPECT_EQ(system.categories, (std::vector{update, meeting}));
    EXPECT_EQ(system.categoryWrites, 1);
}

TEST(SystemMeetingNotificationCenter, AuthorisedWhileANotificationServerAnswers) {
    RecordingCenter system;
    SystemMeetingNotificationCenter refused(system, noServer);
    // The exception from the query must end as the value false. Asking twice checks that a refusal
    // stays a refusal on the next call.
    EXPECT_EQ(orvo::test::waitForOutcome(refused.requestAuthorization()).value, false);
    EXPECT_EQ(orvo::test::waitForOutcome(refused.requestAuthorization()).value, false);
    SystemMeetingNotificationCenter granted(system, aServer);
    EXPECT_EQ(orvo::test::waitForOutcome(granted.requestAuthorization()).value, true);
}

TEST(SystemMeetingNotificationCenter, PassesPendingRequestsThrough) {
    RecordingCenter system;
    SystemMeetingNotificationCenter center(system, aServer);
    NotificationRequest a{QStringLiteral("orvo.meeting.a"), {}, std::nullopt};
    // This identifier has no "orvo.meeting" prefix, yet it must be listed as well: pending
    // requests are not filtered by owner here.
    NotificationRequest b{QStringLiteral("version-2"), {}, std::nullopt};
    ASSERT_TRUE(orvo::test::waitForOutcome(center.add(a)).finished);
    ASSERT_TRUE(orvo::test::waitForOutcome(center.add(b)).finished);
    EXPECT_EQ(orvo::test::waitForOutcome(center.pendingIdentifiers()).value,
              (QStringList{a.identifier, b.identifier}));
    center.removePending({a.identifier});
    EXPECT_EQ(orvo::test::waitForOutcome(center.pendingRequests()).value, std::vector{b});
}

} // namespace
