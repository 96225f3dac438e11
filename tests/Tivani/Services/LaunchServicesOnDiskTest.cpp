// The login item and the launch agent over their start-up files, in a configuration folder
// of the test's own, with the user's service manager replaced by a recording one.
#include "Tivani/Services/AutostartLoginItem.h"
#include "Tivani/Services/LaunchServiceProvider.h"
#include "Tivani/Services/SystemdLaunchAgent.h"

#include "platform/launch/LaunchRegistrationError.h"
#include "platform/launch/StartupFiles.h"
#include "tests/fakes/FakeLaunchService.h"
#include "tests/support/AsyncTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using orvo::app::AutostartLoginItem;
using orvo::app::LaunchServiceProvider;
using orvo::app::SystemdLaunchAgent;
using orvo::platform::AutostartEntry;
using orvo::platform::LaunchRegistrationError;
using orvo::platform::SystemdUserUnit;
using orvo::test::FakeLaunchService;
using orvo::test::holds;
using orvo::test::processEventsUntil;
using orvo::test::ScopedEnvironment;
using orvo::test::waitForOutcome;

namespace {

// Notes each request in order and can be told to refuse. The three overrides hand back the task
// made by record, so they fail in the same way.
struct RecordingManager final : orvo::platform::SystemdUserManager {
    QCoro::Task<void> reload() override { return record(QStringLiteral("reload")); }
    QCoro::Task<void> startUnit(QString name) override {
        return record(QStringLiteral("start ") + name);
    }
    QCoro::Task<void> stopUnit(QString name) override {
        return record(QStringLiteral("stop ") + name);
    }

    // The text is taken by value because a coroutine keeps its own copy of such a parameter, while
    // a reference to a caller's temporary could outlive it. QCoro runs the body at the call, so
    // the request is listed before anything awaits the task.
    QCoro::Task<void> record(QString call) {
        calls.append(call);
        // Comes after the append, so a refused request is still on the list.
        if (refuses)
            throw LaunchRegistrationError(LaunchRegistrationError::Kind::serviceManager,
                                          QStringLiteral("refused"));
        co_return;
    }

    QStringList calls;
    bool refuses = false;
};

struct LaunchServicesInTemporaryConfig : ::testing::Test {
    // A fatal failure here keeps the test body from running without a usable folder.
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    // Builds an agent for a given launcher path; all agents of a test write below configHome and
    // share the one manager, whose list therefore covers them together.
    SystemdLaunchAgent agent(const QString& launcherPath) {
        return SystemdLaunchAgent(
            SystemdUserUnit(configHome, {QStringLiteral("orvo.launcher.service"),
                                         QStringLiteral("launcher"), launcherPath}),
            manager);
    }

    QTemporaryDir folder;
    // Only a path at this point: the subfolder is not created here, so registering has to make the
    // folders it needs. It is derived from folder and must be declared after it.
    QString configHome = folder.filePath(QStringLiteral("config"));
    // The test program itself stands in for the launcher: a file that exists and runs.
    QString program = QCoreApplication::applicationFilePath();
    std::shared_ptr<RecordingManager> manager = std::make_shared<RecordingManager>();
};

TEST_F(LaunchServicesInTemporaryConfig, TheAgentIsStartedAtOnceAndStoppedWhenWithdrawn) {
    SystemdLaunchAgent launcher = agent(program);
    launcher.registerService();
    EXPECT_TRUE(launcher.isEnabled());
    // The reload comes first because systemd has to read the new unit file before it can start the
    // unit.
    EXPECT_EQ(manager->calls, (QStringList{QStringLiteral("reload"),
                                           QStringLiteral("start orvo.launcher.service")}));

    // Emptied so that the next comparison sees the withdrawal's requests alone.
    manager->calls.clear();
    ASSERT_FALSE(waitForOutcome(launcher.unregisterAsync()).error);
    EXPECT_FALSE(launcher.isEnabled());
    // The reverse of registering: the unit is stopped while the manager still knows it, and the
    // reload then makes it forget the removed file.
    EXPECT_EQ(manager->calls, (QStringList{QStringLiteral("stop orvo.launcher.service"),
                                           QStringLiteral("reload")}));
}

// The service manager ends the launcher, not the application, and must not start it again:
// by the time the application's loop is asked to end, the unit is stopped and gone.
TEST_F(LaunchServicesInTemporaryConfig, QuittingStopsAndRemovesTheAgentBeforeTheLoopEnds) {
    auto launcher = std::make_shared<SystemdLaunchAgent>(agent(program));
    launcher->registerService();
    manager->calls.clear();
    // Stays empty until the ending callback runs, so it serves both as the snapshot and as the
    // sign that the callback was reached.
    std::optional<QStringList> callsWhenEnding;
    // Starts at the value that fails the test, so only the callback's own look at the disk can
    // turn it to false.
    bool unitWhenEnding = true;
    // The callback takes its picture at the moment of ending. Looking only after terminate would
    // show that the unit is gone, but not that it went before the end.
    LaunchServiceProvider provider(std::make_shared<FakeLaunchService>(true), launcher, [&] {
        callsWhenEnding = manager->calls;
        unitWhenEnding =
            QFile::exists(configHome + QStringLiteral("/systemd/user/orvo.launcher.service"));
    });

    provider.terminate();
    // terminate returns before the withdrawal has to be finished, so the loop is run until the
    // callback has fired.
    ASSERT_TRUE(processEventsUntil([&] { return callsWhenEnding.has_value(); }));

    EXPECT_EQ(*callsWhenEnding, (QStringList{QStringLiteral("stop orvo.launcher.service"),
                                             QStringLiteral("reload")}));
    EXPECT_FALSE(unitWhenEnding);
    EXPECT_FALSE(launcher->isEnabled());
}

TEST_F(LaunchServicesInTemporaryConfig, WithoutAServiceManagerTheAgentHoldsForLaterSessions) {
    // Set before registering, so the manager turns down the very first request. The agent still
    // counts as enabled, because the refusal is not passed on to the caller of registerService.
    manager->refuses = true;
    SystemdLaunchAgent launcher = agent(program);
    EXPECT_NO_THROW(launcher.registerService());
    EXPECT_TRUE(launcher.isEnabled());

    // The quit path hears of the failure; the files are gone all the same.
    EXPECT_TRUE(holds<LaunchRegistrationError>(waitForOutcome(launcher.unregisterAsync()).error));
    EXPECT_FALSE(launcher.isEnabled());
}

TEST_F(LaunchServicesInTemporaryConfig, AMissingLauncherIsNotRegistered) {
    // The path lies in the test's own folder, where nothing has created such a file.
    SystemdLaunchAgent launcher = agent(folder.filePath(QStringLiteral("orvo-agenda-launcher")));
    EXPECT_THROW(launcher.registerService(), LaunchRegistrationError);
    EXPECT_FALSE(launcher.isEnabled());
    // The launcher is checked before the manager is asked for anything, so a failed registration
    // leaves no request behind.
    EXPECT_TRUE(manager->calls.isEmpty());
}

TEST_F(LaunchServicesInTemporaryConfig, TheLoginItemIsTheAutostartEntryUnderXdgConfigHome) {
    // Has to be in place before xdgConfigHome() is called below, or the entry would land in the
    // real user's configuration. The variable is changed for this test's scope only.
    const ScopedEnvironment environment{{"XDG_CONFIG_HOME", configHome.toUtf8().constData()}};
    AutostartLoginItem loginItem(
        AutostartEntry(orvo::platform::xdgConfigHome(),
                       {QStringLiteral("com.mavelin.orvo.agenda"), QStringLiteral("Orvo Calendar"),
                        QStringLiteral("com.mavelin.orvo.agenda"), program}));
    // Writes the entry named after the application's identifier: com.mavelin.orvo.agenda becomes
    // autostart/com.mavelin.orvo.agenda.desktop.
    loginItem.registerService();
    EXPECT_TRUE(
        QFile::exists(configHome + QStringLiteral("/autostart/com.mavelin.orvo.agenda.desktop")));
    EXPECT_TRUE(loginItem.isEnabled());

    loginItem.unregisterService();
    EXPECT_FALSE(loginItem.isEnabled());
    // The entry is already gone here, so this shows that withdrawing a second time, through the
    // asynchronous call, is no error.
    EXPECT_FALSE(waitForOutcome(loginItem.unregisterAsync()).error);
}

} // namespace
