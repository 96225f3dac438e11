#pragma once

#include "Tivani/MeetingNotifications/MeetingLinkOpening.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/notifications/UserNotificationCenterDelegate.h"

#include <QString>
#include <QVariantMap>

#include <functional>

namespace orvo::app {

// The notification centre's delegate while meeting notifications run: shows meeting
// notifications with their sound, opens the meeting on a click or "Join", and passes every
// other notification to the delegate it replaced. Main thread only.
class MeetingNotificationDelegate final : public platform::UserNotificationCenterDelegate {
public:
    using Clock = std::function<platform::Date()>;

    // A meeting notification shown later than this after its time (the computer slept
    // through it) would announce a meeting long begun, so it is dropped.
    static constexpr double lateDeliveryLimitSeconds = 60;

    // Takes the centre's delegate slot; the delegate found there becomes the fallback and
    // must outlive this object.
    MeetingNotificationDelegate(platform::UserNotificationCenter& center,
                                MeetingLinkOpening& opener, Clock clock);
    // Gives the slot back to the fallback, if it is still ours.
    ~MeetingNotificationDelegate() override;
    MeetingNotificationDelegate(const MeetingNotificationDelegate&) = delete;
    MeetingNotificationDelegate& operator=(const MeetingNotificationDelegate&) = delete;

    platform::NotificationPresentation
    willPresent(const platform::NotificationRequest& request) override;
    void didReceive(const platform::UserNotificationResponse& response,
                    std::function<void()> completion) override;

    // Acts on a response to a meeting notification.
    void handle(const QString& actionIdentifier, const QVariantMap& userInfo);

private:
    platform::UserNotificationCenter& center_;
    platform::UserNotificationCenterDelegate* fallback_;
    MeetingLinkOpening& opener_;
    Clock clock_;
};

} // namespace orvo::app
