/*
 * Stands in for the real startup steps so that a test can compare the order of a whole start with
 * a list of strings. Steps append their name to one shared list, with arguments in brackets where
 * they matter, and questions are answered from public fields that the test sets beforehand. Two
 * callbacks handed over during the start are kept, which lets the test play the user's later part.
 */
#pragma once

#include "Tivani/App/StartupSteps.h"

#include <QString>
#include <QStringList>

namespace orvo::test {

// Makes nothing; writes down every step in the order it was asked for, answering the
// questions as scripted. The introduction's finish is kept for the test to call.
class RecordingStartupSteps final : public app::StartupSteps {
public:
    QStringList calls;
    // The defaults script an ordinary start: no introduction, live data, taskbar and tray present,
    // and no window asked for or visible.
    bool onboarding = false;
    bool demo = false;
    bool showInDock = true;
    bool tray = true;
    bool openWindow = false;
    bool windowVisible = false;
    bool visibleWindows = false;
    // Not empty by default, so the start looks like one with settings already stored; clear it to
    // script a first start.
    QStringList keys{QStringLiteral("show_week_numbers")};
    // Empty until showOnboarding has been called, and calling an empty std::function throws.
    std::function<void(bool)> finishIntroduction;
    // Empty until bindNotificationTaps has been called.
    std::function<void()> tap;

    void migrateAppearance() override { calls << QStringLiteral("migrateAppearance"); }
    void applyStoredAppearance() override { calls << QStringLiteral("applyStoredAppearance"); }
    void makeLaunchServices() override { calls << QStringLiteral("makeLaunchServices"); }
    void runBundleRename() override { calls << QStringLiteral("runBundleRename"); }
    QStringList persistedKeys() override {
        calls << QStringLiteral("persistedKeys");
        return keys;
    }
    bool prepareOnboarding(const QStringList& persisted) override {
        // The keys are joined with commas, so the default list is recorded as
        // prepareOnboarding(show_week_numbers) and an empty one as prepareOnboarding().
        calls << QStringLiteral("prepareOnboarding(%1)").arg(persisted.join(u','));
        return onboarding;
    }
    void makePreferences() override { calls << QStringLiteral("makePreferences"); }
    void setInitialStatusItemPositions() override {
        calls << QStringLiteral("setInitialStatusItemPositions");
    }
    void makeAutoLauncher() override { calls << QStringLiteral("makeAutoLauncher"); }
    void makeDateProvider() override { calls << QStringLiteral("makeDateProvider"); }
    void makeCalendarAppProvider() override { calls << QStringLiteral("makeCalendarAppProvider"); }
    void makeWorkspace() override { calls << QStringLiteral("makeWorkspace"); }
    void makeLocalNotifications() override { calls << QStringLiteral("makeLocalNotifications"); }
    void makeNetwork() override { calls << QStringLiteral("makeNetwork"); }
    void makeUpdater() override { calls << QStringLiteral("makeUpdater"); }
    bool isDemo() override {
        // This question is recorded, unlike those about the taskbar, the tray and the windows, so
        // expected lists must contain it.
        calls << QStringLiteral("isDemo");
        return demo;
    }
    void makeEnvironment(bool isDemo) override {
        // The text comes from the argument and not from the demo field, so a start that passes on
        // the wrong answer shows up in the list.
        calls << QStringLiteral("makeEnvironment(%1)").arg(isDemo ? "demo" : "live");
    }
    void startMeetingNotifications() override {
        calls << QStringLiteral("startMeetingNotifications");
    }
    void startStoreAlarms() override { calls << QStringLiteral("startStoreAlarms"); }
    void startWidgetSnapshot(bool isDemo) override {
        // True is recorded as "no files": a demo start is expected to be told apart here as well.
        calls << QStringLiteral("startWidgetSnapshot(%1)").arg(isDemo ? "no files" : "files");
    }
    void makeGeocoder() override { calls << QStringLiteral("makeGeocoder"); }
    void makeWeather() override { calls << QStringLiteral("makeWeather"); }
    void makeScreenProvider() override { calls << QStringLiteral("makeScreenProvider"); }
    void makeMainViewController(bool introductionAsks) override {
        calls << QStringLiteral("makeMainViewController(%1)")
                     .arg(introductionAsks ? "introduction asks" : "asks for access");
    }
    void installMainMenu() override { calls << QStringLiteral("installMainMenu"); }
    // Answers without adding to the list, as do hasTray, openWindowRequested and the two window
    // questions. Asking them more often or in another order therefore changes no expected list.
    bool storedShowInDock() override { return showInDock; }
    bool hasTray() override { return tray; }
    void applyPresence(bool dock) override {
        calls << QStringLiteral("applyPresence(%1)").arg(dock ? "taskbar" : "tray");
    }
    bool openWindowRequested() override { return openWindow; }
    void showOnboarding(std::function<void(bool)> onFinish) override {
        calls << QStringLiteral("showOnboarding");
        // Only kept, not called: the introduction stays open until the test calls it with the
        // outcome it wants.
        finishIntroduction = std::move(onFinish);
    }
    void showAgendaWindow() override { calls << QStringLiteral("showAgendaWindow"); }
    bool isAgendaWindowVisible() override { return windowVisible; }
    bool hasVisibleWindows() override { return visibleWindows; }
    void openGeneralSettings() override { calls << QStringLiteral("openGeneralSettings"); }
    void sendDeepLink(const QUrl& link) override {
        calls << QStringLiteral("sendDeepLink(%1)").arg(link.toString());
    }
    void bindNotificationTaps(std::function<void()> onTap) override {
        calls << QStringLiteral("bindNotificationTaps");
        // A second binding would replace the first, so the test reaches the latest callback only.
        tap = std::move(onTap);
    }
};

} // namespace orvo::test
