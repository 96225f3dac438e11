/*
 * Runs the Launcher class inside the test process against a private bus and checks its log lines,
 * its exit status and what it started. The fixture passes it a starter that launches real detached
 * processes and notes them, while a message handler collects the log. Most progress comes through
 * the event loop, so tests start the launcher, process events until a condition holds and then
 * compare. Processes noted by the starter are killed at the end of a test.
 */
#include "launcher/Launcher.h"

#include "launcher/ProcessStarter.h"
#include "tests/fakes/PrivateBus.h"
#include "tests/support/AsyncTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <signal.h>

using orvo::launcher::DetachedProcessStarter;
using orvo::launcher::Launcher;
using orvo::launcher::ProcessStarter;
using orvo::test::PrivateBus;
using orvo::test::processEventsUntil;
using orvo::test::ScopedEnvironment;

namespace {

const QString applicationName = QStringLiteral("com.mavelin.orvo.agenda");
const QString alreadyRunning = QStringLiteral("Orvo Calendar is already running.");
const QString waiting = QStringLiteral("Waiting for termination...");
const QString terminated = QStringLiteral("Orvo Calendar has terminated.");
const QString notFound = QStringLiteral("Invalid URL: Orvo Calendar could not be found.");

// Mode 0755: only the owner may write. The permission cases below add or remove bits from this.
constexpr QFile::Permissions runnable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                        QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                        QFile::ExeOther;

// The launcher's messages, as its log category shows them.
class LauncherLog {
public:
    LauncherLog() {
        // The lines are static because a Qt message handler is a plain function without an object.
        // They are cleared here so that one test does not see another's messages, and only one log
        // may exist at a time.
        lines_.clear();
        previous_ = qInstallMessageHandler(&LauncherLog::record);
    }
    ~LauncherLog() { qInstallMessageHandler(previous_); }
    LauncherLog(const LauncherLog&) = delete;
    LauncherLog& operator=(const LauncherLog&) = delete;

    const QStringList& lines() const { return lines_; }

private:
    static void record(QtMsgType, const QMessageLogContext& context, const QString& message) {
        // Messages of other categories are dropped, so Qt's own warnings cannot upset the exact
        // comparisons.
        if (qstrcmp(context.category, "com.mavelin.orvo.agenda.launcher") == 0)
            lines_.append(message);
    }

    static inline QStringList lines_;
    QtMessageHandler previous_ = nullptr;
};

// Starts programs for real, detached, and remembers what it started.
struct RecordingStarter final : ProcessStarter {
    std::optional<qint64> startDetached(const QString& program,
                                        const QStringList& arguments) override {
        // The hook runs after the launcher has decided to start a program and before that program
        // exists, which lets a test change the bus in between.
        if (beforeStart)
            beforeStart();
        // Noted before the attempt, so an empty list proves that no start was even tried.
        programs.append(program);
        const std::optional<qint64> processId = real.startDetached(program, arguments);
        if (processId)
            processIds.append(*processId);
        return processId;
    }

    DetachedProcessStarter real;
    std::function<void()> beforeStart;
    QStringList programs;
    QList<qint64> processIds;
};

// Joins the bus, a temporary program folder, the log and the starter. Launcher and exit status are
// replaced or reset by tests that go through several cases.
struct LauncherOnPrivateBus : ::testing::Test {
    void SetUp() override {
        if (!bus.isRunning())
            GTEST_SKIP() << "no dbus-daemon";
        ASSERT_TRUE(folder.isValid());
    }

    void TearDown() override {
        // Whatever the test left running of what it started goes now.
        for (const qint64 processId : starter->processIds) {
            // Signal 0 only probes for existence; programs that have already ended are passed
            // over.
            if (::kill(static_cast<pid_t>(processId), 0) == 0)
                ::kill(static_cast<pid_t>(processId), SIGKILL);
        }
    }

    QString applicationPath() const { return folder.filePath(QStringLiteral("orvo-calendar")); }

    void installApplication(QFile::Permissions permissions = runnable) {
        // QFile::copy refuses to overwrite, so an earlier copy must be removed before the next
        // install.
        ASSERT_TRUE(QFile::copy(QStringLiteral(ORVO_TEST_APPLICATION_PATH), applicationPath()));
        ASSERT_TRUE(QFile::setPermissions(applicationPath(), permissions));
    }

    void startLauncher() {
        // A repeated call replaces the previous launcher. connectToBus returns the existing
        // connection for a name already in use, so the cases of one test share a single peer.
        launcher = std::make_unique<Launcher>(folder.path(),
                                              bus.connect(QStringLiteral("launcher")), starter);
        // Connected before start(), since finished may be emitted while start() is still running.
        QObject::connect(launcher.get(), &Launcher::finished,
                         [this](int status) { exitStatus = status; });
        launcher->start();
    }

    bool isApplicationRunning() {
        return observer.interface()->isServiceRegistered(applicationName);
    }

    qint64 applicationProcessId() {
        const QDBusReply<uint> reply = observer.interface()->servicePid(applicationName);
        // An error reply gives -1, which matches no started process.
        return reply.isValid() ? static_cast<qint64>(reply.value()) : -1;
    }

    QStringList applicationArguments() {
        const QDBusReply<QStringList> reply = observer.call(QDBusMessage::createMethodCall(
            applicationName, QStringLiteral("/"), QString(), QStringLiteral("Arguments")));
        return reply.value();
    }

    void quitApplication() {
        // Sent without waiting for the answer, as the application may be gone before one is read.
        observer.asyncCall(QDBusMessage::createMethodCall(applicationName, QStringLiteral("/"),
                                                          QString(), QStringLiteral("Quit")));
    }

    bool waitForExit() {
        // The status is set by the finished signal, so it tells "not ended" apart from "ended with
        // 0".
        return processEventsUntil([this] { return exitStatus.has_value(); });
    }

    PrivateBus bus;
    // Started applications inherit this address and so register on the private bus. It must follow
    // bus, whose address it uses.
    ScopedEnvironment sessionBus{{"DBUS_SESSION_BUS_ADDRESS", bus.address().constData()}};
    QDBusConnection observer = bus.connect(QStringLiteral("observer"));
    QTemporaryDir folder;
    LauncherLog log;
    // Shared with the launcher, so its records can still be read after the launcher is destroyed.
    std::shared_ptr<RecordingStarter> starter = std::make_shared<RecordingStarter>();
    std::unique_ptr<Launcher> launcher;
    std::optional<int> exitStatus;
};

TEST_F(LauncherOnPrivateBus, ARunningCopyIsWatchedUntilItReleasesTheName) {
    installApplication();
    QDBusConnection running = bus.connect(QStringLiteral("running copy"));
    ASSERT_TRUE(running.registerService(applicationName));

    startLauncher();
    // Compared without processing events first: both lines have to be logged by the time start()
    // returns.
    EXPECT_EQ(log.lines(), (QStringList{alreadyRunning, waiting}));

    running.unregisterService(applicationName);
    ASSERT_TRUE(waitForExit());
    EXPECT_EQ(*exitStatus, 0);
    EXPECT_EQ(log.lines(), (QStringList{alreadyRunning, waiting, terminated}));
    // A copy was already running, so none may be started.
    EXPECT_TRUE(starter->programs.isEmpty());
}

// However soon the started application ends, the launcher ends with success: the service's
// own start limit is what stops a crash loop.
TEST_F(LauncherOnPrivateBus, TheStartedApplicationEndingEndsTheLauncherWithSuccess) {
    struct Case {
        const char* what;
        const char* behaviour;
    } cases[] = {
        {"owns the name, then quits about a second after its start", ""},
        {"crashes at once", "crash"},
    };
    installApplication();
    // The launcher logs and starts the canonical path, with symbolic links resolved, as a
    // temporary folder may be reached through one.
    const QString program = QFileInfo(applicationPath()).canonicalFilePath();
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        const ScopedEnvironment behaviour{{"ORVO_TEST_APPLICATION", row.behaviour}};
        // Without the reset the previous case's status would end the waits below at once.
        exitStatus.reset();
        // The log grows across the cases, so each compares only from here on. If the first case
        // logged three lines, the second starts at index 3.
        const qsizetype firstLine = log.lines().size();

        startLauncher();
        // Either outcome ends the wait: a program that crashes never takes the name, so only the
        // exit status can report it.
        ASSERT_TRUE(processEventsUntil([&] { return exitStatus || isApplicationRunning(); }));
        if (isApplicationRunning()) {
            // Shows that the name belongs to the started process itself and not to some other
            // copy.
            EXPECT_EQ(applicationProcessId(), starter->processIds.last());
            EXPECT_EQ(applicationArguments(), (QStringList{program, QStringLiteral("--login")}));
            quitApplication();
        }
        ASSERT_TRUE(waitForExit());

        EXPECT_EQ(*exitStatus, 0);
        EXPECT_EQ(log.lines().mid(firstLine),
                  (QStringList{QStringLiteral("Relaunching Orvo Calendar from: ") + program,
                               waiting, terminated}));
        EXPECT_EQ(starter->programs.last(), program);
    }
}

TEST_F(LauncherOnPrivateBus, ACopyThatHandsOverLeavesTheRunningOneWatched) {
    installApplication();
    // Another copy, started at login beside the launcher's, takes the name first.
    QDBusConnection first = bus.connect(QStringLiteral("first copy"));
    // The launcher saw the name free, yet it is taken before its own program runs. That program
    // then fails to register and ends with 0.
    starter->beforeStart = [&] { ASSERT_TRUE(first.registerService(applicationName)); };

    startLauncher();
    // Accepting an exit as well makes a launcher that gives up fail at the next check instead of
    // running into the time limit.
    ASSERT_TRUE(processEventsUntil(
        [&] { return exitStatus || launcher->stage() == Launcher::Stage::waitingForName; }));
    EXPECT_FALSE(exitStatus);

    first.unregisterService(applicationName);
    ASSERT_TRUE(waitForExit());
    EXPECT_EQ(*exitStatus, 0);
    // The end is reported only after the first copy lets go of the name, although the started
    // program ended long before.
    EXPECT_EQ(log.lines().last(), terminated);
}

TEST_F(LauncherOnPrivateBus, StoppingTheLauncherLeavesTheApplicationRunning) {
    installApplication();
    startLauncher();
    ASSERT_TRUE(processEventsUntil([&] { return isApplicationRunning(); }));
    const qint64 application = starter->processIds.last();

    // Destroying the object stands in for stopping the launcher; the events processed next give
    // any late effect a chance to show.
    launcher.reset();
    QCoreApplication::processEvents();

    EXPECT_EQ(::kill(static_cast<pid_t>(application), 0), 0);
    EXPECT_EQ(applicationProcessId(), application);
    // A stopped launcher has not finished, so no status may have been emitted.
    EXPECT_FALSE(exitStatus);
}

TEST_F(LauncherOnPrivateBus, OnlyASoundProgramBesideTheLauncherIsStarted) {
    struct Case {
        const char* what;
        // No value means that nothing is installed. The others give modes 0640, 0757 and 0775.
        std::optional<QFile::Permissions> program;
    } cases[] = {
        {"no program beside the launcher", std::nullopt},
        {"not executable", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup},
        {"writable by others", runnable | QFile::WriteOther},
        {"writable by the group", runnable | QFile::WriteGroup},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        // Clears the previous case's program; in the first case there is none and the failed
        // removal does not matter.
        QFile::remove(applicationPath());
        if (row.program)
            installApplication(*row.program);
        exitStatus.reset();
        const qsizetype firstLine = log.lines().size();

        startLauncher();
        ASSERT_TRUE(waitForExit());

        EXPECT_EQ(*exitStatus, 1);
        // A program that exists but is refused is reported just like a missing one.
        EXPECT_EQ(log.lines().mid(firstLine), QStringList{notFound});
        EXPECT_TRUE(starter->programs.isEmpty());
    }
}

TEST_F(LauncherOnPrivateBus, AFolderInPlaceOfTheProgramIsNotStarted) {
    // A folder usually carries execute permission, so checking that bit alone would not tell it
    // from a program.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("orvo-calendar")));
    startLauncher();
    ASSERT_TRUE(waitForExit());
    EXPECT_EQ(*exitStatus, 1);
    EXPECT_EQ(log.lines(), QStringList{notFound});
}

TEST(Launcher, WithoutASessionBusNothingIsStarted) {
    LauncherLog log;
    QTemporaryDir folder;
    auto starter = std::make_shared<RecordingStarter>();
    // No connection was ever made under this name, so the object is a disconnected one. That needs
    // no daemon, which is why this test does without the fixture.
    Launcher launcher(folder.path(), QDBusConnection(QStringLiteral("no bus")), starter);
    std::optional<int> exitStatus;
    QObject::connect(&launcher, &Launcher::finished, [&](int status) { exitStatus = status; });

    launcher.start();

    // No events are processed, so start() itself has to emit the failure.
    EXPECT_EQ(exitStatus, 1);
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral(
                               "No session bus: Orvo Calendar cannot be found or watched.")});
    EXPECT_TRUE(starter->programs.isEmpty());
}

} // namespace
