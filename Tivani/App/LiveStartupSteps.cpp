/*
 * Builds the live services of the application one step at a time and connects them to each other.
 * Each step stores its result in a member that later steps read, often as a bare pointer or
 * reference, so the order of calls matters: preferences, launch services and dates come before the
 * workspace, the workspace and network before the environment, and the environment before alarms,
 * widgets and the main view controller. Many callbacks capture this object and look members up
 * when they run, which lets them refer to parts made later. Presence, settings, deep links and
 * calendar access are then served from those members.
 */
#include "Tivani/App/LiveStartupSteps.h"

#include "Tivani/App/AgendaMenuHooks.h"
#include "Tivani/App/AppearanceMigration.h"
#include "Tivani/App/BundleRename.h"
#include "Tivani/App/DesktopShortfallNotice.h"
#include "Tivani/App/RedIzodivEnvironment.h"
#include "Tivani/App/StartupHooks.h"
#include "Tivani/App/StoreAccessPrompt.h"
#include "Tivani/App/StoreLocation.h"
#include "Tivani/BuildConfig.h"
#include "Tivani/ClipboardProvider.h"
#include "Tivani/Controls/Scaling.h"
#include "Tivani/WallTimeScheduler.h"
#include "Tivani/CalendarService/AccessAlertPresenter.h"
#include "Tivani/CalendarService/CalendarServiceProviding.h"
#include "Tivani/CalendarService/DemoCalendarService.h"
#include "Tivani/Agenda/AgendaWindowController.h"
#include "Tivani/Agenda/WorkerScheduler.h"
#include "Tivani/Dates/DateProvider.h"
#include "Tivani/Dates/SystemChangeNotifications.h"
#include "Tivani/EventDetails/MapTileProvider.h"
#include "Tivani/EventEditor/DesktopInvitationComposer.h"
#include "Tivani/EventEditor/EventEditorOpener.h"
#include "Tivani/EventEditor/InvitationDialogs.h"
#include "Tivani/EventEditor/WorkspaceLinkOpener.h"
#include "Tivani/Main/GlobalShortcutDefinitions.h"
#include "Tivani/Main/MainViewAreas.h"
#include "Tivani/Main/MainViewController.h"
#include "Tivani/Main/OrvoMainMenu.h"
#include "Tivani/Main/OrvoMenuActions.h"
#include "Tivani/MeetingNotifications/MeetingNotifications.h"
#include "Tivani/Onboarding/AgendaOnboardingCoordinator.h"
#include "Tivani/Onboarding/AgendaOnboardingView.h"
#include "Tivani/People/AttendeeAvatar.h"
#include "Tivani/People/LocalAttendeeDirectory.h"
#include "Tivani/People/PeoplePhotos.h"
#include "Tivani/People/PeoplePhotosPermissionButton.h"
#include "Tivani/People/RecentAttendeesDirectory.h"
#include "Tivani/People/ShareEventButton.h"
#include "Tivani/People/SharedContactsStore.h"
#include "Tivani/People/SystemContactsDirectory.h"
#include "RoridoDizi/AgendaEnvironment.h"
#include "RoridoDizi/Microsoft/Photos/GraphPersonPhotoFetcher.h"
#include "platform/contacts/ContactsStore.h"
#include "Tivani/Popover/Popover.h"
#include "Tivani/Preferences/KitPreferences.h"
#include "Tivani/Preferences/LocalStorageProvider.h"
#include "Tivani/Preferences/PreferenceDefaults.h"
#include "Tivani/Preferences/PreferredLocalizations.h"
#include "Tivani/ReminderEditor/ReminderEditorWindow.h"
#include "Tivani/Services/AutoLauncher.h"
#include "Tivani/Services/CalendarAppProvider.h"
#include "Tivani/Services/GeocodeServiceProvider.h"
#include "Tivani/Services/LaunchServiceProvider.h"
#include "Tivani/Services/LocalNotificationProvider.h"
#include "Tivani/Services/NetworkServiceProvider.h"
#include "Tivani/Services/ScreenLockMonitor.h"
#include "Tivani/Services/ScreenProvider.h"
#include "Tivani/Services/ServiceUserAgent.h"
#include "Tivani/Services/SleepWakeMonitor.h"
#include "Tivani/Services/StoreAlarmWording.h"
#include "Tivani/Services/WeatherServiceProvider.h"
#include "Tivani/EventDetails/MeetingLink.h"
#include "Tivani/Settings/AccountsSettingsPane.h"
#include "Tivani/Settings/CalendarListViewModel.h"
#include "Tivani/Settings/CalendarStoreAccessControl.h"
#include "Tivani/Settings/CalendarsMenu.h"
#include "Tivani/Settings/GioBrowserRegistry.h"
#include "Tivani/Settings/GeneralSettingsModel.h"
#include "Tivani/Settings/SettingsViewModel.h"
#include "Tivani/Settings/FeedAutoUpdater.h"
#include "Tivani/Settings/SettingsWindowController.h"
#include "Tivani/Settings/UpdateAlertPresenter.h"
#include "Tivani/StatusItems/StatusItemIconFactory.h"
#include "Tivani/StatusItems/StatusItemPreferredPosition.h"
#include "Tivani/StatusItems/StatusItemTint.h"
#include "Tivani/StatusItems/StatusItemViewModel.h"
#include "Tivani/Services/Workspace.h"
#include "Tivani/Strings/Strings.h"
#include "Tivani/WidgetSnapshot/DBusWidgetTimelineReloader.h"
#include "Tivani/WidgetSnapshot/WidgetSnapshotWriter.h"
#include "Tivani/Windows/ModalWindow.h"

#include "OrvoKit/Appearance/OrvoAppearance.h"
#include "OrvoKit/Foundation/OrvoKitEnvironment.h"
#include "OrvoKit/Foundation/OrvoSite.h"
#include "RoridoDizi/AgendaEnvironment.h"
#include "RoridoDizi/DeepLinks/DeepLink.h"
#include "RoridoDizi/L10n.h"
#include "RoridoDizi/Snapshot/AgendaSnapshot.h"
#include "platform/async/Sleep.h"
#include "platform/calendarstore/AccessConsent.h"
#include "platform/calendarstore/CalendarStore.h"
#include "platform/files/ReadWholeFile.h"
#include "platform/foundation/FreedMemory.h"
#include "platform/launch/SystemdUserManager.h"
#include "platform/notifications/DesktopNotificationCenter.h"
#include "platform/rx/CombineLatest.h"
#include "platform/rx/Map.h"
#include "platform/rx/MainThreadScheduler.h"
#include "platform/shortcuts/GlobalShortcuts.h"
#include "platform/sounds/SoundProvider.h"
#include "platform/statusitems/StatusItem.h"
#include "platform/statusitems/StatusItemLayer.h"
#include "platform/storealarms/StoreAlarmService.h"
#include "platform/timers/WallClockTimer.h"
#include "platform/filemanager/FreedesktopFileManager.h"
#include "platform/mail/PortalEmailComposer.h"
#include "platform/userdefaults/JsonFileUserDefaults.h"
#include "platform/userdefaults/UserDefaultsJson.h"

#include <QApplication>
#include <QCursor>
#include <QIcon>
#include <QMenuBar>
#include <QScreen>
#include <QDBusConnection>
#include <QFile>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QWidget>

namespace orvo::app {
namespace {

Q_LOGGING_CATEGORY(liveStartupLog, "com.mavelin.orvo.agenda.startup")

// A reminder write asked for from an alarm's notification failed; the notification is gone,
// so the log is where it is told.
void logAlarmAnswerFailure(const std::exception_ptr& failure) {
    try {
        // Rethrowing is how the stored exception's type is recovered, so the pointer must hold
        // one. Error is caught first for its own message text, and an exception of neither type
        // would leave this function.
        std::rethrow_exception(failure);
    } catch (const Error& error) {
        qCWarning(liveStartupLog).noquote() << "an alarm's answer failed:" << error.message();
    } catch (const std::exception& error) {
        qCWarning(liveStartupLog).noquote() << "an alarm's answer failed:" << error.what();
    }
}

// The keys of the preferences file as the user left it, before anything registers defaults.
QStringList keysOfPreferencesFile(const QString& path) {
    // The file is read directly instead of through the storage object, so registered defaults
    // cannot appear among the keys. A file that is missing, too large or malformed gives an empty
    // list.
    const auto file = platform::files::readWholeFile(path, platform::JsonFileUserDefaults::maximumFileSize);
    if (!file)
        return {};
    try {
        return platform::decodeUserDefaults(file->contents).keys();
    } catch (const std::exception&) {
        return {};
    }
}

// The date item's look until the item draws the date itself: the application's icon.
QImage dateItemImage() {
    return QIcon(QStringLiteral(":/orvo/com.mavelin.orvo.agenda.svg"))
        .pixmap(QSize(22, 22))
        .toImage();
}

QRect screenUnderPointer() {
    // The pointer can lie on no screen, in which case the primary one is used. With no screen at
    // all the result is an empty rectangle, which callers must expect.
    const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

// The popover's "+" menu and the new-reminder shortcut open the reminder editor.
void wireReminderEditor(MainViewController::Hooks& hooks,
                        std::shared_ptr<CalendarServiceProviding> calendarService) {
    hooks.openReminderEditor = [calendarService](platform::Date due) {
        // The popovers close before the editor opens. The hook holds the calendar service by
        // shared pointer, so the reference given to the editor is valid at the time of the call.
        Popover::closeAll();
        ReminderEditorWindow::open(due, *calendarService);
    };
}

bool accessAnswered(const platform::calendarstore::CalendarStore* store) {
    using platform::calendarstore::AuthorizationStatus;
    using platform::calendarstore::EntityType;
    // A refusal is an answer too: any status but notDetermined counts. A missing store counts as
    // not answered.
    return store &&
           store->authorizationStatus(EntityType::event) != AuthorizationStatus::notDetermined;
}

} // namespace

LiveStartupSteps::LiveStartupSteps(QProcessEnvironment environment)
    : processEnvironment_(std::move(environment)), storage_(LocalStorageProvider::shared()) {}

LiveStartupSteps::~LiveStartupSteps() = default;

void LiveStartupSteps::migrateAppearance() {
    AppearanceMigration::run(storage_);
}

void LiveStartupSteps::applyStoredAppearance() {
    // This wrapper is kept because the introduction, the main view controller and the settings
    // window all borrow it later. It must therefore exist before prepareOnboarding runs.
    kitPreferences_ = std::make_unique<KitPreferences>(storage_);
    kit::OrvoAppearancePreference::applyStored(*kitPreferences_);
}

void LiveStartupSteps::makeLaunchServices() {
    launchServices_ = LaunchServiceProvider::make();
}

void LiveStartupSteps::runBundleRename() {
    // Both calls need the launch services, so makeLaunchServices has to come first. The rename
    // work runs before the leftover login choice is completed, and the latter registers only if
    // the login item is not enabled by then.
    BundleRename::runIfNeeded(BundleRename::Environment::live(*launchServices_, storage_));
    BundleRename::completeIfNeeded(storage_, *launchServices_);
}

QStringList LiveStartupSteps::persistedKeys() {
    return keysOfPreferencesFile(
        platform::JsonFileUserDefaults::standardPath(BuildConfig::bundleIdentifier()));
}

bool LiveStartupSteps::prepareOnboarding(const QStringList& persistedKeys) {
    AgendaOnboardingCoordinator::Dependencies dependencies;
    dependencies.preferences = kitPreferences_.get();
    // The store does not exist yet: its consent file answers alone.
    dependencies.accessDetermined = [this] {
        // This is evaluated at each call, not now. Before makeEnvironment the consent file is
        // consulted; afterwards the store answers, and a run whose environment has no store reads
        // as undetermined.
        if (environment_)
            return accessAnswered(environment_->calendarStore().get());
        const platform::calendarstore::AccessConsent consent(
            platform::calendarstore::CalendarStore::defaultConsentPath());
        return consent.status(platform::calendarstore::EntityType::event) !=
               platform::calendarstore::AuthorizationStatus::notDetermined;
    };
    dependencies.accessGranted = [this] {
        using platform::calendarstore::AuthorizationStatus;
        using platform::calendarstore::EntityType;
        // Full access alone counts as granted, which is stricter than having an answer: a refusal
        // makes accessDetermined true and leaves this false. Before the environment exists the
        // answer is false.
        const auto store = environment_ ? environment_->calendarStore() : nullptr;
        return store &&
               store->authorizationStatus(EntityType::event) == AuthorizationStatus::fullAccess;
    };
    dependencies.makeView = [](AgendaOnboardingModel& model,
                               kit::OrvoLanguage language) -> QWidget* {
        return new AgendaOnboardingView(model, language);
    };
    dependencies.isPortuguese = [] { return core::L10n::isPortuguese(); };
    addReviewDependencies(dependencies);
    onboarding_ = std::make_unique<AgendaOnboardingCoordinator>(std::move(dependencies));
    // The launch decision uses the keys found in the preferences file together with the process
    // environment. The coordinator is stored first because later window requests ask it whether
    // they have to wait.
    return onboarding_->prepareAtLaunch(persistedKeys, processEnvironment_);
}

void LiveStartupSteps::addReviewDependencies(AgendaOnboardingCoordinator::Dependencies& review) {
    // These serve the introduction when it is opened again from the settings. Visibility and
    // presence are looked up through this object at the time of the call, so the agenda window
    // need not exist yet.
    review.dismissModalWindow = [] { return ModalWindow::dismiss(); };
    review.closePopovers = [] { Popover::closeAll(); };
    review.agendaWindowVisible = [this] { return isAgendaWindowVisible(); };
    review.applyPresence = [this](bool showInTaskbar) { applyPresence(showInTaskbar); };
}

void LiveStartupSteps::makePreferences() {
    // The storage is synchronised before the defaults are registered. The defaults depend on the
    // current calendar and the preferred localizations, so both are taken at this moment.
    storage_.synchronize();
    registerDefaultPrefs(storage_, platform::Calendar::current(), preferredLocalizations());
}

void LiveStartupSteps::setInitialStatusItemPositions() {
    // The namespace is needed: the member function has the same name and would hide the free
    // function that takes the storage.
    app::setInitialStatusItemPositions(storage_);
}

void LiveStartupSteps::makeAutoLauncher() {
    autoLauncher_ = std::make_unique<AutoLauncher>(launchServices_, storage_);
}

void LiveStartupSteps::makeDateProvider() {
    // The date provider is given a reference to the change notifications, so they are made first
    // and must stay alive as long as the provider is in use.
    systemChanges_ = std::make_unique<SystemChangeNotifications>();
    dateProvider_ = std::make_shared<DateProvider>(*systemChanges_, storage_,
                                                   std::make_unique<SystemTimeProvider>());
}

void LiveStartupSteps::makeCalendarAppProvider() {
    CalendarAppProvider::Collaborators collaborators;
    collaborators.dateProvider = dateProvider_;
    collaborators.wait = [](std::chrono::milliseconds duration) {
        return platform::sleepFor(duration);
    };
    // The agenda is opened without focus on quick entry and without a mode, so only the date is
    // asked for. The shared controller is looked up when the request comes, which allows this
    // provider to be built before makeAgendaWindow.
    collaborators.showAgendaAt = [](platform::Date date) {
        AgendaWindowController::shared().show(false, date, std::nullopt);
    };
    collaborators.closePopovers = [] { Popover::closeAll(); };
    collaborators.reference = BuildConfig::bundleIdentifier();
    calendarAppProvider_ = std::make_shared<CalendarAppProvider>(std::move(collaborators));
}

void LiveStartupSteps::makeWorkspace() {
    // The workspace takes the calendar application provider as it is now, so
    // makeCalendarAppProvider must have run. It also receives the sleep monitor, which
    // makeMainViewController later fetches back to feed the wake events.
    workspace_ = std::make_shared<Workspace>(
        &storage_, calendarAppProvider_,
        std::make_unique<SleepWakeMonitor>(QDBusConnection::systemBus()), workspaceWindows());
}

Workspace::Windows LiveStartupSteps::workspaceWindows() {
    Workspace::Windows windows;
    // The controller holds the request back while the introduction is on screen.
    windows.showAgenda = [](platform::Date date, AgendaMode mode) {
        AgendaWindowController::shared().show(false, date, mode);
    };
    windows.closePopovers = [] { Popover::closeAll(); };
    return windows;
}

void LiveStartupSteps::makeLocalNotifications() {
    const QDBusConnection bus = QDBusConnection::sessionBus();
    // A missing bus is only reported. The centre and the provider are still built, so later steps
    // can rely on both being present.
    if (!bus.isConnected())
        StartupHooks::sayOnce(QStringLiteral("no session bus: notifications are not shown"));
    platform::DesktopNotificationIdentity identity{QStringLiteral("Orvo Calendar"),
                                                   BuildConfig::bundleIdentifier(),
                                                   BuildConfig::bundleIdentifier()};
    notificationCenter_ = std::make_unique<platform::DesktopNotificationCenter>(
        bus, platform::SystemWallClock::shared(), identity);
    localNotifications_ = std::make_unique<LocalNotificationProvider>(*notificationCenter_);
}

void LiveStartupSteps::makeNetwork() {
    // The manager is owned here and lent as a bare pointer to the network provider, the updater,
    // the environment, the geocoder and the weather service. It must be made before them and
    // outlive them.
    network_ = std::make_unique<QNetworkAccessManager>();
    networkProvider_ = std::make_unique<NetworkServiceProvider>(network_.get());
}

void LiveStartupSteps::makeUpdater() {
    UpdateAlertPresenter::Actions actions;
    actions.openPage = [this](const QUrl& page) { workspace_->open(page); };
    actions.notify = [this](const QString& title, const QString& body) {
        // The centre is checked when a notice is due, so the updater can be built without one and
        // the notice is then dropped.
        if (!notificationCenter_)
            return;
        platform::NotificationRequest request;
        request.identifier = QStringLiteral("orvo.update");
        request.content.title = title;
        request.content.body = body;
        notificationCenter_->add(std::move(request));
    };
    updatePresenter_ = std::make_unique<UpdateAlertPresenter>(std::move(actions));
    // The updater borrows the network manager, the storage and the presenter. The presenter is
    // therefore built just before it and kept in a member.
    FeedAutoUpdater::Services services;
    services.network = network_.get();
    services.defaults = &storage_;
    services.presenter = updatePresenter_.get();
    services.currentVersion = BuildConfig::shortVersion();
    services.downloadPage = QUrl(kit::OrvoSite::baseAddress() + QStringLiteral("/agenda"));
    services.beforeCheck = [] { Popover::closeAll(); };
    updater_ =
        std::make_unique<FeedAutoUpdater>(std::move(services), FeedAutoUpdater::compiledIn());
    // An updater without a feed and key is still kept, because the menu, the shortcut hooks and
    // the settings window refer to it without testing for null.
    if (!updater_->isConfigured())
        StartupHooks::sayOnce(QStringLiteral("updates: none checked (no feed and key built in)"));
}

bool LiveStartupSteps::isDemo() {
    // The value must be exactly "1"; "true", an empty value or an unset variable all mean an
    // ordinary run.
    return processEnvironment_.value(QStringLiteral("ORVO_DEMO")) == QLatin1String("1");
}

void LiveStartupSteps::makeEnvironment(bool demo) {
    RedIzodivEnvironment::LiveInputs inputs;
    inputs.demo = demo;
    inputs.dateProvider = dateProvider_;
    inputs.workspace = workspace_;
    inputs.localStorage = &storage_;
    inputs.network = network_.get();
    inputs.othersAccountTitle = Strings::Calendars::Source::others();
    // The contacts store is pointed at the chosen folder before the environment receives it, so
    // its first reads already use that folder.
    inputs.contacts = followContactsFolder();
    const auto accessAlert = std::make_shared<AccessAlertPresenter>([] { Popover::closeAll(); });
    inputs.accessAlert = accessAlert;
    // The demo gets neither a store folder nor an access prompt, so the user's stored folder
    // choice is not consulted in that mode.
    if (!demo) {
        // An empty stored path means that no folder was named. It is passed on as an absent value
        // so that StoreLocation can weigh it against the default root.
        const QString named = storage_.localStorePath.value();
        const StoreLocation location =
            StoreLocation::choose(named.isEmpty() ? std::nullopt : std::optional<QString>(named),
                                  platform::calendarstore::CalendarStore::defaultRootPath());
        if (location.notice)
            qCWarning(liveStartupLog).noquote() << *location.notice;
        inputs.storeRoot = location.rootPath;
        // The prompt is part of the inputs the environment is built from, so it cannot be given
        // the store itself. It gets a function that finds the store later and yields null until
        // environment_ is assigned.
        inputs.accessPrompt = StoreAccessPrompt::forStore(
            location.rootPath,
            [this] { return environment_ ? environment_->calendarStore() : nullptr; },
            [alert = std::weak_ptr(accessAlert)](platform::calendarstore::EntityType type) {
                // The prompt holds the alert weakly and so does not prolong its life. A refusal
                // that arrives after the alert has gone is ignored.
                if (const auto shown = alert.lock())
                    shown->noteRefusal(type == platform::calendarstore::EntityType::event
                                           ? PrivacyEntity::calendars
                                           : PrivacyEntity::reminders);
            });
    }
    environment_ = RedIzodivEnvironment::live(inputs);
    // Calendar changes are timed on the main thread, while handing memory back runs on a worker
    // and does not hold up the interface. The environment must exist first, as it supplies the
    // change stream.
    freedMemoryRelease_ = std::make_unique<FreedMemoryRelease>(
        environment_->calendarService()->changeObservable(),
        platform::rx::MainThreadScheduler::instance(), WorkerScheduler::instance(),
        platform::releaseFreedMemory);
    // Both steps read environment_, so they follow its assignment.
    makeAgendaWindow();
    wirePeoplePhotos();
}

std::shared_ptr<platform::contacts::ContactsStore> LiveStartupSteps::followContactsFolder() {
    const auto& contacts = sharedContactsStore();
    // The function reads the preference afresh at each call and keeps its own shared hold on the
    // contacts store. An empty or absent name selects the default folder, so clearing the setting
    // undoes an earlier choice.
    auto apply = [this, contacts] {
        const QString named =
            storage_.string(SettingsViewModel::contactsFolderKey).value_or(QString());
        contacts->setFolder(named.isEmpty() ? platform::contacts::ContactsStore::defaultFolder()
                                            : named);
    };
    // The change stream reports later edits only, so the stored folder is applied once by hand
    // before subscribing.
    apply();
    disposeBag_.insert(storage_.changedKeys().subscribe([apply](const QString& key) {
        if (key == SettingsViewModel::contactsFolderKey)
            apply();
    }));
    return contacts;
}

void LiveStartupSteps::wirePeoplePhotos() {
    PeoplePhotos& photos = PeoplePhotos::shared();
    // The cache is set for every run, while sign-in and the photo fetcher depend on the Microsoft
    // side. When that side is absent both are cleared explicitly, because the shared object would
    // otherwise keep what it had.
    photos.setCache(std::make_shared<core::PersonPhotoCache>(
        core::PersonPhotoCache::defaultDirectory(), PeoplePhotos::cacheTimeToLive,
        PeoplePhotos::cacheMemoryEntries));
    const auto& microsoft = environment_->core()->microsoft();
    photos.setAuth(microsoft ? std::optional(PeoplePhotos::Auth::over(microsoft->auth))
                             : std::nullopt);
    photos.setGraphFetcher(microsoft ? microsoft->photoFetcher : nullptr);
}

void LiveStartupSteps::makeAgendaWindow() {
    AgendaWindowController::Environment agenda;
    agenda.calendarService = environment_->calendarService();
    agenda.editor = &environment_->editor();
    agenda.dateProvider = dateProvider_;
    agenda.localStorage = &storage_;
    agenda.workspace = workspace_;
    // A true result means that the introduction has taken the request and will run it later, so
    // the window must not be shown now. Without an introduction the answer is false and the
    // request is not moved from.
    agenda.deferWindowRequest = [this](std::function<void()> request) {
        return onboarding_ && onboarding_->deferWindowRequestIfNeeded(std::move(request));
    };
    // Ownership of the menu bar passes to the window with this call. takeMainMenu empties its
    // member, so a second call gives null unless installMainMenu has run again.
    agenda.makeMenuBar = [this] { return takeMainMenu().release(); };
    // The window reports the presence it wants here, and the value is simply stored. applyPresence
    // writes the same member, so the later of the two decides.
    agenda.setPolicy = [this](AppPresence::Policy policy) { policy_ = policy; };
    agenda.eventCard = EventDetailCard::factory(agendaCardServices());
    AgendaWindowController::shared().setEnvironment(std::move(agenda));
}

EventDetailCard::Services LiveStartupSteps::agendaCardServices() {
    EventDetailCard::Services services;
    services.workspace = workspace_;
    services.clipboard = &ClipboardProvider::shared();
    // The callbacks hold the workspace by shared pointer, so a card can still use it whatever
    // becomes of this object's own member.
    services.people.shareButton = [workspace = workspace_](const core::EventModel& event) {
        return new ShareEventButton(event, ShareEventButton::desktopServices(workspace));
    };
    services.people.avatar = [](const core::Participant& person, int size,
                                std::optional<bool> allowsRemotePhoto) {
        // An empty name is passed as absent, so the avatar can tell a person without a name from
        // one with a name to show.
        return new AttendeeAvatar(person.name.isEmpty() ? std::nullopt : std::optional(person.name),
                                  person.email, size, allowsRemotePhoto);
    };
    services.people.photosPermissionButton = [] { return new PeoplePhotosPermissionButton(); };
    return services;
}

void LiveStartupSteps::startMeetingNotifications() {
    // The notifications are given references, not owners. The environment, the notification
    // centre, the workspace and the change notifications must therefore already exist and must
    // stay alive while this runs.
    meetingNotifications_ = MeetingNotifications::start(
        {*environment_->calendarService(), *notificationCenter_, *workspace_, storage_,
         *systemChanges_, QDBusConnection::sessionBus()});
}

void LiveStartupSteps::startStoreAlarms() {
    const std::shared_ptr<platform::calendarstore::CalendarStore> store =
        environment_->calendarStore();
    // An environment without a calendar store has no alarms to plan. Leaving here keeps
    // storeAlarms_ null and makes none of the subscriptions below.
    if (!store || !notificationCenter_)
        return;
    using platform::storealarms::StoreAlarm;
    using platform::storealarms::StoreAlarmService;
    StoreAlarmService::Collaborators collaborators;
    collaborators.store = store;
    collaborators.center = notificationCenter_.get();
    collaborators.clock = &platform::SystemWallClock::shared();
    collaborators.delivered = std::make_unique<platform::storealarms::DeliveredAlarms>(
        platform::storealarms::DeliveredAlarms::defaultPath());
    // The wording asks for the calendar through a function and does not keep a copy, so a change
    // of the date provider's calendar reaches later texts.
    collaborators.texts = std::make_shared<StoreAlarmWording>(
        [dates = dateProvider_] { return dates->calendar(); });
    // The list is read when the service asks for it. That is why a change of the setting needs
    // just a replan further down and no new list handed over.
    collaborators.disabledCalendars = [this] { return storage_.disabledCalendars.value(); };
    collaborators.userZone = [] { return platform::TimeZone::current(); };
    // The answers go through the same service calls as the reminder's own menu; each
    // write is fire-and-forget, its outcome showing as a store change.
    collaborators.actions.open = [this](const std::optional<StoreAlarm>& alarm) {
        // An alarm leads to its event on the date it was given for. Without one the link goes to
        // today, so opening the notification still leads somewhere.
        const core::DeepLink::Route route =
            alarm ? core::DeepLink::Route::event(alarm->itemId, alarm->itemDate)
                  : core::DeepLink::Route::today();
        sendDeepLink(core::DeepLink::url(route));
    };
    collaborators.actions.markAsDone = [this](const QString& id) {
        // The bag keeps the subscription alive until the write ends. Success needs no action here,
        // and a failure goes to the log.
        disposeBag_.insert(environment_->calendarService()->completeReminder(id, true).subscribe(
            [] {}, logAlarmAnswerFailure));
    };
    collaborators.actions.remindAt = [this](const QString& id, platform::Date to) {
        disposeBag_.insert(environment_->calendarService()
                               ->rescheduleReminder(id, to, false)
                               .subscribe([] {}, logAlarmAnswerFailure));
    };
    // The service starts in the state the preference has now; later changes arrive through the
    // subscription below.
    storeAlarms_ = std::make_unique<StoreAlarmService>(std::move(collaborators),
                                                       storage_.localStoreAlarmsEnabled.value());

    // The subscriptions capture this bare pointer, so the service must stay alive for as long as
    // the bag holds them.
    StoreAlarmService* alarms = storeAlarms_.get();
    disposeBag_.insert(storage_.changedKeys().subscribe([this, alarms](const QString& key) {
        // Switching alarms on or off changes the state of the service, while hiding or showing a
        // calendar changes only which alarms belong in the plan.
        if (key == storage_.localStoreAlarmsEnabled.key())
            alarms->setEnabled(storage_.localStoreAlarmsEnabled.value());
        else if (key == storage_.disabledCalendars.key())
            alarms->replan();
    }));
    // Planned times go stale when the time zone changes or the machine has slept through them, so
    // both events lead to a new plan. The wake events come through didWake_, which
    // makeMainViewController feeds.
    disposeBag_.insert(systemChanges_->systemTimeZoneDidChange().subscribe(
        [alarms](const platform::rx::Unit&) { alarms->replan(); }));
    disposeBag_.insert(
        didWake_.asObservable().subscribe([alarms](const platform::rx::Unit&) { alarms->replan(); }));
}

void LiveStartupSteps::startWidgetSnapshot(bool demo) {
    WidgetSnapshotWriter::Collaborators collaborators;
    collaborators.calendarService = environment_->calendarService();
    collaborators.workspace = workspace_;
    collaborators.localStorage = &storage_;
    // In the demo both addresses keep their defaults, so sample events are not directed to the
    // places where widgets look for the user's own calendar.
    if (!demo) {
        collaborators.url =
            core::AgendaSnapshot::defaultURL(core::AgendaSnapshot::platformAppGroup);
        collaborators.sharedURL = core::AgendaSnapshot::sharedURL();
    }
    collaborators.reloadTimelines = std::make_shared<DBusWidgetTimelineReloader>();
    // The writer expects a shared pointer, but this object remains the owner. The empty deleter
    // keeps the writer from freeing the notifications, which must outlive it.
    collaborators.notifications =
        std::shared_ptr<const SystemChangeNotifying>(systemChanges_.get(), [](auto*) {});
    // The writer is stored in the environment before it starts, so it stays alive with the
    // environment while it works.
    environment_->widgetSnapshot = WidgetSnapshotWriter::make(std::move(collaborators));
    environment_->widgetSnapshot->start(platform::rx::MainThreadScheduler::instance());
}

void LiveStartupSteps::makeGeocoder() {
    // The geocoder borrows the network manager and the storage, so makeNetwork comes first. The
    // details popovers later get a bare pointer to it.
    geocoder_ = GeocodeServiceProvider::make(network_.get(), storage_);
}

void LiveStartupSteps::makeWeather() {
    weather_ = WeatherServiceProvider::make(network_.get(), dateProvider_, storage_);
}

void LiveStartupSteps::makeScreenProvider() {
    // The lock monitor listens on the system bus and the session bus alike.
    screen_ = std::make_unique<ScreenProvider>(std::make_unique<ScreenLockMonitor>(
        QDBusConnection::systemBus(), QDBusConnection::sessionBus()));
}

void LiveStartupSteps::makeMainViewController(bool introductionAsksForAccess) {
    // The tray layer comes first because hasTray answers false until it exists, and both the
    // presence callback and the item factory below use it.
    statusItems_ = std::make_unique<platform::StatusItemLayer>(BuildConfig::bundleIdentifier());
    StartupHooks::sayOnce(statusItems_->describeBackend());
    // A tray that comes or goes never closes a window the user has open: an agenda window on
    // screen keeps the taskbar presence until it is closed.
    QObject::connect(statusItems_.get(), &platform::StatusItemLayer::backendChanged,
                     statusItems_.get(),
                     [this] { applyPresence(storedShowInDock() || isAgendaWindowVisible()); });
    // The settings model borrows the launcher, the workspace and the storage by bare pointer, so
    // their steps must have run. The preview takes the date provider by shared pointer and reads
    // the device pixel ratio at each drawing.
    SettingsViewModel::Dependencies settingsDependencies;
    settingsDependencies.autoLauncher = autoLauncher_.get();
    settingsDependencies.dateProvider = dateProvider_;
    settingsDependencies.workspace = workspace_.get();
    settingsDependencies.localStorage = &storage_;
    settingsDependencies.scheduler = platform::rx::MainThreadScheduler::instance();
    settingsDependencies.iconPreview = [dates = dateProvider_](StatusItemIconStyle style) {
        return StatusItemIconFactory::icon(15, style, 1.2, *dates, qApp->devicePixelRatio());
    };
    settings_ = std::make_unique<SettingsViewModel>(std::move(settingsDependencies));
    // An environment without a store leaves calendarAccess_ null, and the settings window is then
    // given that null.
    if (const auto store = environment_->calendarStore())
        calendarAccess_ = std::make_unique<CalendarStoreAccessControl>(*store);
    browsers_ = std::make_unique<GioBrowserRegistry>();
    // This model has to precede nextEventCalendars() and the view areas further down, as both take
    // streams from it.
    calendarList_ = std::make_unique<CalendarListViewModel>(*environment_->calendarService(),
                                                            *workspace_, storage_, browsers_.get());

    // The signal reports changes only, so the present state is sent by hand first.
    applicationActive_.onNext(QGuiApplication::applicationState() == Qt::ApplicationActive);
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, qApp,
                     [active = applicationActive_](Qt::ApplicationState state) {
                         active.onNext(state == Qt::ApplicationActive);
                     });
    // The monitor can be absent, in which case no wake events are sent on and those who listen to
    // didWake_ simply hear nothing.
    if (SleepWakeMonitor* wake = workspace_->notificationCenter())
        QObject::connect(wake, &SleepWakeMonitor::didWake, qApp,
                         [didWake = didWake_] { didWake.onNext(platform::rx::Unit{}); });

    // Most of these are borrowed pointers to members of this object, so the members must outlive
    // the main view controller.
    MainViewController::Services services;
    services.dateProvider = dateProvider_.get();
    services.settings = settings_.get();
    services.launchServices = launchServices_.get();
    services.defaults = kitPreferences_.get();
    services.popoverMaterial = settings_->popoverMaterial();
    services.isAppActive = applicationActive_.asObservable();
    services.didWake = didWake_.asObservable();
    services.deeplink = deepLinks_.asObservable();
    services.workspace = workspace_.get();
    services.screenFrame = [] { return screenUnderPointer(); };
    // Made even without a tray: the items show themselves once one appears.
    services.makeStatusItem = [this](const QString& id) { return statusItems_->makeItem(id); };
    services.dateItemImage = dateItemImage();
    services.mainScheduler = platform::rx::MainThreadScheduler::instance();
    services.timeScheduler = platform::rx::MainThreadScheduler::instance();

    MainViewController::Hooks hooks;
    hooks.showAgendaWindow = [](bool focusQuickEntry, std::optional<platform::Date> date,
                                std::optional<QString> mode) {
        // The controller holds the whole request back while the introduction is on screen.
        std::optional<AgendaMode> agendaMode;
        // Without a name the mode stays absent and the request does not ask for one. A given name
        // goes through agendaModeFromRaw, whose result is passed on as it is.
        if (mode)
            agendaMode = agendaModeFromRaw(*mode);
        AgendaWindowController::shared().show(focusQuickEntry, date, agendaMode);
    };
    hooks.showSettings = [this](SettingsTab tab, bool present) { openSettings(tab, present); };
    hooks.openReminders = [workspace = workspace_] {
        // A false result means that nothing was opened, so the user is told why instead of seeing
        // no effect.
        if (!workspace->openReminders())
            showDesktopShortfall(noRemindersApplicationTitle(), noRemindersApplicationText());
    };
    hooks.checkForUpdates = [this] { updater_->checkForUpdates(); };
    hooks.makeCalendarList = [this]() -> QMenu* {
        return new CalendarsMenu(*calendarList_, Scaling::observable());
    };
    // Besides returning the hook, this call fills in the environment's editor router, so the
    // agenda window and the popover open the same editors. It needs settings_, which is made
    // above.
    hooks.openEventEditor = makeEventEditorOpener();
    wireReminderEditor(hooks, environment_->calendarService());
    MainViewAreas areas;
    areas.calendarService = environment_->calendarService();
    areas.dateProvider = dateProvider_;
    areas.calendarSettings = settings_.get();
    areas.listSettings = settings_.get();
    areas.preferences = &storage_;
    // The same set of details services is copied for the next-event item below, so what is set
    // here holds for both kinds of details popover.
    areas.detailsServices.actions.dateProvider = dateProvider_;
    areas.detailsServices.actions.calendarService = environment_->calendarService().get();
    areas.detailsServices.actions.workspace = workspace_.get();
    areas.detailsServices.actions.preferences = &storage_;
    areas.detailsServices.browsers = browsers_.get();
    areas.detailsServices.actions.openEvent =
        [workspace = workspace_](const core::EventModel& event) { workspace->open(event); };
    areas.detailsServices.geocoder = geocoder_.get();
    areas.detailsServices.weatherService = weather_.get();
    areas.detailsServices.clipboard = &ClipboardProvider::shared();
    // One map cache for every details popover of the run.
    areas.tiles = std::make_shared<WebMapTileProvider>(
        platform::WebServiceOptions{WebMapTileProvider::server(&storage_), serviceUserAgent()},
        WebMapTileProvider::defaultCacheFolder());
    areas.textScaling = Scaling::observable();
    areas.enabledCalendars = calendarList_->enabledCalendars();
    areas.mainScheduler = platform::rx::MainThreadScheduler::instance();
    areas.wallScheduler = WallTimeScheduler::instance();
    // The areas are captured by value, so the hook keeps the shared services and the map cache
    // alive after this function returns. Its bare pointers still depend on the members they point
    // to.
    hooks.makeAreas = [areas](const MainViewController::AreaInputs& inputs) {
        return areas.make(inputs);
    };
    services.textScaling = Scaling::observable();
    // The item services borrow the player by bare pointer, while the shared pointer itself moves
    // into the controller's services below. The pointer must be taken before that move, which
    // leaves this variable empty.
    auto sounds = std::make_shared<platform::SoundProvider>();
    NextEventItem::Services items;
    items.preferences = &storage_;
    items.sounds = sounds.get();
    items.settings = settings_.get();
    // The status item model below asks for the same kind of stream, so the next-event item and the
    // date item count the same calendars.
    items.nextEventCalendars = nextEventCalendars();
    items.dateProvider = dateProvider_;
    items.calendarService = environment_->calendarService().get();
    items.workspace = workspace_.get();
    items.screenProvider = screen_.get();
    items.details = areas.detailsServices;
    items.tiles = areas.tiles.get();
    items.textScaling = Scaling::observable();
    items.scheduler = platform::rx::MainThreadScheduler::instance();
    services.nextEventItems = std::move(items);
    services.sounds = std::move(sounds);
    hooks.makeDateItemLook = [this](MainViewModel& mainViewModel) {
        // The model is built when the controller asks for the look, because it needs the refresh
        // date of the main view model. The metrics take the device pixel ratio of that moment.
        auto model = std::make_shared<StatusItemViewModel>(
            mainViewModel.refreshDate, nextEventCalendars(), *settings_, dateProvider_,
            *environment_->calendarService(), storage_,
            platform::rx::MainThreadScheduler::instance(),
            StatusItemMetrics{22, qApp->devicePixelRatio()});
        MainViewController::DateItemLook look;
        // The model supplies a mask without its final colour. It is painted with the panel's text
        // colour for each new image, so the colour is looked up again every time.
        look.image = model->image() | platform::rx::map([](const QImage& mask) {
                         return StatusItemTint::painted(mask, StatusItemTint::panelTextColor());
                     });
        look.isVisible = model->isVisible();
        // The look carries the model as its owner, which keeps the source of the two streams alive
        // as long as the look is in use.
        look.owner = model;
        return look;
    };
    mainViewController_ =
        std::make_unique<MainViewController>(std::move(services), std::move(hooks));
    // The shortcuts are registered after the controller is stored, because performAction refuses
    // every name until then.
    registerGlobalShortcuts();
    // The controller asks for access as it is built, unless the introduction will.
    if (!introductionAsksForAccess)
        requestCalendarAccess();
}

std::function<void(platform::Date, std::optional<QString>)>
LiveStartupSteps::makeEventEditorOpener() {
    // Long-lived services seen through shared pointers that do not own them.
    const auto unowned = [](auto* service) {
        // The empty deleter means that releasing the pointer frees nothing. It fits only services
        // that outlive each editor, such as the settings model and the storage.
        return std::shared_ptr<std::remove_pointer_t<decltype(service)>>(service, [](auto*) {});
    };
    EventEditorOpener::Services services;
    // The dependencies are gathered when the opener asks for them and not once for all, so each
    // set gets its own link opener and reads the members as they are then.
    services.dependencies = [this, unowned] {
        EventEditorViewModel::Dependencies dependencies;
        dependencies.calendarService = environment_->calendarService();
        dependencies.dateProvider = dateProvider_;
        dependencies.settings = unowned(static_cast<EventEditorSettings*>(settings_.get()));
        dependencies.scheduler = platform::rx::MainThreadScheduler::instance();
        dependencies.preferences = unowned(static_cast<platform::UserDefaults*>(&storage_));
        dependencies.linkOpener = std::make_shared<WorkspaceLinkOpener>(workspace_);
        dependencies.isTeamsAppInstalled = [workspace = workspace_] {
            return workspace->supports(QStringLiteral("msteams://"));
        };
        return dependencies;
    };
    // One mail composer and one file manager are made here and shared by every invitation composer
    // the callback creates.
    auto email = std::make_shared<platform::PortalEmailComposer>(QDBusConnection::sessionBus());
    auto fileManager =
        std::make_shared<platform::FreedesktopFileManager>(QDBusConnection::sessionBus());
    services.invitationComposer = [this, email,
                                   fileManager](std::shared_ptr<InvitationDialogs> dialogs) {
        DesktopInvitationComposer::Services composer;
        composer.email = email;
        composer.fileManager = fileManager;
        composer.workspace = workspace_;
        // The dialogs belong to the one composer being made, so their pointer is moved in, while
        // the mail and file services are copied for the next call.
        composer.prompts = std::move(dialogs);
        return std::make_shared<DesktopInvitationComposer>(std::move(composer));
    };
    services.attendeeDirectory = [this]() -> std::shared_ptr<AttendeeDirectory> {
        // Each directory joins the shared system contacts with attendees found through the
        // calendar service. The recent ones are looked up anew for each directory.
        return std::make_shared<LocalAttendeeDirectory>(
            SystemContactsDirectory::shared(), std::make_shared<RecentAttendeesDirectory>(
                                                   environment_->calendarService(), dateProvider_));
    };
    services.onSaved = [this] {
        // The reload callback is optional and is tested when a save ends, so whoever shows the
        // agenda may set it after this point.
        if (environment_->editor().onAgendaNeedsReload)
            environment_->editor().onAgendaNeedsReload();
    };
    eventEditors_ = std::make_shared<EventEditorOpener>(std::move(services));

    AgendaEditorRouter& router = environment_->editor();
    // The router gets weak references so that it does not keep the opener alive. Once
    // eventEditors_ is gone, a request through the router does nothing.
    const std::weak_ptr<EventEditorOpener> editors = eventEditors_;
    router.openEditor = [editors](platform::Date start, std::optional<QString> title) {
        if (auto opener = editors.lock())
            opener->openNew(start, title);
    };
    router.openEditorForEvent = [editors](const core::EventModel& event) {
        if (auto opener = editors.lock())
            opener->openEditing(event);
    };
    router.openDuplicateForEvent = [editors](const core::EventModel& event) {
        if (auto opener = editors.lock())
            opener->openDuplicate(event);
    };
    // The popover's hook is a copy of the router's function. Replacing router.openEditor later
    // would not change the hook already handed out.
    return router.openEditor;
}

platform::rx::Observable<QStringList> LiveStartupSteps::nextEventCalendars() {
    using Lists = std::tuple<QStringList, QStringList>;
    // A new list follows from a change on either side, once both have given a value.
    return platform::rx::combineLatest(calendarList_->enabledCalendars(),
                                       calendarList_->nextEventCalendars()) |
           platform::rx::map([](const Lists& lists) {
               const auto& [enabled, counted] = lists;
               QStringList both;
               // The result keeps the order of the enabled list: with A, B, C enabled and C, A
               // counted it is A, C. A calendar that is counted but disabled is left out.
               for (const QString& id : enabled)
                   if (counted.contains(id))
                       both.append(id);
               return both;
           });
}

void LiveStartupSteps::registerGlobalShortcuts() {
    shortcuts_ = std::make_unique<platform::GlobalShortcuts>(
        storage_,
        platform::GlobalShortcuts::chooseBackend(QDBusConnection::sessionBus(),
                                                 BuildConfig::bundleIdentifier(),
                                                 QStringLiteral("Orvo Calendar")),
        globalShortcutDefinitions());
    // The handler is set before the keys are registered, so a shortcut pressed straight afterwards
    // already has somewhere to go.
    shortcuts_->setHandler([this](const QString& name) {
        qCInfo(liveStartupLog).noquote() << "global shortcut:" << name;
        performAction(name);
    });
    shortcuts_->registerAll();
    StartupHooks::sayOnce(shortcuts_->backend().describe());
    // Without a back-end every shortcut reads as refused; the line above already says why.
    if (!shortcuts_->backend().isAvailable())
        return;
    // A refused shortcut does not undo the others. Each one gets a warning with its name, and the
    // start-up goes on.
    for (const QString& name : shortcuts_->refused())
        qCWarning(liveStartupLog).noquote()
            << "the keys of the shortcut" << name << "are held by another program";
}

bool LiveStartupSteps::performAction(const QString& name) {
    // False means that the name was not carried out, either because the main view controller does
    // not exist yet or because it did not accept it.
    return mainViewController_ && mainViewController_->perform(name);
}

void LiveStartupSteps::installMainMenu() {
    OrvoMenuActions& actions = OrvoMenuActions::shared();
    actions.openSettings = [this](SettingsTab tab) {
        // Settings are asked for through the main view model, so the request is dropped while
        // there is no controller.
        if (mainViewController_)
            mainViewController_->mainViewModel().openSettingsObserver.onNext(tab);
    };
    actions.checkForUpdates = [this] { updater_->checkForUpdates(); };
    actions.quit = [this] { launchServices_->terminate(); };
    actions.showInTaskbar = [this] { return AppPresence::showInDock(storage_); };
    actions.setShowInTaskbar = [this](bool show) {
        // The choice is stored before the presence is applied, since a later change of tray reads
        // it back from the storage.
        storage_.set(show, AppPresence::showInDockKey);
        // The tray alone results only when the agenda window is hidden and the choice is off. With
        // show false and the window visible the argument is true, so the taskbar presence stays;
        // with the window hidden it is false.
        applyPresence(!(!isAgendaWindowVisible() && !show));
    };
    actions.openURL = [this](const QUrl& address) { workspace_->open(address); };
    // The controller holds requests back itself while the introduction is on screen.
    actions.agendaWindow = agendaMenuHooks(AgendaWindowController::shared(), [](bool focus) {
        AgendaWindowController::shared().show(focus);
    });
    // The menu waits in this member until the agenda window takes it through takeMainMenu.
    mainMenu_ = OrvoMainMenu::make();
}

std::unique_ptr<QMenuBar> LiveStartupSteps::takeMainMenu() {
    // Moving leaves the member null, so the menu bar has one owner and can be taken once.
    return std::move(mainMenu_);
}

bool LiveStartupSteps::storedShowInDock() {
    return AppPresence::showInDock(storage_);
}

bool LiveStartupSteps::hasTray() {
    // Before makeMainViewController there is no tray layer and the answer is false, so
    // applyPresence then chooses the taskbar.
    return statusItems_ && statusItems_->isAvailable();
}

void LiveStartupSteps::applyPresence(bool showInDock) {
    if (hasTray()) {
        // With a tray the choice is followed as given: true leads to regular and false to
        // accessory.
        policy_ = AppPresence::plainPolicy(showInDock);
        return;
    }
    // Without a tray item there would be nothing left to reach the application by.
    policy_ = AppPresence::Policy::regular;
    // The chosen value is named in the message because it is not what takes effect: with false the
    // line says "tray alone" while the policy is regular.
    StartupHooks::sayOnce(
        QStringLiteral("no tray: the application lives in the taskbar (%1 chosen)")
            .arg(AppPresence::plainPolicy(showInDock) == AppPresence::Policy::regular
                     ? QStringLiteral("taskbar")
                     : QStringLiteral("tray alone")));
}

bool LiveStartupSteps::openWindowRequested() {
    return processEnvironment_.value(QStringLiteral("ORVO_OPEN_WINDOW")) == QLatin1String("1");
}

void LiveStartupSteps::showOnboarding(std::function<void(bool)> onFinish) {
    // The introduction asks for calendar access through the first callback, so
    // makeMainViewController should have been told not to ask. prepareOnboarding must have run, as
    // the coordinator is used without a test.
    onboarding_->show([this] { requestCalendarAccess(); }, std::move(onFinish));
}

void LiveStartupSteps::showAgendaWindow() {
    // A deferred request calls this same function again later. It then passes the check anew and
    // is held back once more if the introduction is still in the way.
    if (onboarding_ && onboarding_->deferWindowRequestIfNeeded([this] { showAgendaWindow(); }))
        return;
    AgendaWindowController::shared().show();
}

bool LiveStartupSteps::isAgendaWindowVisible() {
    return AgendaWindowController::shared().isWindowVisible();
}

bool LiveStartupSteps::hasVisibleWindows() {
    const auto windows = QApplication::topLevelWidgets();
    // Any visible top-level widget counts here, popovers and dialogs included, so this can be true
    // while isAgendaWindowVisible is false.
    return std::any_of(windows.begin(), windows.end(),
                       [](const QWidget* window) { return window->isVisible(); });
}

void LiveStartupSteps::openGeneralSettings() {
    openSettings(SettingsTab::general, true);
}

void LiveStartupSteps::openSettings(SettingsTab tab, bool present) {
    // The window is built at the first request and then reused. The pointers gathered below are
    // those of that first opening, so the parts they name must have been made by then.
    if (!settingsWindow_) {
        GeneralSettingsActions actions;
        // The pane receives functions for visibility and presence, so it works with the state at
        // the moment of a change and not with that of the first opening.
        actions.agendaWindowVisible = [this] { return isAgendaWindowVisible(); };
        actions.applyPolicy = [this](bool showInTaskbar) { applyPresence(showInTaskbar); };
        actions.calendarAccess = calendarAccess_.get();
        actions.onReviewIntroduction = [this] { onboarding_->reviewFromSettings(); };
        actions.canRelaunch = [] { return platform::DBusSystemdUserManager::isRunning(); };
        // The pane gets a bare pointer to this environment, so it is kept in a member beside the
        // window.
        aboutEnvironment_ = std::make_unique<kit::OrvoKitEnvironment>(kit::OrvoKitEnvironment{
            kitPreferences_.get(), nullptr, [this](const QUrl& page) { workspace_->open(page); }});
        SettingsWindowPanes panes;
        panes.calendarList = calendarList_.get();
        panes.shortcuts = shortcuts_.get();
        panes.clipboard = &ClipboardProvider::shared();
        panes.makeAccounts = [this] { return makeAccountsPane(); };
        panes.kitEnvironment = aboutEnvironment_.get();
        // The same updater is passed in two roles, so the pane's command and its automatic setting
        // act on one object.
        panes.autoUpdater = updater_.get();
        panes.automaticUpdates = updater_.get();
        panes.screen = screen_.get();
        settingsWindow_ = std::make_unique<SettingsWindowController>(
            *settings_, *kitPreferences_, std::move(actions), std::move(panes));
    }
    // This runs on the first and on later calls alike, so an open window is switched to the tab
    // asked for.
    settingsWindow_->open(tab, present);
}

QWidget* LiveStartupSteps::makeAccountsPane() {
    // A new pane is made at each call from the state of that moment. Without the Microsoft fields
    // it still gets the storage, the clipboard and the link opener.
    AccountsSettingsPane::Environment accounts;
    // The demo has no Microsoft side to connect: the page offers the setup alone.
    if (const auto& microsoft = environment_->core()->microsoft(); microsoft && !isDemo()) {
        accounts.auth = microsoft->auth;
        accounts.source = microsoft->source;
        accounts.store = environment_->core()->store();
        accounts.photos = &PeoplePhotos::shared();
    }
    accounts.storage = &storage_;
    accounts.clipboard = &ClipboardProvider::shared();
    accounts.openMeetingLink = [this](const QUrl& link) { MeetingLink::open(link, *workspace_); };
    return new AccountsSettingsPane(std::move(accounts));
}

void LiveStartupSteps::sendDeepLink(const QUrl& link) {
    // Links from alarms and from outside enter one stream, which the main view controller was
    // given as its source of deep links.
    deepLinks_.onNext(link);
}

void LiveStartupSteps::bindNotificationTaps(std::function<void()> onTap) {
    // The response is dropped: whichever notification was tapped, the same callback runs. The
    // local notification provider must exist before this is called.
    disposeBag_.insert(localNotifications_->notificationTap().subscribe(
        [onTap](const NotificationResponse&) { onTap(); }));
}

void LiveStartupSteps::requestCalendarAccess() {
    // The main view step and the introduction both reach access through here, and makeEnvironment
    // must have run before either does.
    environment_->calendarService()->requestAccess();
}

} // namespace orvo::app
