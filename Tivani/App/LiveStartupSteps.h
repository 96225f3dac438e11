#pragma once

#include "Tivani/App/AppPresence.h"
#include "Tivani/App/FreedMemoryRelease.h"
#include "Tivani/Agenda/EventDetailCard.h"
#include "Tivani/App/StartupSteps.h"
#include "Tivani/Onboarding/AgendaOnboardingCoordinator.h"
#include "Tivani/Services/Workspace.h"
#include "Tivani/Settings/SettingsTab.h"

#include "platform/foundation/Date.h"
#include "platform/rx/BehaviorSubject.h"
#include "platform/rx/DisposeBag.h"
#include "platform/rx/Observable.h"
#include "platform/rx/PublishSubject.h"
#include "platform/rx/Unit.h"

#include <QProcessEnvironment>

#include <functional>
#include <memory>
#include <optional>

class QMenuBar;
class QNetworkAccessManager;

namespace orvo::platform {
class GlobalShortcuts;
class StatusItemLayer;
class UserNotificationCenter;
} // namespace orvo::platform

namespace orvo::platform::storealarms {
class StoreAlarmService;
}

namespace orvo::platform::contacts {
class ContactsStore;
}

namespace orvo::kit {
struct OrvoKitEnvironment;
}

namespace orvo::app {

class AgendaOnboardingCoordinator;
class AutoLauncher;
class CalendarAppProvider;
class DateProvider;
class EventEditorOpener;
class MeetingNotifications;
class GeocodeServiceProvider;
class KitPreferences;
class LaunchServiceProvider;
class LocalNotificationProvider;
class LocalStorageProvider;
class MainViewController;
class CalendarListViewModel;
class CalendarStoreAccessControl;
class FeedAutoUpdater;
class UpdateAlertPresenter;
class GioBrowserRegistry;
class SettingsViewModel;
class SettingsWindowController;
class NetworkServiceProvider;
class RedIzodivEnvironment;
class ScreenProvider;
class SystemChangeNotifications;
class WeatherServiceProvider;
class Workspace;

// The start-up over the real services: the user's preferences file, the folder of calendars,
// the keyring, the desktop's notification server and workspace. What is made is kept here
// for the life of the process.
class LiveStartupSteps final : public StartupSteps {
public:
    explicit LiveStartupSteps(
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment());
    ~LiveStartupSteps() override;

    void migrateAppearance() override;
    void applyStoredAppearance() override;
    void makeLaunchServices() override;
    void runBundleRename() override;
    QStringList persistedKeys() override;
    bool prepareOnboarding(const QStringList& persistedKeys) override;
    void makePreferences() override;
    void setInitialStatusItemPositions() override;
    void makeAutoLauncher() override;
    void makeDateProvider() override;
    void makeCalendarAppProvider() override;
    void makeWorkspace() override;
    void makeLocalNotifications() override;
    void makeNetwork() override;
    void makeUpdater() override;
    bool isDemo() override;
    void makeEnvironment(bool demo) override;
    void startMeetingNotifications() override;
    void startStoreAlarms() override;
    void startWidgetSnapshot(bool demo) override;
    void makeGeocoder() override;
    void makeWeather() override;
    void makeScreenProvider() override;
    void makeMainViewController(bool introductionAsksForAccess) override;
    void installMainMenu() override;
    bool storedShowInDock() override;
    bool hasTray() override;
    void applyPresence(bool showInDock) override;
    bool openWindowRequested() override;
    void showOnboarding(std::function<void(bool)> onFinish) override;
    void showAgendaWindow() override;
    bool isAgendaWindowVisible() override;
    bool hasVisibleWindows() override;
    void openGeneralSettings() override;
    void sendDeepLink(const QUrl& link) override;
    void bindNotificationTaps(std::function<void()> onTap) override;

    // The menu bar the agenda window carries; null once taken.
    std::unique_ptr<QMenuBar> takeMainMenu();

    // A named action from `--action <name>` or a desktop shortcut; false when it names none.
    bool performAction(const QString& name);

    RedIzodivEnvironment* environment() const { return environment_.get(); }
    AppPresence::Policy policy() const { return policy_; }
    AgendaOnboardingCoordinator* onboarding() const { return onboarding_.get(); }

private:
    // What showing the introduction again from the settings needs of the application.
    void addReviewDependencies(AgendaOnboardingCoordinator::Dependencies& review);
    // The agenda window and popovers, as the workspace reaches them.
    static Workspace::Windows workspaceWindows();
    void requestCalendarAccess();
    void registerGlobalShortcuts();
    void makeAgendaWindow();
    // The agenda window's details card with its Share button, avatars and photo permission.
    EventDetailCard::Services agendaCardServices();
    // The shared address book, pointed at the folder of "orvo.contacts.folder" (the default
    // folder when empty) now and at every change of it.
    std::shared_ptr<platform::contacts::ContactsStore> followContactsFolder();
    // The people photos over the environment's Microsoft sign-in and Graph photo fetcher.
    void wirePeoplePhotos();
    // The calendars the next-event items count: enabled, and not silenced for them.
    platform::rx::Observable<QStringList> nextEventCalendars();
    void openSettings(SettingsTab tab, bool present);
    // Makes the event editors' opener, gives the agenda window its routes to it, and returns
    // the popover's and the shortcut's way in: a new event at a date, with a typed title.
    std::function<void(platform::Date, std::optional<QString>)> makeEventEditorOpener();
    QWidget* makeAccountsPane();

    QProcessEnvironment processEnvironment_;
    LocalStorageProvider& storage_;
    std::unique_ptr<KitPreferences> kitPreferences_;
    std::shared_ptr<LaunchServiceProvider> launchServices_;
    std::unique_ptr<AgendaOnboardingCoordinator> onboarding_;
    std::unique_ptr<AutoLauncher> autoLauncher_;
    std::unique_ptr<SystemChangeNotifications> systemChanges_;
    std::shared_ptr<DateProvider> dateProvider_;
    std::shared_ptr<CalendarAppProvider> calendarAppProvider_;
    std::shared_ptr<Workspace> workspace_;
    std::unique_ptr<platform::UserNotificationCenter> notificationCenter_;
    std::unique_ptr<LocalNotificationProvider> localNotifications_;
    std::unique_ptr<QNetworkAccessManager> network_;
    std::unique_ptr<NetworkServiceProvider> networkProvider_;
    std::unique_ptr<UpdateAlertPresenter> updatePresenter_;
    std::unique_ptr<FeedAutoUpdater> updater_;
    std::unique_ptr<RedIzodivEnvironment> environment_;
    std::unique_ptr<FreedMemoryRelease> freedMemoryRelease_;
    std::shared_ptr<GeocodeServiceProvider> geocoder_;
    std::shared_ptr<WeatherServiceProvider> weather_;
    std::unique_ptr<ScreenProvider> screen_;
    // Made after the notification centre and its delegate, so it is gone before them.
    std::unique_ptr<MeetingNotifications> meetingNotifications_;
    // Made after the meeting notifications, whose delegate it stands in front of, so it is
    // gone first and gives the centre's delegate slot back.
    std::unique_ptr<platform::storealarms::StoreAlarmService> storeAlarms_;
    std::unique_ptr<platform::StatusItemLayer> statusItems_;
    std::unique_ptr<SettingsViewModel> settings_;
    std::unique_ptr<CalendarStoreAccessControl> calendarAccess_;
    std::unique_ptr<GioBrowserRegistry> browsers_;
    std::unique_ptr<CalendarListViewModel> calendarList_;
    std::unique_ptr<kit::OrvoKitEnvironment> aboutEnvironment_;
    std::unique_ptr<SettingsWindowController> settingsWindow_;
    std::shared_ptr<EventEditorOpener> eventEditors_;
    platform::rx::BehaviorSubject<bool> applicationActive_{false};
    platform::rx::PublishSubject<platform::rx::Unit> didWake_;
    platform::rx::PublishSubject<QUrl> deepLinks_;
    // Made last, so that it goes first.
    std::unique_ptr<MainViewController> mainViewController_;
    std::unique_ptr<platform::GlobalShortcuts> shortcuts_;
    std::unique_ptr<QMenuBar> mainMenu_;
    AppPresence::Policy policy_ = AppPresence::Policy::regular;
    platform::rx::DisposeBag disposeBag_;
};

} // namespace orvo::app
