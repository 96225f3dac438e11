// The launcher's program itself, copied beside the stand-in application into a temporary
// folder and run on a private bus, as its service manager runs it.
#include "tests/fakes/PrivateBus.h"
#include "tests/support/AsyncTestSupport.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <signal.h>

using orvo::test::PrivateBus;
using orvo::test::processEventsUntil;

namespace {

const QString applicationName = QStringLiteral("com.mavelin.orvo.agenda");
// Qt's default message format puts the log category and a colon before the text, so each expected
// line starts with this.
const QString prefix = QStringLiteral("com.mavelin.orvo.agenda.launcher: ");

// Runs the real launcher as a child process, with both programs in one folder and a bus that no
// other test shares. The observer connection asks the bus who owns the application's name.
struct LauncherProgramOnPrivateBus : ::testing::Test {
    void SetUp() override {
        if (!bus.isRunning())
            GTEST_SKIP() << "no dbus-daemon";
        ASSERT_TRUE(folder.isValid());
        install(QStringLiteral(ORVO_TEST_LAUNCHER_PATH), QStringLiteral("orvo-agenda-launcher"));
        install(QStringLiteral(ORVO_TEST_APPLICATION_PATH), QStringLiteral("orvo-calendar"));
    }

    void TearDown() override {
        // Signal 0 delivers nothing and only tells whether the process exists. The application is
        // not a child of this test, so it has to be ended by its process id.
        if (application > 0 && ::kill(static_cast<pid_t>(application), 0) == 0)
            ::kill(static_cast<pid_t>(application), SIGKILL);
        if (launcher.state() != QProcess::NotRunning) {
            launcher.kill();
            launcher.waitForFinished();
        }
    }

    void install(const QString& program, const QString& name) {
        const QString path = folder.filePath(name);
        ASSERT_TRUE(QFile::copy(program, path));
        // Owner may read, write and run, group may read and run, which is mode 0750. Nobody but
        // the owner can write to the copy.
        ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner |
                                                    QFile::ExeOwner | QFile::ReadGroup |
                                                    QFile::ExeGroup));
    }

    void startLauncher() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The launcher, and the application it starts in turn, find the private bus through this
        // variable instead of the user's session bus.
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                           QString::fromUtf8(bus.address()));
        // Standard error, as under the service manager, whatever it is attached to here.
        environment.insert(QStringLiteral("QT_FORCE_STDERR_LOGGING"), QStringLiteral("1"));
        launcher.setProcessEnvironment(environment);
        launcher.start(folder.filePath(QStringLiteral("orvo-agenda-launcher")), {});
        ASSERT_TRUE(launcher.waitForStarted());
    }

    bool waitForLauncherEnd() {
        return processEventsUntil([this] { return launcher.state() == QProcess::NotRunning; });
    }

    QStringList loggedLines() {
        // Reading drains the pipe, so the text is collected in errorOutput and each call returns
        // all lines since the start, not just the new ones.
        errorOutput += QString::fromUtf8(launcher.readAllStandardError());
        return errorOutput.split(u'\n', Qt::SkipEmptyParts);
    }

    qint64 applicationProcessId() {
        const QDBusReply<uint> reply = observer.interface()->servicePid(applicationName);
        // An error reply, such as for a name without an owner, becomes -1, which no process has.
        return reply.isValid() ? static_cast<qint64>(reply.value()) : -1;
    }

    PrivateBus bus;
    // Declared after bus, because members are initialised in order and the daemon must be up
    // before a peer connects.
    QDBusConnection observer = bus.connect(QStringLiteral("observer"));
    QTemporaryDir folder;
    QProcess launcher;
    QString errorOutput;
    // Stays -1 unless a test learns the id of a started application; TearDown then leaves
    // processes alone.
    qint64 application = -1;
};

TEST_F(LauncherProgramOnPrivateBus, StoppedWhileWaitingItLeavesTheApplicationRunning) {
    startLauncher();
    // Once the name has an owner, the application is past its start and the launcher is about to
    // watch it or already does.
    ASSERT_TRUE(processEventsUntil([&] { return applicationProcessId() > 0; }));
    application = applicationProcessId();

    // Sends SIGTERM, as a service manager does to stop a service.
    launcher.terminate();
    ASSERT_TRUE(waitForLauncherEnd());

    EXPECT_EQ(::kill(static_cast<pid_t>(application), 0), 0);
    // The same process must still own the name, not merely some process under that id.
    EXPECT_EQ(applicationProcessId(), application);
    const QString program =
        QFileInfo(folder.filePath(QStringLiteral("orvo-calendar"))).canonicalFilePath();
    EXPECT_EQ(loggedLines(),
              (QStringList{prefix + QStringLiteral("Relaunching Orvo Calendar from: ") + program,
                           prefix + QStringLiteral("Waiting for termination...")}));
}

TEST_F(LauncherProgramOnPrivateBus, ItEndsWithSuccessWhenTheWatchedApplicationEnds) {
    QDBusConnection running = bus.connect(QStringLiteral("running copy"));
    ASSERT_TRUE(running.registerService(applicationName));
    startLauncher();
    // Two lines mean the launcher has found the running copy and announced its wait. Releasing the
    // name earlier could let it find no copy and start one.
    ASSERT_TRUE(processEventsUntil([&] { return loggedLines().size() == 2; }));

    running.unregisterService(applicationName);
    ASSERT_TRUE(waitForLauncherEnd());

    EXPECT_EQ(launcher.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(launcher.exitCode(), 0);
    EXPECT_EQ(loggedLines(),
              (QStringList{prefix + QStringLiteral("Orvo Calendar is already running."),
                           prefix + QStringLiteral("Waiting for termination..."),
                           prefix + QStringLiteral("Orvo Calendar has terminated.")}));
}

} // namespace
