/*
 * Stores the switch as one Boolean under `key` and signals writes through a relay passed in by the
 * caller.
 */
#include "Tivani/MeetingNotifications/MeetingNotificationPreference.h"

namespace orvo::app {

const QString MeetingNotificationPreference::key =
    QStringLiteral("orvo.meetingNotifications.enabled");

bool MeetingNotificationPreference::isEnabled(const platform::UserDefaults& defaults) {
    const QVariant value = defaults.object(key);
    // A stored string "false" still reads as on.
    return value.typeId() == QMetaType::Bool ? value.toBool() : true;
}

void MeetingNotificationPreference::set(
    bool enabled, platform::UserDefaults& defaults,
    const platform::rx::PublishRelay<platform::rx::Unit>& didChange) {
    // An absent key already reads as on, so without the validity test a first `set(true)` would
    // store and announce nothing.
    if (defaults.object(key).isValid() && isEnabled(defaults) == enabled)
        return;
    defaults.set(enabled, key);
    didChange.accept(platform::rx::Unit{});
}

const platform::rx::PublishRelay<platform::rx::Unit>& MeetingNotificationPreference::didChange() {
    static const platform::rx::PublishRelay<platform::rx::Unit> relay;
    return relay;
}

} // namespace orvo::app
