#pragma once

#include "Tivani/App/AgendaEditorRouter.h"

#include "platform/calendarstore/CalendarStore.h"

#include <QString>

#include <memory>

class QNetworkAccessManager;

namespace orvo::core {
class AgendaEnvironment;
class DateProviding;
class MicrosoftAuth;
} // namespace orvo::core

namespace orvo::platform::contacts {
class ContactsStore;
}

namespace orvo::app {

class AccessAlertPresenting;
class CalendarServiceProviding;
class LocalStorageProvider;
class WidgetSnapshotWriter;
class WorkspaceServiceProviding;

// The application's data services: the agenda core (the local calendar store and the
// Microsoft side), the calendar service every screen uses, the editor hooks, and the
// long-lived writer of the widget snapshot attached by the start-up. Made once; main thread.
class RedIzodivEnvironment {
public:
    struct LiveInputs {
        bool demo = false;
        std::shared_ptr<const core::DateProviding> dateProvider;
        std::shared_ptr<WorkspaceServiceProviding> workspace;
        LocalStorageProvider* localStorage = nullptr;
        QNetworkAccessManager* network = nullptr;
        // The folder of calendars; unused in the demo.
        QString storeRoot;
        platform::calendarstore::CalendarStore::AccessPrompt accessPrompt;
        std::shared_ptr<AccessAlertPresenting> accessAlert;
        // Text of the account of calendars without a known account.
        QString othersAccountTitle;
        // The address book whose birthdays join the local calendars; none leaves them out.
        std::shared_ptr<platform::contacts::ContactsStore> contacts;
    };

    RedIzodivEnvironment(std::shared_ptr<core::AgendaEnvironment> core,
                         std::shared_ptr<CalendarServiceProviding> calendarService);
    ~RedIzodivEnvironment();

    static std::unique_ptr<RedIzodivEnvironment> live(const LiveInputs& inputs);

    // The one place that makes the keyring, the browser sign-in and the Microsoft sign-in
    // over them; made also in the demo.
    static std::shared_ptr<core::MicrosoftAuth> makeMicrosoftSignIn(LocalStorageProvider& storage,
                                                                    QNetworkAccessManager* network);

    const std::shared_ptr<core::AgendaEnvironment>& core() const { return core_; }
    const std::shared_ptr<CalendarServiceProviding>& calendarService() const {
        return calendarService_;
    }
    // The local calendar store; none in the demo.
    std::shared_ptr<platform::calendarstore::CalendarStore> calendarStore() const;
    AgendaEditorRouter& editor() { return editor_; }

    std::shared_ptr<WidgetSnapshotWriter> widgetSnapshot;

private:
    std::shared_ptr<core::AgendaEnvironment> core_;
    std::shared_ptr<CalendarServiceProviding> calendarService_;
    AgendaEditorRouter editor_;
};

} // namespace orvo::app
