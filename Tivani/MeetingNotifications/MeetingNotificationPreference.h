#pragma once

#include "platform/rx/Observable.h"
#include "platform/rx/PublishRelay.h"
#include "platform/rx/Unit.h"
#include "platform/userdefaults/UserDefaults.h"

#include <QString>

namespace orvo::app {

// The switch of the meeting notifications: on unless the user turned it off.
class MeetingNotificationPreference {
public:
    MeetingNotificationPreference() = delete;

    static const QString key; // "orvo.meetingNotifications.enabled"

    // On when the key is absent or holds something other than a Boolean.
    static bool isEnabled(const platform::UserDefaults& defaults);
    // Writes the value and announces it on `didChange`, unless the same value is already
    // stored.
    static void set(bool enabled, platform::UserDefaults& defaults,
                    const platform::rx::PublishRelay<platform::rx::Unit>& didChange);
    // The process's announcement of the switch's writes, which the settings page posts on
    // and the meeting notifications listen to.
    static const platform::rx::PublishRelay<platform::rx::Unit>& didChange();
};

} // namespace orvo::app
