/*
 * Runs the startup steps in sequence, picks the first window and routes later links and reopen
 * requests. started_ is set at the end of finishLaunching(); until then openURLs() and reopen()
 * show nothing. A notification click sets skipReopen_, which the next reopen() uses up.
 */
#include "Tivani/App/AppDelegate.h"

#include "Tivani/App/AppLink.h"
#include "Tivani/App/StartupSteps.h"
#include "Tivani/BuildConfig.h"

namespace orvo::app {

AppDelegate::AppDelegate(StartupSteps& steps) : steps_(steps) {}

void AppDelegate::applicationDidFinishLaunching(bool launchedAtLogin) {
    if (BuildConfig::isTesting() || BuildConfig::isPreview())
        return;
    steps_.migrateAppearance();
    steps_.applyStoredAppearance();
    steps_.makeLaunchServices();
    steps_.runBundleRename();
    finishLaunching(launchedAtLogin);
}

void AppDelegate::finishLaunching(bool launchedAtLogin) {
    const bool showOnboarding = steps_.prepareOnboarding(steps_.persistedKeys());
    steps_.makePreferences();
    steps_.setInitialStatusItemPositions();
    steps_.makeAutoLauncher();
    steps_.makeDateProvider();
    steps_.makeCalendarAppProvider();
    steps_.makeWorkspace();
    steps_.makeLocalNotifications();
    steps_.makeNetwork();
    steps_.makeUpdater();
    const bool demo = steps_.isDemo();
    steps_.makeEnvironment(demo);
    if (!demo) {
        steps_.startMeetingNotifications();
        steps_.startStoreAlarms();
    }
    steps_.startWidgetSnapshot(demo);
    steps_.makeGeocoder();
    steps_.makeWeather();
    steps_.makeScreenProvider();
    steps_.makeMainViewController(showOnboarding);
    steps_.installMainMenu();

    const bool showInDock = steps_.storedShowInDock();
    steps_.applyPresence(showInDock);
    const bool openWindow = steps_.openWindowRequested();
    if (showOnboarding) {
        // The open-window request is captured by value, because the callback can run after this
        // method has returned.
        steps_.showOnboarding(
            [this, openWindow](bool chosen) { finishIntroduction(chosen, openWindow); });
    } else if (openWindow || !steps_.hasTray() || (showInDock && !launchedAtLogin)) {
        steps_.showAgendaWindow();
    }
    steps_.bindNotificationTaps([this] { notificationTapped(); });
    started_ = true;
}

void AppDelegate::finishIntroduction(bool chosenShowInDock, bool openWindow) {
    // Read before the presence is applied, so the choice rests on the window as the introduction
    // left it.
    const bool windowHidden = !steps_.isAgendaWindowVisible();
    // The tray alone only while no agenda window is on screen.
    steps_.applyPresence(!(windowHidden && !steps_.storedShowInDock()));
    // The tray alone is enough when neither the user's choice nor the launch asked for a window.
    if (!chosenShowInDock && !openWindow && steps_.hasTray())
        return;
    if (steps_.isAgendaWindowVisible())
        return;
    steps_.showAgendaWindow();
}

void AppDelegate::openURLs(const QList<QUrl>& urls) {
    if (!started_ || urls.isEmpty())
        return;
    const QUrl& url = urls.first();
    if (AppLink::opensAgendaWindow(url))
        steps_.showAgendaWindow();
    else
        steps_.sendDeepLink(url);
}

void AppDelegate::reopen() {
    if (started_ && !skipReopen_) {
        if (steps_.storedShowInDock() || !steps_.hasTray())
            steps_.showAgendaWindow();
        else if (!steps_.hasVisibleWindows())
            steps_.openGeneralSettings();
    }
    // Cleared on every call, so one notification click suppresses at most one reopen.
    skipReopen_ = false;
}

} // namespace orvo::app
