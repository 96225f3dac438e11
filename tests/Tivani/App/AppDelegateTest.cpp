/*
 * Checks what the application delegate does at launch, at the end of the introduction, on links
 * and on reopening, by comparing the list of steps it calls. The tests set flags on the recording
 * steps and then launch. A launch builds the services, applies the presence, shows one window at
 * most and binds the notification taps. Tests of later events clear the recorded calls after
 * launching, so that only the reaction to that event is compared.
 */
#include "Tivani/App/AppDelegate.h"

#include "tests/Tivani/App/RecordingStartupSteps.h"

#include <gtest/gtest.h>

using orvo::app::AppDelegate;
using orvo::test::RecordingStartupSteps;

namespace {

// Builds the full expected order from the parts that vary. Without meeting notifications two steps
// drop out, so the list has 19 entries instead of 21. It ends with installMainMenu, which the next
// test uses to find where the services stop.
QStringList servicesInOrder(const QString& environment, const QString& snapshot,
                            bool meetingNotifications, const QString& mainViewController) {
    QStringList calls{
        QStringLiteral("persistedKeys"),
        QStringLiteral("prepareOnboarding(show_week_numbers)"),
        QStringLiteral("makePreferences"),
        QStringLiteral("setInitialStatusItemPositions"),
        QStringLiteral("makeAutoLauncher"),
        QStringLiteral("makeDateProvider"),
        QStringLiteral("makeCalendarAppProvider"),
        QStringLiteral("makeWorkspace"),
        QStringLiteral("makeLocalNotifications"),
        QStringLiteral("makeNetwork"),
        QStringLiteral("makeUpdater"),
        QStringLiteral("isDemo"),
        environment,
    };
    if (meetingNotifications)
        calls << QStringLiteral("startMeetingNotifications") << QStringLiteral("startStoreAlarms");
    calls << snapshot << QStringLiteral("makeGeocoder") << QStringLiteral("makeWeather")
          << QStringLiteral("makeScreenProvider") << mainViewController
          << QStringLiteral("installMainMenu");
    return calls;
}

// The persisted keys are read before anything registers a default, the environment before
// the snapshot writer that reads it, and the main view controller last; the demo plans no
// meeting notification and writes no snapshot file.
TEST(AppDelegateStartup, BuildsTheServicesInOrder) {
    struct Case {
        const char* name;
        bool demo;
        bool onboarding;
        QStringList expected;
    };
    // An introduction changes only the last controller's argument: the services stay those of a
    // live launch, but the request for calendar access is left to the introduction.
    const Case cases[] = {
        {"live", false, false,
         servicesInOrder(QStringLiteral("makeEnvironment(live)"),
                         QStringLiteral("startWidgetSnapshot(files)"), true,
                         QStringLiteral("makeMainViewController(asks for access)"))},
        {"demo", true, false,
         servicesInOrder(QStringLiteral("makeEnvironment(demo)"),
                         QStringLiteral("startWidgetSnapshot(no files)"), false,
                         QStringLiteral("makeMainViewController(asks for access)"))},
        {"first run: the introduction asks for access", false, true,
         servicesInOrder(QStringLiteral("makeEnvironment(live)"),
                         QStringLiteral("startWidgetSnapshot(files)"), true,
                         QStringLiteral("makeMainViewController(introduction asks)"))},
    };
    for (const Case& c : cases) {
        RecordingStartupSteps steps;
        steps.demo = c.demo;
        steps.onboarding = c.onboarding;
        AppDelegate delegate(steps);
        delegate.finishLaunching(false);
        // Compares only as many calls as expected, because the launch goes on to choose a window
        // and that is tested separately.
        const QStringList services = steps.calls.mid(0, c.expected.size());
        EXPECT_EQ(services, c.expected) << c.name;
    }
}

// What follows the services: the presence, then one first window at most, then the taps.
TEST(AppDelegateStartup, ChoosesTheFirstWindow) {
    struct Case {
        const char* name;
        bool onboarding;
        bool showInDock;
        bool openWindow;
        bool atLogin;
        QStringList expected;
    };
    const QString taskbar = QStringLiteral("applyPresence(taskbar)");
    const QString tray = QStringLiteral("applyPresence(tray)");
    const QString window = QStringLiteral("showAgendaWindow");
    const QString intro = QStringLiteral("showOnboarding");
    const QString taps = QStringLiteral("bindNotificationTaps");
    // The introduction wins over everything else. Next, a window explicitly asked for opens even
    // at login. Otherwise the taskbar presence opens it, except at login, and the tray presence
    // opens nothing.
    const Case cases[] = {
        {"taskbar: the agenda window", false, true, false, false, {taskbar, window, taps}},
        {"taskbar at login: nothing", false, true, false, true, {taskbar, taps}},
        {"tray: nothing", false, false, false, false, {tray, taps}},
        {"tray with the window asked for", false, false, true, false, {tray, window, taps}},
        {"at login with the window asked for", false, true, true, true, {taskbar, window, taps}},
        {"introduction first, also at login", true, true, true, true, {taskbar, intro, taps}},
    };
    for (const Case& c : cases) {
        RecordingStartupSteps steps;
        steps.onboarding = c.onboarding;
        steps.showInDock = c.showInDock;
        steps.openWindow = c.openWindow;
        AppDelegate delegate(steps);
        delegate.finishLaunching(c.atLogin);
        // Everything after the menu is compared. If the menu step were missing, indexOf would give
        // -1 and the whole list would be compared, which fails.
        const auto menu = steps.calls.indexOf(QStringLiteral("installMainMenu"));
        EXPECT_EQ(steps.calls.mid(menu + 1), c.expected) << c.name;
    }
}

TEST(AppDelegateStartup, TheIntroductionsFinishSetsThePresenceAndOpensTheWindowWhenAsked) {
    struct Case {
        const char* name;
        bool chosenTaskbar;
        bool openWindow;
        bool windowVisible;
        bool storedTaskbar;
        QStringList expected;
    };
    // A window that is already open is not shown again, and while it is open the taskbar presence
    // is applied even if the tray was chosen.
    const Case cases[] = {
        {"taskbar chosen",
         true,
         false,
         false,
         true,
         {QStringLiteral("applyPresence(taskbar)"), QStringLiteral("showAgendaWindow")}},
        {"tray chosen", false, false, false, false, {QStringLiteral("applyPresence(tray)")}},
        {"tray chosen, window asked for",
         false,
         true,
         false,
         false,
         {QStringLiteral("applyPresence(tray)"), QStringLiteral("showAgendaWindow")}},
        {"tray chosen while the window is open",
         false,
         false,
         true,
         false,
         {QStringLiteral("applyPresence(taskbar)")}},
        {"taskbar chosen, window already open",
         true,
         false,
         true,
         true,
         {QStringLiteral("applyPresence(taskbar)")}},
    };
    for (const Case& c : cases) {
        RecordingStartupSteps steps;
        // Makes the launch stop at the introduction, whose end is then reported by hand below.
        steps.onboarding = true;
        steps.openWindow = c.openWindow;
        AppDelegate delegate(steps);
        delegate.finishLaunching(false);
        steps.calls.clear();
        // Set only after the launch, as changes that happen while the introduction is up. The
        // stored choice is made to agree with the one reported.
        steps.windowVisible = c.windowVisible;
        steps.showInDock = c.storedTaskbar;
        steps.finishIntroduction(c.chosenTaskbar);
        EXPECT_EQ(steps.calls, c.expected) << c.name;
    }
}

TEST(AppDelegateLinks, OnlyTheFirstLinkCountsAndItsHostDecides) {
    struct Case {
        const char* name;
        QList<QUrl> urls;
        QStringList expected;
    };
    // The host "agenda" opens the window under either scheme. Another host, or none at all, passes
    // the link on whole as a deep link. Later links in the list are ignored, and an empty list
    // does nothing.
    const Case cases[] = {
        {"the widget's link",
         {QUrl(QStringLiteral("orvoagenda://agenda"))},
         {QStringLiteral("showAgendaWindow")}},
        {"the calendar scheme with host agenda",
         {QUrl(QStringLiteral("orvocalendar://agenda"))},
         {QStringLiteral("showAgendaWindow")}},
        {"a day",
         {QUrl(QStringLiteral("orvocalendar://dia/2025-11-20"))},
         {QStringLiteral("sendDeepLink(orvocalendar://dia/2025-11-20)")}},
        {"the second would open the window",
         {QUrl(QStringLiteral("orvocalendar://hoje")), QUrl(QStringLiteral("orvoagenda://agenda"))},
         {QStringLiteral("sendDeepLink(orvocalendar://hoje)")}},
        {"no host",
         {QUrl(QStringLiteral("orvocalendar:x"))},
         {QStringLiteral("sendDeepLink(orvocalendar:x)")}},
        {"none", {}, {}},
    };
    for (const Case& c : cases) {
        RecordingStartupSteps steps;
        AppDelegate delegate(steps);
        delegate.finishLaunching(true);
        steps.calls.clear();
        delegate.openURLs(c.urls);
        EXPECT_EQ(steps.calls, c.expected) << c.name;
    }
}

TEST(AppDelegateReopen, ANotificationTapSuppressesTheNextReopenOnly) {
    RecordingStartupSteps steps;
    AppDelegate delegate(steps);
    // The launch binds the notification taps, so it has to come before the tap.
    delegate.finishLaunching(true);
    steps.calls.clear();

    // The tap makes the delegate skip one reopen. The first reopen uses that up and does nothing
    // else, so the second one opens the window again.
    steps.tap();
    delegate.reopen();
    EXPECT_TRUE(steps.calls.isEmpty());
    EXPECT_FALSE(delegate.skipReopen());
    delegate.reopen();
    EXPECT_EQ(steps.calls, QStringList{QStringLiteral("showAgendaWindow")});
}

TEST(AppDelegateReopen, InTheTrayItOpensTheSettingsWhenNothingIsOnScreen) {
    struct Case {
        const char* name;
        bool visibleWindows;
        QStringList expected;
    };
    const Case cases[] = {
        {"nothing on screen", false, {QStringLiteral("openGeneralSettings")}},
        {"a window on screen", true, {}},
    };
    for (const Case& c : cases) {
        RecordingStartupSteps steps;
        // With the taskbar presence a reopen would show the agenda window; the settings open only
        // for the tray presence, and only if no window is visible.
        steps.showInDock = false;
        steps.visibleWindows = c.visibleWindows;
        AppDelegate delegate(steps);
        delegate.finishLaunching(false);
        steps.calls.clear();
        delegate.reopen();
        EXPECT_EQ(steps.calls, c.expected) << c.name;
    }
}

// Without a tray the agenda window is the only way in, whatever presence the user stored.
TEST(AppDelegatePresence, WithoutATrayTheAgendaWindowOpensAtStartAndOnReopen) {
    struct Case {
        const char* name;
        bool storedTaskbar;
        bool tray;
        bool atLogin;
        bool windowAtStart;
        bool windowOnReopen;
    };
    // The window opens at start if there is no tray, or if the taskbar is stored and this is not a
    // login. On reopening, login no longer matters: either a missing tray or the stored taskbar is
    // enough.
    const Case cases[] = {
        {"taskbar with a tray", true, true, false, true, true},
        {"taskbar with a tray, at login", true, true, true, false, true},
        {"taskbar without a tray", true, false, false, true, true},
        {"taskbar without a tray, at login", true, false, true, true, true},
        {"tray alone with a tray", false, true, false, false, false},
        {"tray alone with a tray, at login", false, true, true, false, false},
        {"tray alone without a tray", false, false, false, true, true},
        {"tray alone without a tray, at login", false, false, true, true, true},
    };
    const QString window = QStringLiteral("showAgendaWindow");
    for (const Case& c : cases) {
        RecordingStartupSteps steps;
        steps.showInDock = c.storedTaskbar;
        steps.tray = c.tray;
        // With a window on screen, reopening in the tray presence does not turn to the settings.
        steps.visibleWindows = true;
        AppDelegate delegate(steps);
        delegate.finishLaunching(c.atLogin);
        EXPECT_EQ(steps.calls.contains(window), c.windowAtStart) << c.name;

        steps.calls.clear();
        delegate.reopen();
        EXPECT_EQ(steps.calls.contains(window), c.windowOnReopen) << c.name;
        // Opening the window for want of a tray must not overwrite the presence the user stored.
        EXPECT_EQ(steps.storedShowInDock(), c.storedTaskbar) << c.name;
    }
}

TEST(AppDelegatePresence, WithoutATrayTheIntroductionsEndOpensTheAgendaWindow) {
    struct Case {
        const char* name;
        bool tray;
        QStringList expected;
    };
    // The chosen tray presence is applied in both cases; without a tray the window is opened in
    // addition, after it.
    const Case cases[] = {
        {"tray alone chosen with a tray", true, {QStringLiteral("applyPresence(tray)")}},
        {"tray alone chosen without a tray",
         false,
         {QStringLiteral("applyPresence(tray)"), QStringLiteral("showAgendaWindow")}},
    };
    for (const Case& c : cases) {
        RecordingStartupSteps steps;
        steps.onboarding = true;
        steps.tray = c.tray;
        AppDelegate delegate(steps);
        delegate.finishLaunching(false);
        steps.calls.clear();
        // Stores the tray choice before the introduction reports its end, so that the two agree.
        steps.showInDock = false;
        steps.finishIntroduction(false);
        EXPECT_EQ(steps.calls, c.expected) << c.name;
    }
}

TEST(AppDelegateStartup, ATestRunBuildsNothing) {
    RecordingStartupSteps steps;
    AppDelegate delegate(steps);
    // This outer entry point returns before any step when it runs under a test, which is why the
    // other tests call finishLaunching directly.
    delegate.applicationDidFinishLaunching(false);
    EXPECT_TRUE(steps.calls.isEmpty());
}

} // namespace
