#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace orvo::app {

// The services of the application, made one step at a time. The application delegate decides
// the order and the branches; an implementation makes the services and keeps them for the
// life of the process. Tests record the calls.
class StartupSteps {
public:
    virtual ~StartupSteps() = default;

    // --- before the services ---
    virtual void migrateAppearance() = 0;
    virtual void applyStoredAppearance() = 0;
    virtual void makeLaunchServices() = 0;
    virtual void runBundleRename() = 0;

    // --- the services, in the order they are made ---
    // The keys the user's preferences file holds, read before any default is registered.
    virtual QStringList persistedKeys() = 0;
    // Whether the introduction shows now.
    virtual bool prepareOnboarding(const QStringList& persistedKeys) = 0;
    virtual void makePreferences() = 0;
    virtual void setInitialStatusItemPositions() = 0;
    virtual void makeAutoLauncher() = 0;
    virtual void makeDateProvider() = 0;
    virtual void makeCalendarAppProvider() = 0;
    virtual void makeWorkspace() = 0;
    virtual void makeLocalNotifications() = 0;
    virtual void makeNetwork() = 0;
    virtual void makeUpdater() = 0;
    virtual bool isDemo() = 0;
    virtual void makeEnvironment(bool demo) = 0;
    virtual void startMeetingNotifications() = 0;
    // The local store's alarms as notifications; not in the demo, which has no store.
    virtual void startStoreAlarms() = 0;
    // In the demo the writer gets no file locations.
    virtual void startWidgetSnapshot(bool demo) = 0;
    virtual void makeGeocoder() = 0;
    virtual void makeWeather() = 0;
    virtual void makeScreenProvider() = 0;
    // Asks for calendar access unless the introduction will.
    virtual void makeMainViewController(bool introductionAsksForAccess) = 0;
    virtual void installMainMenu() = 0;

    // --- presence and windows ---
    // True for the taskbar with the agenda window, false for the tray alone.
    virtual bool storedShowInDock() = 0;
    // Whether the desktop has a tray to show the items in now; the stored choice stays as it is.
    virtual bool hasTray() = 0;
    virtual void applyPresence(bool showInDock) = 0;
    virtual bool openWindowRequested() = 0;
    virtual void showOnboarding(std::function<void(bool showInDock)> onFinish) = 0;
    virtual void showAgendaWindow() = 0;
    virtual bool isAgendaWindowVisible() = 0;
    virtual bool hasVisibleWindows() = 0;
    virtual void openGeneralSettings() = 0;
    virtual void sendDeepLink(const QUrl& link) = 0;
    virtual void bindNotificationTaps(std::function<void()> onTap) = 0;
};

} // namespace orvo::app
