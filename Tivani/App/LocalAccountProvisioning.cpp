/*
 * Checks a calendar store and, when it grants full access to events but lists no calendar for
 * them, asks it for one local account titled in Portuguese or English.
 */
#include "Tivani/App/LocalAccountProvisioning.h"

#include "platform/calendarstore/CalendarStore.h"
#include "platform/calendarstore/CalendarStoreError.h"

#include <QLoggingCategory>

namespace orvo::app {
namespace {

Q_LOGGING_CATEGORY(provisioningLog, "com.mavelin.orvo.agenda.store")

} // namespace

bool LocalAccountProvisioning::ensureEventCalendar(platform::calendarstore::CalendarStore& store,
                                                   bool portuguese) {
    using platform::calendarstore::EntityType;
    // The access check comes first and short-circuits, so the calendars are listed only under full
    // access and an empty list is never acted on without it.
    if (store.authorizationStatus(EntityType::event) !=
            platform::calendarstore::AuthorizationStatus::fullAccess ||
        !store.calendars(EntityType::event).empty())
        return false;
    platform::calendarstore::NewLocalAccount account;
    account.title =
        portuguese ? QStringLiteral("Neste computador") : QStringLiteral("On this computer");
    account.calendarTitle = portuguese ? QStringLiteral("Calendário") : QStringLiteral("Calendar");
    account.remindersTitle = portuguese ? QStringLiteral("Lembretes") : QStringLiteral("Reminders");
    try {
        store.createLocalAccount(account);
        return true;
    } catch (const platform::calendarstore::CalendarStoreError& error) {
        // The caller gets the same false here as for a store that needed nothing; the log line is
        // what tells the two apart.
        qCWarning(provisioningLog) << "cannot add a local calendar:" << error.logMessage();
        return false;
    }
}

} // namespace orvo::app
