/*
 * Assembles the data services from one set of inputs and holds them together. The sign-in is made
 * first, then the local source, then the core over both, and last the calendar service, which
 * takes its store and Microsoft parts from the finished core. The demo skips the local source and
 * gets a demo calendar service, but still has a sign-in and a core. Preferences are reached
 * through a plain pointer, so their provider must outlive what is built here.
 */
#include "Tivani/App/RedIzodivEnvironment.h"

#include "Tivani/App/PreferencesMicrosoftSettings.h"
#include "Tivani/BuildConfig.h"
#include "Tivani/CalendarService/AccessAlertPresenting.h"
#include "Tivani/CalendarService/AgendaStoreCalendarService.h"
#include "Tivani/CalendarService/DemoCalendarService.h"
#include "Tivani/CalendarService/LocalSourceCalendarBackend.h"
#include "Tivani/CalendarService/MicrosoftSourceAdapter.h"
#include "Tivani/CalendarService/WorkspaceServiceProviding.h"
#include "Tivani/Preferences/LocalStorageProvider.h"
#include "Tivani/Services/DesktopBrowserLauncher.h"
#include "Tivani/WidgetSnapshot/WidgetSnapshotWriter.h"

#include "RoridoDizi/AgendaEnvironment.h"
#include "RoridoDizi/EventKit/ContactBirthdays.h"
#include "RoridoDizi/EventKit/EventKitSource.h"
#include "RoridoDizi/EventKit/LocalStorePrivateExtras.h"
#include "RoridoDizi/Microsoft/Auth/MicrosoftAuth.h"
#include "RoridoDizi/Microsoft/Auth/MicrosoftSignInFactory.h"
#include "RoridoDizi/Microsoft/MeetingTimes/GraphMeetingTimesService.h"
#include "RoridoDizi/Microsoft/Source/MicrosoftSource.h"
#include "RoridoDizi/Sources/CalendarID.h"

namespace orvo::app {
namespace {

// Returns a function rather than a list: each call reads the preference again, so a calendar
// disabled later is seen without rebuilding the core. The captured pointer is not owned.
core::AgendaEnvironment::DisabledCalendars disabledCalendars(LocalStorageProvider* storage) {
    return [storage] {
        std::vector<core::CalendarID> ids;
        for (const QString& stored : storage->disabledCalendars.value())
            ids.push_back(core::CalendarID::fromAppId(stored));
        return ids;
    };
}

// The store is shared by the source and its private extras, so both work on the same calendars.
std::shared_ptr<core::EventKitSource> makeLocalSource(const RedIzodivEnvironment::LiveInputs& in) {
    platform::calendarstore::CalendarStoreOptions options;
    options.rootPath = in.storeRoot;
    options.accessPrompt = in.accessPrompt;
    // The addresses are copied into the options once, unlike the disabled calendars; a later
    // change of the preference does not reach these options.
    options.userEmails = in.localStorage->localStoreUserEmails.value();
    auto store = std::make_shared<platform::calendarstore::CalendarStore>(options);
    auto extras = std::make_shared<core::LocalStorePrivateExtras>(store);
    auto source = std::make_shared<core::EventKitSource>(store, std::move(extras), in.dateProvider,
                                                         in.othersAccountTitle);
    if (in.contacts)
        source->setBirthdays(
            std::make_shared<core::ContactBirthdays>(in.contacts, in.othersAccountTitle));
    return source;
}

} // namespace

RedIzodivEnvironment::RedIzodivEnvironment(
    std::shared_ptr<core::AgendaEnvironment> core,
    std::shared_ptr<CalendarServiceProviding> calendarService)
    : core_(std::move(core)), calendarService_(std::move(calendarService)) {}

RedIzodivEnvironment::~RedIzodivEnvironment() = default;

// The settings adapter keeps a reference to the storage, so the storage must live as long as the
// sign-in. Only the auth part of the factory's result is handed on.
std::shared_ptr<core::MicrosoftAuth>
RedIzodivEnvironment::makeMicrosoftSignIn(LocalStorageProvider& storage,
                                          QNetworkAccessManager* network) {
    core::MicrosoftSignInSetup setup;
    setup.browser = std::make_shared<DesktopBrowserLauncher>();
    setup.settings = std::make_shared<PreferencesMicrosoftSettings>(storage);
    setup.network = network;
    return core::makeMicrosoftSignIn(std::move(setup)).auth;
}

// The local storage must be set even for the demo, although the field defaults to null: it is
// dereferenced at once for the sign-in.
std::unique_ptr<RedIzodivEnvironment> RedIzodivEnvironment::live(const LiveInputs& in) {
    auto auth = makeMicrosoftSignIn(*in.localStorage, in.network);
    // Stays null in the demo, and the core is then built without a local source.
    std::shared_ptr<core::EventKitSource> local;
    if (!in.demo)
        local = makeLocalSource(in);
    auto core = std::make_shared<core::AgendaEnvironment>(local, auth, in.network, std::nullopt,
                                                          disabledCalendars(in.localStorage));
    std::shared_ptr<CalendarServiceProviding> service;
    if (in.demo) {
        service = std::make_shared<DemoCalendarService>();
    } else {
        AgendaStoreCalendarService::Collaborators collaborators;
        collaborators.store = core->store();
        // Wraps the very source given to the core, so the service and the core share one local
        // store instead of opening the folder twice.
        collaborators.local = std::make_shared<LocalSourceCalendarBackend>(local);
        // Without a Microsoft side in the core, both the adapter and the meeting time finder stay
        // unset.
        if (const auto& microsoft = core->microsoft()) {
            collaborators.microsoft = std::make_shared<MicrosoftSourceAdapter>(microsoft->source);
            collaborators.meetingTimeFinder = microsoft->meetingTimes;
        }
        collaborators.localStorage = in.localStorage;
        collaborators.accessAlert = in.accessAlert;
        service = AgendaStoreCalendarService::make(std::move(collaborators));
    }
    return std::make_unique<RedIzodivEnvironment>(std::move(core), std::move(service));
}

std::shared_ptr<platform::calendarstore::CalendarStore>
RedIzodivEnvironment::calendarStore() const {
    // The core hands out its source under a more general type, hence the cast; a null source or
    // one of another type gives a null store.
    auto local = std::dynamic_pointer_cast<core::EventKitSource>(core_->eventKit());
    return local ? local->store() : nullptr;
}

} // namespace orvo::app
