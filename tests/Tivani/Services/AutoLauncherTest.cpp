/*
 * Checks how the launcher keeps two start-up switches, the login item and the launch agent, in
 * step with the system. A fixture builds the launcher over two fake services that record their
 * calls and an in-memory store. Only the agent's choice is stored: creating the launcher compares
 * it with the real state and registers or unregisters as needed. Later tests flip the switches,
 * make calls fail or change the system's state behind the launcher, then compare switch, calls and
 * store.
 */
#include "Tivani/Services/AutoLauncher.h"

#include "Tivani/Services/LaunchServiceProvider.h"
#include "platform/userdefaults/InMemoryUserDefaults.h"
#include "tests/fakes/FakeLaunchService.h"

#include <gtest/gtest.h>

#include <vector>

using orvo::app::AutoLauncher;
using orvo::app::LaunchServiceProvider;
using orvo::app::LocalStorageProvider;
using orvo::platform::InMemoryUserDefaults;
using orvo::test::FakeLaunchService;

namespace {

// The raw key under which the agent's choice is stored. It has to match the store's own key, or
// the checks that nothing was written would pass whatever happened.
const QString kLaunchAgentKey = QStringLiteral("launch_agent_enabled");

struct AutoLauncherFixture : ::testing::Test {
    // A stored choice of false is left unwritten, as after a fresh install.
    std::unique_ptr<AutoLauncher> start(bool loginItemEnabled, bool agentEnabled, bool preference,
                                        bool agentFails = false) {
        // Every call starts from new fakes and a new store, so no calls or choices carry over
        // between the rows of a table.
        loginItem = std::make_shared<FakeLaunchService>(loginItemEnabled);
        launchAgent = std::make_shared<FakeLaunchService>(agentEnabled);
        // Failure and stored choice are set before the launcher exists, because its creation
        // already acts on both.
        launchAgent->failsCalls = agentFails;
        defaults = std::make_shared<InMemoryUserDefaults>();
        store = std::make_unique<LocalStorageProvider>(defaults);
        if (preference)
            store->launchAgentEnabled.set(true);
        return std::make_unique<AutoLauncher>(
            std::make_shared<LaunchServiceProvider>(loginItem, launchAgent, [] {}), *store);
    }

    // Reads false for a missing value as well as for a stored false; choiceWasWritten() tells the
    // two apart.
    bool storedChoice() const { return store->launchAgentEnabled.value(); }
    bool choiceWasWritten() const { return defaults->object(kLaunchAgentKey).isValid(); }

    std::shared_ptr<FakeLaunchService> loginItem;
    std::shared_ptr<FakeLaunchService> launchAgent;
    std::shared_ptr<InMemoryUserDefaults> defaults;
    std::unique_ptr<LocalStorageProvider> store;
};

// The login item is on in every row and must see no call, as start-up only reads it. The agent
// gets at most one call, and only when its state differs from the stored choice. If registering
// fails, the switch shows off while the stored choice stays on, so the next start can try again.
TEST_F(AutoLauncherFixture, StartUpRestoresTheStoredLaunchAgentChoiceAndOnlyReadsTheLoginItem) {
    struct Case {
        const char* name;
        bool agentEnabled;
        bool preference;
        bool agentFails;
        QStringList agentCalls;
        bool switchValue;
        bool storedAfter;
    };
    const Case cases[] = {
        {"both on", true, true, false, {}, true, true},
        {"both off", false, false, false, {}, false, false},
        {"lost after a reinstall", false, true, false, {QStringLiteral("register")}, true, true},
        {"re-registering fails: tried again next time",
         false,
         true,
         true,
         {QStringLiteral("register")},
         false,
         true},
        {"registered against the choice",
         true,
         false,
         false,
         {QStringLiteral("unregister")},
         false,
         false},
    };
    for (const Case& row : cases) {
        // This launcher lives only for one pass of the loop and is gone before the next start()
        // replaces the store and the fakes.
        auto launcher = start(true, row.agentEnabled, row.preference, row.agentFails);
        EXPECT_EQ(launchAgent->calls, row.agentCalls) << row.name;
        EXPECT_EQ(launcher->isLaunchAgentEnabled(), row.switchValue) << row.name;
        EXPECT_EQ(storedChoice(), row.storedAfter) << row.name;
        EXPECT_TRUE(loginItem->calls.isEmpty()) << row.name;
        EXPECT_TRUE(launcher->isLoginItemEnabled()) << row.name;
    }
}

// Besides making no calls, an unchanged switch must not write a false into the store, where
// nothing had been chosen.
TEST_F(AutoLauncherFixture, SettingASwitchToItsValueDoesNothing) {
    auto launcher = start(false, false, false);
    launcher->setLoginItemEnabled(false);
    launcher->setLaunchAgentEnabled(false);
    EXPECT_TRUE(loginItem->calls.isEmpty());
    EXPECT_TRUE(launchAgent->calls.isEmpty());
    EXPECT_FALSE(choiceWasWritten());
}

// Turning the agent off again must both unregister it and replace the stored true.
TEST_F(AutoLauncherFixture, SwitchingRegistersAndStoresTheAgentChoice) {
    auto launcher = start(false, false, false);
    launcher->setLoginItemEnabled(true);
    launcher->setLaunchAgentEnabled(true);
    EXPECT_EQ(loginItem->calls, QStringList{QStringLiteral("register")});
    EXPECT_TRUE(launcher->isLoginItemEnabled());
    EXPECT_TRUE(launcher->isLaunchAgentEnabled());
    EXPECT_TRUE(storedChoice());

    launcher->setLaunchAgentEnabled(false);
    EXPECT_EQ(launchAgent->calls,
              (QStringList{QStringLiteral("register"), QStringLiteral("unregister")}));
    EXPECT_FALSE(storedChoice());
}

// The switch moves first and the request follows, so a failure has to be undone visibly.
TEST_F(AutoLauncherFixture, AFailedRequestSettlesOnTheRealStateAndKeepsTheStoredChoice) {
    auto launcher = start(false, false, false);
    std::vector<bool> seen;
    auto subscription =
        launcher->launchAgentEnabledChanges().subscribe([&](bool value) { seen.push_back(value); });
    // Set only now, so that start-up is unaffected and just the next request fails.
    launchAgent->failsCalls = true;

    launcher->setLaunchAgentEnabled(true);

    EXPECT_FALSE(launcher->isLaunchAgentEnabled());
    // The subscriber gets the current false at once, then true for the attempt, then false again
    // after the failure. The outer parentheses keep the macro from splitting the list at its
    // commas.
    EXPECT_EQ(seen, (std::vector{false, true, false}));
    EXPECT_FALSE(choiceWasWritten());
}

// Registering succeeds as a call but leaves the item off until it is approved, so the switch must
// go by the state and not by the call.
TEST_F(AutoLauncherFixture, ALoginItemAwaitingApprovalFallsBackUntilASyncShowsIt) {
    auto launcher = start(false, false, false);
    loginItem->needsApproval = true;
    launcher->setLoginItemEnabled(true);
    EXPECT_FALSE(launcher->isLoginItemEnabled());

    // Stands for an approval given outside the application. The switch learns of it only through
    // syncStatus().
    loginItem->setEnabledBySystem(true);
    launcher->syncStatus();
    EXPECT_TRUE(launcher->isLoginItemEnabled());
    // The sync writes through the switch: registering an approved item again changes nothing.
    EXPECT_EQ(loginItem->calls,
              (QStringList{QStringLiteral("register"), QStringLiteral("register")}));
}

// Both switches are already on, so the sync has no value to change and must not register anything
// again.
TEST_F(AutoLauncherFixture, SyncStatusWithNothingChangedCallsNothing) {
    auto launcher = start(true, true, true);
    launcher->syncStatus();
    EXPECT_TRUE(loginItem->calls.isEmpty());
    EXPECT_TRUE(launchAgent->calls.isEmpty());
}

} // namespace
