#include "Tivani/Onboarding/AgendaOnboardingCoordinator.h"

#include "Tivani/App/AppPresence.h"
#include "Tivani/Onboarding/AgendaOnboarding.h"
#include "tests/OrvoKit/fakes/InMemoryPreferences.h"

#include <QCoreApplication>
#include <QWidget>

#include <optional>
#include <vector>

#include <gtest/gtest.h>

using orvo::app::AgendaOnboarding;
using orvo::app::AgendaOnboardingCoordinator;

namespace {

struct ScheduledWork {
    std::chrono::milliseconds delay;
    std::function<void()> work;
};

struct CoordinatorFixture {
    orvo::test::InMemoryPreferences preferences;
    bool determined = false;
    bool panelVisible = false;
    bool modalOnScreen = false;
    bool agendaWindowVisible = false;
    std::vector<ScheduledWork> scheduled;
    // What the coordinator did to the rest of the application, in order.
    QStringList calls;
    std::unique_ptr<AgendaOnboardingCoordinator> coordinator;

    CoordinatorFixture() {
        AgendaOnboardingCoordinator::Dependencies dependencies;
        dependencies.preferences = &preferences;
        dependencies.accessDetermined = [this] { return determined; };
        dependencies.accessGranted = [] { return false; };
        dependencies.panelVisible = [this] { return panelVisible; };
        dependencies.makeView = [](orvo::app::AgendaOnboardingModel&, orvo::kit::OrvoLanguage) {
            return new QWidget;
        };
        dependencies.dismissModalWindow = [this] {
            calls << QStringLiteral("dismiss modal");
            return std::exchange(modalOnScreen, false);
        };
        dependencies.closePopovers = [this] {
            calls << (coordinator->model() ? QStringLiteral("close popovers over the panel")
                                           : QStringLiteral("close popovers"));
        };
        dependencies.schedule = [this](std::chrono::milliseconds delay,
                                       std::function<void()> work) {
            scheduled.push_back({delay, std::move(work)});
        };
        dependencies.agendaWindowVisible = [this] { return agendaWindowVisible; };
        dependencies.applyPresence = [this](bool showInTaskbar) {
            calls << (showInTaskbar ? QStringLiteral("taskbar") : QStringLiteral("tray alone"));
        };
        coordinator = std::make_unique<AgendaOnboardingCoordinator>(std::move(dependencies));
    }
    bool completed() const {
        return preferences.value(orvo::kit::OrvoOnboardingState::defaultKey()).toBool();
    }
};

QProcessEnvironment environmentWith(const QString& value) {
    QProcessEnvironment environment;
    if (!value.isNull())
        environment.insert(AgendaOnboardingCoordinator::environmentSwitch, value);
    return environment;
}

TEST(AgendaOnboardingCoordinator, DecidesAtLaunch) {
    struct Case {
        const char* name;
        QStringList keys;
        bool completed;
        bool determined;
        QString environmentSwitch;
        bool shows;
        bool marksCompleted;
        bool defers;
    };
    const QStringList ignoredOnly{QStringLiteral("NSWindow Frame main"),
                                  QStringLiteral("SUEnableAutomaticChecks"),
                                  QStringLiteral("orvo.onboarding.completed")};
    const Case cases[] = {
        {"a fresh installation", {}, false, false, {}, true, false, true},
        {"only keys nobody chose", ignoredOnly, false, false, {}, true, false, true},
        {"an earlier user",
         {QStringLiteral("show_week_numbers")},
         false,
         false,
         {},
         false,
         true,
         false},
        {"access answered before", {}, false, true, {}, false, true, false},
        {"completed", {}, true, false, {}, false, true, false},
        {"the switch shows it again", {}, true, false, QStringLiteral("1"), true, true, true},
        {"the switch with access answered",
         {},
         false,
         true,
         QStringLiteral("1"),
         true,
         false,
         false},
        {"any other value of the switch",
         {QStringLiteral("x")},
         false,
         false,
         QStringLiteral("true"),
         false,
         true,
         false},
    };
    for (const Case& c : cases) {
        CoordinatorFixture f;
        if (c.completed)
            orvo::kit::OrvoOnboardingState(f.preferences).markCompleted();
        f.determined = c.determined;
        EXPECT_EQ(f.coordinator->prepareAtLaunch(c.keys, environmentWith(c.environmentSwitch)),
                  c.shows)
            << c.name;
        EXPECT_EQ(f.completed(), c.marksCompleted) << c.name;
        EXPECT_EQ(f.coordinator->defersCalendarAccess(), c.defers) << c.name;
    }
}

TEST(AgendaOnboardingCoordinator, TheDeferredAccessRequestRunsOnceAndOnlyWhenDeferred) {
    for (const bool deferred : {true, false}) {
        CoordinatorFixture f;
        f.determined = !deferred;
        f.coordinator->prepareAtLaunch({}, environmentWith(QStringLiteral("1")));
        int requests = 0;
        f.coordinator->show([&requests] { ++requests; }, [](bool) {});
        f.coordinator->model()->continueFromCalendar();
        f.coordinator->model()->finish();
        EXPECT_EQ(requests, deferred ? 1 : 0) << deferred;
    }
}

// Alt+F4 on the panel: the real panel, closed as the window manager closes it.
TEST(AgendaOnboardingCoordinator, ClosingThePanelFromOutsideCountsAsSkip) {
    CoordinatorFixture f;
    ASSERT_TRUE(f.coordinator->prepareAtLaunch({}, {}));
    int requests = 0;
    std::vector<bool> finishes;
    f.coordinator->show([&requests] { ++requests; },
                        [&finishes](bool showInDock) { finishes.push_back(showInDock); });
    QWidget* panel = f.coordinator->panel().panel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->isVisible());
    panel->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(requests, 1) << "access is asked for as on Skip";
    EXPECT_EQ(finishes, std::vector<bool>{true});
    EXPECT_TRUE(f.completed());
    EXPECT_EQ(f.coordinator->model(), nullptr);
    EXPECT_EQ(f.coordinator->panel().panel(), nullptr);
}

TEST(AgendaOnboardingCoordinator, WindowRequestsWaitForTheIntroductionAndOnlyTheLastRuns) {
    CoordinatorFixture f;
    f.coordinator->prepareAtLaunch({}, {});
    QStringList order;
    f.coordinator->show([] {}, [&order](bool) { order << QStringLiteral("finish"); });
    f.panelVisible = true;
    EXPECT_TRUE(
        f.coordinator->deferWindowRequestIfNeeded([&order] { order << QStringLiteral("first"); }));
    EXPECT_TRUE(
        f.coordinator->deferWindowRequestIfNeeded([&order] { order << QStringLiteral("second"); }));
    f.panelVisible = false;
    f.coordinator->model()->finish();
    EXPECT_EQ(order, (QStringList{QStringLiteral("second"), QStringLiteral("finish")}));
    EXPECT_EQ(f.coordinator->model(), nullptr);
    EXPECT_FALSE(f.coordinator->deferWindowRequestIfNeeded([] {}));
}

TEST(AgendaOnboardingCoordinator, ReviewForgetsTheIntroductionAndShowsItOnceTheScreenIsClear) {
    struct Case {
        const char* name;
        bool modalOnScreen;
        std::chrono::milliseconds delay;
    };
    const Case cases[] = {
        {"nothing modal: on the next turn", false, std::chrono::milliseconds(0)},
        {"a dialog up: after it has gone", true, AgendaOnboardingCoordinator::afterModalDelay},
    };
    for (const Case& c : cases) {
        CoordinatorFixture f;
        orvo::kit::OrvoOnboardingState(f.preferences).markCompleted();
        f.modalOnScreen = c.modalOnScreen;
        int finishes = 0;
        f.coordinator->review([] {}, [&finishes](bool) { ++finishes; });

        EXPECT_FALSE(f.completed()) << c.name;
        EXPECT_FALSE(f.modalOnScreen) << c.name;
        // Nothing shows while the button that asked is still being handled.
        EXPECT_EQ(f.coordinator->model(), nullptr) << c.name;
        ASSERT_EQ(f.scheduled.size(), 1U) << c.name;
        EXPECT_EQ(f.scheduled.front().delay, c.delay) << c.name;

        f.scheduled.front().work();
        ASSERT_NE(f.coordinator->model(), nullptr) << c.name;
        EXPECT_EQ(f.calls,
                  (QStringList{QStringLiteral("dismiss modal"), QStringLiteral("close popovers")}))
            << c.name;
        f.coordinator->model()->finish();
        EXPECT_EQ(finishes, 1) << c.name;
        EXPECT_TRUE(f.completed()) << c.name;
    }
}

TEST(AgendaOnboardingCoordinator, ReviewFromSettingsReturnsToTheTrayOnlyWithTheWindowClosed) {
    struct Case {
        const char* name;
        std::optional<bool> storedShowInDock;
        bool agendaWindowVisible;
        QString presence;
    };
    const Case cases[] = {
        {"tray chosen, window closed", false, false, QStringLiteral("tray alone")},
        {"tray chosen, window open", false, true, QStringLiteral("taskbar")},
        {"taskbar chosen", true, false, QStringLiteral("taskbar")},
        {"nothing stored", std::nullopt, false, QStringLiteral("taskbar")},
    };
    for (const Case& c : cases) {
        CoordinatorFixture f;
        // The access request was handed to the introduction at launch: the settings page
        // still asks for nothing.
        f.coordinator->prepareAtLaunch({}, {});
        ASSERT_TRUE(f.coordinator->defersCalendarAccess());
        f.coordinator->reviewFromSettings();
        ASSERT_EQ(f.scheduled.size(), 1U) << c.name;
        f.scheduled.front().work();
        f.calls.clear();
        if (c.storedShowInDock)
            f.preferences.setValue(orvo::app::AppPresence::showInDockKey, *c.storedShowInDock);
        f.agendaWindowVisible = c.agendaWindowVisible;
        f.coordinator->model()->finish();
        EXPECT_EQ(f.calls, QStringList{c.presence}) << c.name;
    }
}

TEST(AgendaOnboardingCoordinator, AReviewThatOutlivesTheCoordinatorShowsNothing) {
    CoordinatorFixture f;
    f.coordinator->review([] {}, [](bool) {});
    std::function<void()> work = std::move(f.scheduled.front().work);
    f.coordinator.reset();
    work();
    EXPECT_EQ(f.calls, QStringList{QStringLiteral("dismiss modal")});
}

TEST(AgendaOnboarding, KeysOfTheUsersOwnCountAsEarlierUse) {
    EXPECT_FALSE(AgendaOnboarding::hasExistingPreferences({}));
    EXPECT_FALSE(AgendaOnboarding::hasExistingPreferences({QStringLiteral("AppleLanguages")}));
    EXPECT_TRUE(AgendaOnboarding::hasExistingPreferences(
        {QStringLiteral("NSWindow"), QStringLiteral("first_weekday")}));
    // Case matters.
    EXPECT_TRUE(AgendaOnboarding::hasExistingPreferences({QStringLiteral("ns.window")}));
}

} // namespace
