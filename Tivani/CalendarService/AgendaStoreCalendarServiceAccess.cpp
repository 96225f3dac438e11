// The live calendar service's access request and its guide to the settings where access is
// granted.
#include "Tivani/CalendarService/AgendaStoreCalendarService.h"

#include "Tivani/CalendarService/AccessAlertPresenting.h"
#include "Tivani/CalendarService/LocalCalendarBackend.h"
#include "Tivani/CalendarService/WorkspaceServiceProviding.h"
#include "Tivani/Preferences/LocalStorageProvider.h"

#include "platform/async/RunAfterCurrentWork.h"

namespace orvo::app {

void AgendaStoreCalendarService::requestAccess() {
    platform::assertMainThread();
    startClock();
    // After the caller's work, so that an alert never opens inside the caller; the request
    // holds the service until it is answered.
    platform::runAfterCurrentWork([self = shared_from_this()] { askForAccess(self); });
}

// Runs detached: QCoro frees the frame when it ends.
QCoro::Task<void>
AgendaStoreCalendarService::askForAccess(std::shared_ptr<AgendaStoreCalendarService> self) {
    bool eventsGranted = false;
    bool remindersGranted = false;
    const auto local = self->local_;
    if (local) {
        eventsGranted = co_await local->requestAccess(CalendarEntityType::event);
        remindersGranted = co_await local->requestAccess(CalendarEntityType::reminder);
    }
    // Every screen reloads with the new permissions, whatever they are.
    self->dataChange_.accept(platform::rx::Unit{});
    if (!local)
        co_return;
    // One guide per request at most, the calendars one first.
    if (!eventsGranted && self->openPrivacySettings(PrivacyEntity::calendars))
        co_return;
    if (!remindersGranted)
        self->openPrivacySettings(PrivacyEntity::reminders);
}

bool AgendaStoreCalendarService::openPrivacySettings(PrivacyEntity entity) {
    platform::assertMainThread();
    if (!localStorage_ || !accessAlert_)
        return false;
    const QString key = privacyKey(entity);
    if (localStorage_->permissionSuppressed.value().contains(key))
        return false;

    const AccessAlertAnswer answer = accessAlert_->present(entity);
    if (answer.openSettings) {
        if (!workspace_)
            return false;
        accessAlert_->closePopovers();
        return workspace_->open(privacySettingsAddress(entity));
    }
    if (answer.suppress) {
        QStringList suppressed = localStorage_->permissionSuppressed.value();
        suppressed.push_back(key);
        localStorage_->permissionSuppressed.set(suppressed);
    }
    return false;
}

} // namespace orvo::app
