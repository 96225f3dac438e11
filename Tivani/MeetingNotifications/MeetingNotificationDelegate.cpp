/*
 * Sorts the notification centre's callbacks by the request's category. Meeting requests are
 * decided here: presentation depends on how late they come, and a response leads through `handle`
 * to the link opener. Everything else goes to `fallback_`, or gets a plain default when the slot
 * was empty at construction.
 */
#include "Tivani/MeetingNotifications/MeetingNotificationDelegate.h"

#include "Tivani/MeetingNotifications/MeetingNotification.h"
#include "Tivani/MeetingNotifications/MeetingNotificationScheduler.h"

namespace orvo::app {
namespace {

bool isMeetingNotification(const platform::NotificationRequest& request) {
    return request.content.categoryIdentifier == MeetingNotification::categoryIdentifier;
}

} // namespace

MeetingNotificationDelegate::MeetingNotificationDelegate(platform::UserNotificationCenter& center,
                                                         MeetingLinkOpening& opener, Clock clock)
    : center_(center), fallback_(center.delegate()), opener_(opener), clock_(std::move(clock)) {
    // `fallback_` has to be read before this line; afterwards the slot holds this object, and
    // forwarding would call itself without end.
    center_.setDelegate(this);
}

MeetingNotificationDelegate::~MeetingNotificationDelegate() {
    if (center_.delegate() == this)
        center_.setDelegate(fallback_);
}

platform::NotificationPresentation
MeetingNotificationDelegate::willPresent(const platform::NotificationRequest& request) {
    if (isMeetingNotification(request)) {
        // With the limit of 60, a request due at 10:00:00 still shows at 10:01:00 but not at
        // 10:01:01. Without a delivery date it counts as on time.
        const bool late = request.deliveryDate &&
                          clock_().secondsSince(*request.deliveryDate) > lateDeliveryLimitSeconds;
        return platform::NotificationPresentation{!late, !late};
    }
    if (fallback_)
        return fallback_->willPresent(request);
    return platform::NotificationPresentation{true, true};
}

void MeetingNotificationDelegate::didReceive(const platform::UserNotificationResponse& response,
                                             std::function<void()> completion) {
    if (isMeetingNotification(response.request)) {
        handle(response.actionIdentifier, response.request.content.userInfo);
        completion();
        return;
    }
    // Completion passes to the fallback with the response; falling through would call a moved-from
    // function.
    if (fallback_) {
        fallback_->didReceive(response, std::move(completion));
        return;
    }
    completion();
}

void MeetingNotificationDelegate::handle(const QString& actionIdentifier,
                                         const QVariantMap& userInfo) {
    // Other actions open nothing, though `didReceive` still completes them.
    if (actionIdentifier != MeetingNotificationScheduler::joinActionIdentifier &&
        actionIdentifier != platform::UserNotificationResponse::defaultActionIdentifier)
        return;
    if (const std::optional<QUrl> link = MeetingNotification::joinURL(userInfo))
        opener_.open(*link);
}

} // namespace orvo::app
