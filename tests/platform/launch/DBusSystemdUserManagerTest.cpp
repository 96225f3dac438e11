/*
 * Drives DBusSystemdUserManager over a real but private message bus, where a fake takes the place
 * of systemd. The manager and the fake have separate connections, so calls and replies do cross
 * the bus, and each outcome is awaited before the test goes on.
 */
#include "platform/launch/LaunchRegistrationError.h"
#include "platform/launch/SystemdUserManager.h"

#include "tests/fakes/FakeSystemdManager.h"
#include "tests/fakes/PrivateBus.h"
#include "tests/support/AsyncTestSupport.h"

#include <gtest/gtest.h>

using orvo::platform::DBusSystemdUserManager;
using orvo::platform::LaunchRegistrationError;
using orvo::test::FakeSystemdManager;
using orvo::test::holds;
using orvo::test::PrivateBus;
using orvo::test::waitForOutcome;

namespace {

struct SystemdManagerOnPrivateBus : ::testing::Test {
    void SetUp() override {
        // Skipping in SetUp() also keeps the test body from running, so no test tries to connect
        // to a bus that is not there.
        if (!bus.isRunning())
            GTEST_SKIP() << "no dbus-daemon";
    }
    PrivateBus bus;
};

TEST_F(SystemdManagerOnPrivateBus, CallsReachTheManagerInOrder) {
    FakeSystemdManager systemd(bus.connect(QStringLiteral("systemd")));
    ASSERT_TRUE(systemd.isRegistered());
    DBusSystemdUserManager manager(bus.connect(QStringLiteral("application")));

    ASSERT_FALSE(waitForOutcome(manager.reload()).error);
    ASSERT_FALSE(waitForOutcome(manager.startUnit(QStringLiteral("a.service"))).error);
    ASSERT_FALSE(waitForOutcome(manager.stopUnit(QStringLiteral("a.service"))).error);

    // The fake notes the arguments too: both unit calls must carry the job mode "replace".
    EXPECT_EQ(systemd.calls(),
              (QStringList{QStringLiteral("Reload"), QStringLiteral("StartUnit a.service replace"),
                           QStringLiteral("StopUnit a.service replace")}));
}

TEST_F(SystemdManagerOnPrivateBus, ARefusalOrNoManagerFails) {
    DBusSystemdUserManager manager(bus.connect(QStringLiteral("application")));
    // Nobody has registered as systemd yet, so this call fails for want of a receiver; the one
    // below reaches a receiver that refuses. Callers get the same error type for both.
    EXPECT_TRUE(holds<LaunchRegistrationError>(waitForOutcome(manager.reload()).error));

    FakeSystemdManager systemd(bus.connect(QStringLiteral("systemd")));
    systemd.refuseCalls();
    EXPECT_TRUE(holds<LaunchRegistrationError>(
        waitForOutcome(manager.stopUnit(QStringLiteral("a.service"))).error));
}

} // namespace
