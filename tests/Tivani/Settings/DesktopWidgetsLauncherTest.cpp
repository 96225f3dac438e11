/*
 * Drives the launcher against private message buses and checks which of two ways it takes to bring
 * up the widget gallery: a call to the program that owns the widget service name, or a direct
 * start of the program beside this one. The direct start is replaced by a recorder, so a test sees
 * the request without a process being launched. The bus side is played in turn by a fake object,
 * by nobody, by a connection that was never opened, and by the built program. Results arrive
 * through the event loop, so each test pumps events until one of the two ways shows an effect and
 * only then compares both.
 */
#include "Tivani/Settings/DesktopWidgetsLauncher.h"

#include "RoridoDizi/Snapshot/WidgetReloadBus.h"
#include "tests/fakes/PrivateBus.h"
#include "tests/support/AsyncTestSupport.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVirtualObject>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <signal.h>

#include <memory>
#include <string>

using orvo::app::DesktopWidgetsLauncher;
using orvo::core::WidgetReloadBus;
using orvo::test::PrivateBus;
using orvo::test::processEventsUntil;

namespace {

using namespace std::chrono_literals;

const QString sibling = QStringLiteral("/opt/orvo/bin/orvo-agenda-widget");

// The programs started directly; shared with the launcher, whose answer may come after the
// test is over.
struct StartedPrograms {
    std::shared_ptr<QStringList> programs = std::make_shared<QStringList>();

    DesktopWidgetsLauncher::Start start() const {
        // The lambda captures the list's shared pointer and not this struct, so a late call still
        // appends to a living list.
        return [programs = programs](const QString& program) {
            *programs << program;
            return true;
        };
    }
    bool any() const { return !programs->isEmpty(); }
    std::string text() const { return programs->join(u' ').toStdString(); }
};

// A running widget program's end of the bus: counts the requests to show its gallery.
class RunningWidgetProgram final : public QDBusVirtualObject {
public:
    int activations = 0;
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.interface() == QLatin1String("org.freedesktop.Application") &&
            message.member() == QLatin1String("Activate")) {
            ++activations;
            // A method call left without a reply keeps its caller waiting until the D-Bus timeout,
            // so the activation is answered at once.
            connection.send(message.createReply());
        }
        // True claims the message as handled, which keeps Qt from sending an error reply of its
        // own for messages that are not counted.
        return true;
    }
};

TEST(DesktopWidgetsLauncher, TheGalleryIsReachedWhereverTheWidgetProgramIs) {
    struct Case {
        const char* name;
        bool busConnected;
        bool widgetProgramRunning;
        int activations;
        bool siblingStarted;
    };
    const Case cases[] = {
        {"a running copy is asked to show it", true, true, 1, false},
        {"no copy and no service file: the program beside this one starts", true, false, 0, true},
        {"no session bus: the program beside this one starts", false, false, 0, true},
    };
    for (const Case& c : cases) {
        // A new bus for each case, so a service name registered in one case has no owner in the
        // next.
        PrivateBus bus;
        ASSERT_TRUE(bus.isRunning());
        RunningWidgetProgram program;
        if (c.widgetProgramRunning) {
            QDBusConnection widget = bus.connect(QStringLiteral("widget"));
            ASSERT_TRUE(widget.registerService(WidgetReloadBus::service));
            ASSERT_TRUE(widget.registerVirtualObject(WidgetReloadBus::path, &program));
        }
        const StartedPrograms started;
        // A QDBusConnection made from a name that was never opened is simply not connected, which
        // plays the desktop without a session bus.
        DesktopWidgetsLauncher::activate(c.busConnected ? bus.connect(QStringLiteral("application"))
                                                        : QDBusConnection(QStringLiteral("no bus")),
                                         sibling, started.start());
        // The wait ends with whichever way acts first. Both are compared afterwards, so the wrong
        // way shows up as a wrong count or an unexpected program: the first case needs one
        // activation and an empty list.
        processEventsUntil([&] { return program.activations > 0 || started.any(); });
        EXPECT_EQ(program.activations, c.activations) << c.name;
        EXPECT_EQ(started.text(), c.siblingStarted ? sibling.toStdString() : std::string())
            << c.name;
    }
}

// The widget program the bus started, ended with the test however it ends.
class ProgramOwningName {
public:
    ProgramOwningName(QDBusConnection bus, QString name)
        : bus_(std::move(bus)), name_(std::move(name)) {}
    ~ProgramOwningName() {
        // The owner is looked up at destruction, so a program that came up only after a failed
        // expectation is still ended.
        if (const uint pid = this->pid())
            ::kill(static_cast<pid_t>(pid), SIGTERM);
        // The name leaving the bus is taken as the sign that the program ended. If it is still
        // owned after ten seconds, the process id is asked for again and that process is killed
        // outright.
        if (!processEventsUntil([this] { return pid() == 0; }, 10s))
            if (const uint pid = this->pid())
                ::kill(static_cast<pid_t>(pid), SIGKILL);
    }
    ProgramOwningName(const ProgramOwningName&) = delete;
    ProgramOwningName& operator=(const ProgramOwningName&) = delete;

    // Returns 0 when the bus answers with an error, as it does for a name nobody owns. Callers
    // must test for 0 before signalling, because kill with process id 0 signals the test's own
    // process group.
    uint pid() const {
        const QDBusReply<uint> reply = bus_.interface()->servicePid(name_);
        return reply.isValid() ? reply.value() : 0;
    }

private:
    QDBusConnection bus_;
    QString name_;
};

// The build tree's service file, on a bus that reads it as scripts/run's does: the bus starts
// the built widget program, and nothing is started beside it.
TEST(DesktopWidgetsLauncher, TheBusStartsTheBuiltWidgetProgramByItsName) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // The started program inherits this environment. Its home and XDG folders point into the
    // temporary directory, so it works on neither the settings nor the data of the user running
    // the tests.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    for (const char* variable :
         {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const QString folder = home.filePath(QString::fromLatin1(variable));
        ASSERT_TRUE(QDir().mkpath(folder));
        // The runtime folder has to be accessible to its owner alone, as the XDG rules demand; the
        // other folders get the same mode.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment.insert(QString::fromLatin1(variable), folder);
    }
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    PrivateBus bus({QStringLiteral(ORVO_BUILD_DBUS_SERVICES), environment});
    ASSERT_TRUE(bus.isRunning());
    QDBusConnection probe = bus.connect(QStringLiteral("probe"));
    // Declared after the bus and the connection, so it is destroyed before them: its destructor
    // still has to ask the bus for the process id.
    const ProgramOwningName widgets(probe, WidgetReloadBus::service);

    const StartedPrograms started;
    DesktopWidgetsLauncher::activate(bus.connect(QStringLiteral("application")), sibling,
                                     started.start());
    // A real process has to start here, hence the long limit. A direct start ends the wait as
    // well, so taking the wrong way fails without using up the thirty seconds.
    EXPECT_TRUE(processEventsUntil([&] { return widgets.pid() != 0 || started.any(); }, 30s));
    EXPECT_NE(widgets.pid(), 0u);
    EXPECT_FALSE(started.any()) << started.text();
}

} // namespace
