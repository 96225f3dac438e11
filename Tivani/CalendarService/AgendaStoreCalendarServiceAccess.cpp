// The live calendar service's access request and its guide to granting access again.
#include "Tivani/CalendarService/AgendaStoreCalendarService.h"

#include "Tivani/CalendarService/AccessAlertPresenting.h"
#include "Tivani/CalendarService/LocalCalendarBackend.h"
#include "Tivani/Preferences/LocalStorageProvider.h"

#include "platform/async/RunAfterCurrentWork.h"
#include "platform/foundation/Error.h"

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
    std::optional<QString> failure;
    const auto local = self->local_;
    if (local) {
        // Once one answer could not be kept, the next would be lost too: it is not asked.
        try {
            eventsGranted = co_await local->requestAccess(CalendarEntityType::event);
            remindersGranted = co_await local->requestAccess(CalendarEntityType::reminder);
        } catch (const Error& error) {
            failure = error.message();
        }
    }
    // Every screen reloads with the new permissions, whatever they are.
    self->dataChange_.accept(platform::rx::Unit{});
    if (!local)
        co_return;
    // The guide would call a lost answer a refusal; the user hears what went wrong instead.
    if (failure) {
        self->showAccessFailure(*failure);
        co_return;
    }
    // One guide per request at most, the calendars one first.
    if (!eventsGranted && self->openPrivacySettings(PrivacyEntity::calendars))
        co_return;
    if (!remindersGranted)
        self->openPrivacySettings(PrivacyEntity::reminders);
}

void AgendaStoreCalendarService::requestAccessAgain(CalendarEntityType kind) {
    platform::assertMainThread();
    platform::runAfterCurrentWork(
        [self = shared_from_this(), kind] { askForAccessAgain(self, kind); });
}

// Runs detached, as `askForAccess`.
QCoro::Task<void>
AgendaStoreCalendarService::askForAccessAgain(std::shared_ptr<AgendaStoreCalendarService> self,
                                              CalendarEntityType kind) {
    std::optional<QString> failure;
    if (const auto local = self->local_) {
        QCoro::Task<bool> asking = local->requestAccessAgain(kind);
        try {
            co_await std::move(asking);
        } catch (const Error& error) {
            failure = error.message();
        }
    }
    self->dataChange_.accept(platform::rx::Unit{});
    if (failure)
        self->showAccessFailure(*failure);
}

void AgendaStoreCalendarService::showAccessFailure(const QString& message) {
    platform::assertMainThread();
    if (accessAlert_)
        accessAlert_->presentFailure(message);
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
        // Access is the application's own decision on this system, kept by the calendar
        // store: granting it means being asked again, which this explicit request does.
        accessAlert_->closePopovers();
        requestAccessAgain(entity == PrivacyEntity::calendars ? CalendarEntityType::event
                                                              : CalendarEntityType::reminder);
        return true;
    }
    if (answer.suppress) {
        QStringList suppressed = localStorage_->permissionSuppressed.value();
        suppressed.push_back(key);
        localStorage_->permissionSuppressed.set(suppressed);
    }
    return false;
}

} // namespace orvo::app
