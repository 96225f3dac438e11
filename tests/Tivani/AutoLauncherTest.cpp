/*
 * Checks how two start-at-login switches, the login item and the launch agent, stay in step with
 * the system and with a stored choice. The fixture's start builds an AutoLauncher over two fake
 * services and a stored preference, and the tests then compare the calls the fakes logged with the
 * switch values. The launch agent's choice is stored and restored at start; the login item is read
 * from its service. Requests that fail or wait for approval must leave a switch showing the real
 * state.
 */
#include "Tivani/Services/AutoLauncher.h"

#include "Tivani/Services/LaunchServiceProvider.h"
#include "tests/fakes/FakeLaunchService.h"

#include <gtest/gtest.h>

#include <vector>

using orvo::app::AutoLauncher;
using orvo::app::LaunchAgentPreference;
using orvo::app::LaunchServiceProvider;
using orvo::test::FakeLaunchService;

namespace {

// Keeps the preference in memory and counts the writes, so a test can tell a value left alone from
// one written again unchanged.
struct StoredPreference final : LaunchAgentPreference {
    explicit StoredPreference(bool initial) : value(initial) {}
    bool launchAgentEnabled() const override { return value; }
    void setLaunchAgentEnabled(bool enabled) override {
        value = enabled;
        ++writes;
    }
    bool value;
    int writes = 0;
};

struct AutoLauncherFixture : ::testing::Test {
    // Makes new fakes on each call, so the call logs start empty for every table row. The members
    // then point at the fakes of the latest launcher.
    std::unique_ptr<AutoLauncher> start(bool loginItemEnabled, bool agentEnabled, bool preference,
                                        bool agentFails = false) {
        loginItem = std::make_shared<FakeLaunchService>(loginItemEnabled);
        launchAgent = std::make_shared<FakeLaunchService>(agentEnabled);
        // Must be set before the launcher is built, because building it may already register or
        // unregister the agent.
        launchAgent->failsCalls = agentFails;
        stored = std::make_shared<StoredPreference>(preference);
        return std::make_unique<AutoLauncher>(
            std::make_shared<LaunchServiceProvider>(loginItem, launchAgent, [] {}), stored);
    }

    std::shared_ptr<FakeLaunchService> loginItem;
    std::shared_ptr<FakeLaunchService> launchAgent;
    std::shared_ptr<StoredPreference> stored;
};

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
    // The stored choice wins over the system. An agent that is off with a stored true is
    // registered once, and one that is on with a stored false is unregistered. When registering
    // fails, the switch shows false but the stored true survives for the next start.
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
        auto launcher = start(true, row.agentEnabled, row.preference, row.agentFails);
        EXPECT_EQ(launchAgent->calls, row.agentCalls) << row.name;
        EXPECT_EQ(launcher->isLaunchAgentEnabled(), row.switchValue) << row.name;
        EXPECT_EQ(stored->value, row.storedAfter) << row.name;
        // The login item is on in every row and must stay untouched whatever happens to the agent.
        EXPECT_TRUE(loginItem->calls.isEmpty()) << row.name;
        EXPECT_TRUE(launcher->isLoginItemEnabled()) << row.name;
    }
}

TEST_F(AutoLauncherFixture, SettingASwitchToItsValueDoesNothing) {
    auto launcher = start(false, false, false);
    launcher->setLoginItemEnabled(false);
    launcher->setLaunchAgentEnabled(false);
    EXPECT_TRUE(loginItem->calls.isEmpty());
    EXPECT_TRUE(launchAgent->calls.isEmpty());
    // Counts writes, since comparing the value alone would miss false being stored over false.
    EXPECT_EQ(stored->writes, 0);
}

TEST_F(AutoLauncherFixture, SwitchingRegistersAndStoresTheAgentChoice) {
    auto launcher = start(false, false, false);
    launcher->setLoginItemEnabled(true);
    launcher->setLaunchAgentEnabled(true);
    EXPECT_EQ(loginItem->calls, QStringList{QStringLiteral("register")});
    EXPECT_TRUE(launcher->isLoginItemEnabled());
    EXPECT_TRUE(launcher->isLaunchAgentEnabled());
    EXPECT_TRUE(stored->value);

    launcher->setLaunchAgentEnabled(false);
    // The log runs on from the switching-on above, hence both entries in this order.
    EXPECT_EQ(launchAgent->calls,
              (QStringList{QStringLiteral("register"), QStringLiteral("unregister")}));
    EXPECT_FALSE(stored->value);
}

TEST_F(AutoLauncherFixture, AFailedRequestSettlesOnTheRealStateAndKeepsTheStoredChoice) {
    auto launcher = start(false, false, false);
    std::vector<bool> seen;
    auto subscription =
        launcher->launchAgentEnabledChanges().subscribe([&](bool value) { seen.push_back(value); });
    // Set after start, so the failure hits the request below and not the start-up.
    launchAgent->failsCalls = true;

    launcher->setLaunchAgentEnabled(true);

    EXPECT_FALSE(launcher->isLaunchAgentEnabled());
    // The first false is the current value given on subscribing, true is the request shown at
    // once, and the last false is the fall back after the failure.
    EXPECT_EQ(seen, (std::vector{false, true, false}));
    EXPECT_FALSE(stored->value);
    // No write at all, which rules out storing true and then putting false back.
    EXPECT_EQ(stored->writes, 0);
}

TEST_F(AutoLauncherFixture, ALoginItemAwaitingApprovalFallsBackUntilASyncShowsIt) {
    auto launcher = start(false, false, false);
    loginItem->needsApproval = true;
    launcher->setLoginItemEnabled(true);
    EXPECT_FALSE(launcher->isLoginItemEnabled());

    // The approval happens outside the launcher, whose switch learns of it when syncStatus reads
    // the service again.
    loginItem->setEnabledBySystem(true);
    launcher->syncStatus();
    EXPECT_TRUE(launcher->isLoginItemEnabled());
    // The sync writes through the switch: registering an approved item again changes nothing.
    EXPECT_EQ(loginItem->calls,
              (QStringList{QStringLiteral("register"), QStringLiteral("register")}));
}

// Service and switch agree here, so the sync has nothing to write and registers nothing, unlike
// the sync after an approval.
TEST_F(AutoLauncherFixture, SyncStatusWithNothingChangedCallsNothing) {
    auto launcher = start(true, true, true);
    launcher->syncStatus();
    EXPECT_TRUE(loginItem->calls.isEmpty());
    EXPECT_TRUE(launchAgent->calls.isEmpty());
}

} // namespace
