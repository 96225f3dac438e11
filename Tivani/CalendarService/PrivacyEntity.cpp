/*
 * Maps each permission to its fixed key; reminders leaves the switch for the final return.
 */
#include "Tivani/CalendarService/PrivacyEntity.h"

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

} // namespace orvo::app
