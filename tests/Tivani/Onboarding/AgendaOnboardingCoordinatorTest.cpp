#include "Tivani/Onboarding/AgendaOnboardingCoordinator.h"

#include "Tivani/Onboarding/AgendaOnboarding.h"
#include "tests/OrvoKit/fakes/InMemoryPreferences.h"

#include <QWidget>

#include <gtest/gtest.h>

using orvo::app::AgendaOnboarding;
using orvo::app::AgendaOnboardingCoordinator;

namespace {

struct CoordinatorFixture {
    orvo::test::InMemoryPreferences preferences;
    bool determined = false;
    bool panelVisible = false;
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

TEST(AgendaOnboarding, KeysOfTheUsersOwnCountAsEarlierUse) {
    EXPECT_FALSE(AgendaOnboarding::hasExistingPreferences({}));
    EXPECT_FALSE(AgendaOnboarding::hasExistingPreferences({QStringLiteral("AppleLanguages")}));
    EXPECT_TRUE(AgendaOnboarding::hasExistingPreferences(
        {QStringLiteral("NSWindow"), QStringLiteral("first_weekday")}));
    // Case matters.
    EXPECT_TRUE(AgendaOnboarding::hasExistingPreferences({QStringLiteral("ns.window")}));
}

} // namespace
