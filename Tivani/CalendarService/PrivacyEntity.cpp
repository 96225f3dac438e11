#include "Tivani/CalendarService/PrivacyEntity.h"

#include "RoridoDizi/TextHelpers.h"

namespace orvo::app {

QString privacyKey(PrivacyEntity entity) {
    switch (entity) {
    case PrivacyEntity::calendars:
        return QStringLiteral("calendars");
    case PrivacyEntity::reminders:
        break;
    }
    return QStringLiteral("reminders");
}

QUrl privacySettingsAddress(PrivacyEntity entity) {
    return QUrl(QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_") +
                core::ucfirst(privacyKey(entity)));
}

} // namespace orvo::app
