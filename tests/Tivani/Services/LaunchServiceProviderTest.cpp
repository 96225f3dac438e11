/*
 * Checks the order of quitting: the launch agent is withdrawn first, and only then is the process
 * ended, once, even if the withdrawal fails. Fakes stand in for both start-up services, and the
 * end of the process is a callback that notes what the agent had been asked by then.
 */
#include "Tivani/Services/LaunchServiceProvider.h"

#include "tests/fakes/FakeLaunchService.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using orvo::app::LaunchServiceProvider;
using orvo::test::FakeGate;
using orvo::test::FakeLaunchService;

namespace {

struct QuittingThroughTheLaunchService : ::testing::Test {
    std::shared_ptr<FakeLaunchService> loginItem = std::make_shared<FakeLaunchService>(true);
    std::shared_ptr<FakeLaunchService> launchAgent = std::make_shared<FakeLaunchService>(true);
    QStringList terminations;
    // Each ending adds one entry holding the agent's calls so far, so the list shows both how
    // often the process ended and at which point.
    LaunchServiceProvider provider{loginItem, launchAgent,
                                   [this] { terminations.append(launchAgent->calls.join(u',')); }};
};

TEST_F(QuittingThroughTheLaunchService, TheAgentIsWithdrawnBeforeTheProcessEndsOnce) {
    launchAgent->gate = std::make_shared<FakeGate>();
    provider.terminate();
    // The closed gate holds the withdrawal open; running the loop here proves that the provider
    // waits for it.
    QCoreApplication::processEvents();
    EXPECT_TRUE(terminations.isEmpty());

    launchAgent->gate->open();
    QCoreApplication::processEvents();
    // The entry already contains "unregisterAsync ended", so the withdrawal was complete, not
    // merely begun.
    EXPECT_EQ(terminations, QStringList{QStringLiteral("unregisterAsync,unregisterAsync ended")});
    EXPECT_FALSE(launchAgent->isEnabled());
}

TEST_F(QuittingThroughTheLaunchService, QuittingWithoutARegisteredAgentStillEnds) {
    launchAgent->failsCalls = true;
    provider.terminate();
    QCoreApplication::processEvents();
    EXPECT_EQ(terminations.size(), 1);
}

TEST_F(QuittingThroughTheLaunchService, TheLoginItemIsLeftAlone) {
    provider.terminate();
    QCoreApplication::processEvents();
    EXPECT_TRUE(loginItem->calls.isEmpty());
    EXPECT_TRUE(loginItem->isEnabled());
}

TEST(LaunchServiceProvider, TheAgentIsRegisteredAsAUnitOfThePropertyListsName) {
    EXPECT_EQ(LaunchServiceProvider::launchAgentUnitName(),
              QStringLiteral("com.mavelin.orvo.agenda.launcher.service"));
}

} // namespace
