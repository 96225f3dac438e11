#pragma once

#include "Tivani/Services/LocalNotificationProviding.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/rx/Observer.h"
#include "platform/rx/Scheduler.h"

namespace orvo::app {

// The application's general handler of notifications: every notification that comes due
// is shown as a banner with its sound, and a click on a "newVersion" or "updated"
// notification becomes a value of `notificationTap`. It makes itself the centre's delegate
// when built, and lets go when destroyed if it still is.
class LocalNotificationProvider final : public LocalNotificationProviding,
                                        public platform::UserNotificationCenterDelegate {
public:
    // Values reach observers through `scheduler`: the main thread unless a test says otherwise.
    explicit LocalNotificationProvider(platform::UserNotificationCenter& center,
                                       platform::rx::ImmediateSchedulerPtr scheduler = {});
    ~LocalNotificationProvider() override;
    LocalNotificationProvider(const LocalNotificationProvider&) = delete;
    LocalNotificationProvider& operator=(const LocalNotificationProvider&) = delete;

    platform::rx::Observable<NotificationResponse> notificationTap() const override;

    platform::NotificationPresentation
    willPresent(const platform::NotificationRequest& request) override;
    void didReceive(const platform::UserNotificationResponse& response,
                    std::function<void()> completion) override;

private:
    platform::UserNotificationCenter& notificationCenter_;
    platform::rx::Observer<NotificationResponse> notificationTapObserver_;
    platform::rx::Observable<NotificationResponse> notificationTap_;
};

} // namespace orvo::app
