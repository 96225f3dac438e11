/*
 * Acts as the notification center's delegate and turns the user's responses into a stream.
 * didReceive() feeds the input end of a pipe, and subscribers get the output end from
 * notificationTap().
 */
#include "Tivani/Services/LocalNotificationProvider.h"

#include "platform/rx/MainThreadScheduler.h"
#include "platform/rx/Pipe.h"

namespace orvo::app {

LocalNotificationProvider::LocalNotificationProvider(platform::UserNotificationCenter& center,
                                                     platform::rx::ImmediateSchedulerPtr scheduler)
    : notificationCenter_(center) {
    auto pipe = platform::rx::pipe<NotificationResponse>(
        scheduler ? std::move(scheduler) : platform::rx::MainThreadScheduler::instance());
    notificationTap_ = std::move(pipe.output);
    notificationTapObserver_ = std::move(pipe.input);
    // Set last, once both pipe ends exist, because the center may call back from here on.
    notificationCenter_.setDelegate(this);
}

LocalNotificationProvider::~LocalNotificationProvider() {
    // Clears the delegate only if it is still this object, so a successor stays in place. The
    // center must outlive this provider.
    if (notificationCenter_.delegate() == this)
        notificationCenter_.setDelegate(nullptr);
}

platform::rx::Observable<NotificationResponse> LocalNotificationProvider::notificationTap() const {
    return notificationTap_;
}

platform::NotificationPresentation
LocalNotificationProvider::willPresent(const platform::NotificationRequest&) {
    return platform::NotificationPresentation{.banner = true, .sound = true};
}

void LocalNotificationProvider::didReceive(const platform::UserNotificationResponse& response,
                                           std::function<void()> completion) {
    const auto category =
        LocalNotification::categoryFromRaw(response.request.content.categoryIdentifier);
    if (category) {
        // A click on the notification itself is reported without an action; any other action
        // passes on its identifier.
        const bool isClick = response.actionIdentifier ==
                             platform::UserNotificationResponse::defaultActionIdentifier;
        notificationTapObserver_.onNext(NotificationResponse{
            *category, isClick ? std::nullopt : std::optional(response.actionIdentifier)});
    }
    // Runs for unknown categories too, which produce no tap, and after the tap has been sent.
    if (completion)
        completion();
}

} // namespace orvo::app
