/*
 * Checks how the application learns that the screen is locked. A fake screen saver on a private
 * D-Bus gives the state when asked and announces changes by signal; the monitor asks once at the
 * start and then follows the signals, and the screen provider turns it into a stream without
 * repeats. The tests cover the fallback to the screen saver, signals from a sender that does not
 * own the name, and the case of no bus at all.
 */
#include "Tivani/Services/ScreenLockMonitor.h"
#include "Tivani/Services/ScreenProvider.h"

#include "tests/fakes/PrivateBus.h"
#include "tests/support/AsyncTestSupport.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

using orvo::app::ScreenLockMonitor;
using orvo::app::ScreenProvider;
using namespace std::chrono_literals;

namespace {

// A screen saver on the private bus: answers GetActive and sends ActiveChanged.
class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    // Written by the test's thread and read by the saver's thread, hence atomic.
    std::atomic<bool> active = false;

public Q_SLOTS:
    // Reachable over the bus because it is a slot and the object is registered with its slots
    // exported; the class info supplies the interface name.
    bool GetActive() const { return active.load(); }
};

// Builds the signal by hand instead of emitting it from the saver, so that any connection can send
// the very same message. The service's name doubles as the interface's name.
QDBusMessage activeChanged(bool active) {
    QDBusMessage signal = QDBusMessage::createSignal(ScreenLockMonitor::freedesktopPath,
                                                     ScreenLockMonitor::freedesktopService,
                                                     QStringLiteral("ActiveChanged"));
    signal << active;
    return signal;
}

class ScreenLockMonitorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping returns from SetUp before the thread is started. TearDown still runs, and
        // quitting or waiting for a thread that never started returns at once.
        if (!bus.isRunning())
            GTEST_SKIP() << "no dbus-daemon";
        // The application asks the screen saver and waits for the answer: the saver answers
        // from a thread of its own, as another program would.
        saver.moveToThread(&saverThread);
        saverThread.start();
        saverConnection = bus.connect(QStringLiteral("saver"));
        saverConnection.registerObject(ScreenLockMonitor::freedesktopPath, &saver,
                                       QDBusConnection::ExportAllSlots);
        // The name is claimed after the object is registered, so whoever finds the name also finds
        // something that answers.
        ASSERT_TRUE(saverConnection.registerService(ScreenLockMonitor::freedesktopService));
    }

    void TearDown() override {
        // The thread must have ended before the members are destroyed, as Qt aborts the program
        // when a running QThread is destroyed.
        saverThread.quit();
        saverThread.wait();
    }

    orvo::test::PrivateBus bus;
    FakeScreenSaver saver;
    // QDBusConnection has no default constructor, so this is a placeholder until SetUp assigns the
    // real connection.
    QDBusConnection saverConnection{QString()};
    QThread saverThread;
};

TEST_F(ScreenLockMonitorTest, FollowsTheScreenSaverWhenThereIsNoSessionManager) {
    // Set before the monitor exists, because it asks for the state while it is being built.
    saver.active = true;
    // The private bus stands in for the system bus too: it has no logind.
    ScreenLockMonitor monitor(bus.connect(QStringLiteral("system")),
                              bus.connect(QStringLiteral("app")));
    EXPECT_EQ(monitor.source(), ScreenLockMonitor::Source::freedesktopScreenSaver);
    EXPECT_TRUE(monitor.isLocked());

    QList<bool> changes;
    QObject::connect(&monitor, &ScreenLockMonitor::lockedChanged,
                     [&changes](bool locked) { changes << locked; });
    // The saver's own flag is still true here, so the unlocked state below can only come from the
    // signal's argument.
    saverConnection.send(activeChanged(false));
    ASSERT_TRUE(orvo::test::processEventsUntil([&] { return changes.size() == 1; }, 5s));
    EXPECT_FALSE(monitor.isLocked());
}

// Anyone on the bus can send a signal that looks like the screen saver's: only the owner of
// the name is believed.
TEST_F(ScreenLockMonitorTest, IgnoresLockNoticesFromOtherPrograms) {
    ScreenLockMonitor monitor(bus.connect(QStringLiteral("system")),
                              bus.connect(QStringLiteral("app")));
    QList<bool> changes;
    QObject::connect(&monitor, &ScreenLockMonitor::lockedChanged,
                     [&changes](bool locked) { changes << locked; });

    // Same path, interface and signal name as the real one; only the sending connection differs.
    QDBusConnection impostor = bus.connect(QStringLiteral("impostor"));
    impostor.send(activeChanged(true));
    // Something that must not happen cannot be waited for, so the loop simply runs for 300 ms. The
    // result is ignored, as running out of time is the good case.
    orvo::test::processEventsUntil([&] { return changes.size() > 0; }, 300ms);
    EXPECT_EQ(changes.size(), 0);
    EXPECT_FALSE(monitor.isLocked());

    // The same message from the name's owner gets through, which shows that the silence before was
    // due to the sender and not to a monitor that hears nothing.
    saverConnection.send(activeChanged(true));
    ASSERT_TRUE(orvo::test::processEventsUntil([&] { return changes.size() == 1; }, 5s));
    EXPECT_TRUE(monitor.isLocked());
}

TEST_F(ScreenLockMonitorTest, TheProviderRepeatsNoStateAndStartsWithTheCurrentOne) {
    auto monitor = std::make_unique<ScreenLockMonitor>(bus.connect(QStringLiteral("system")),
                                                       bus.connect(QStringLiteral("app")));
    ScreenProvider provider(std::move(monitor));
    QList<bool> seen;
    auto subscription =
        provider.isLockedObservable().subscribe([&seen](bool locked) { seen << locked; });
    // With the state at subscription, the stream is offered false, true, true, false. The second
    // true is dropped, leaving three values; if it were passed on, the comparison would fail.
    saverConnection.send(activeChanged(true));
    saverConnection.send(activeChanged(true));
    saverConnection.send(activeChanged(false));
    ASSERT_TRUE(orvo::test::processEventsUntil([&] { return seen.size() == 3; }, 5s));
    EXPECT_EQ(seen, (QList<bool>{false, true, false}));
    QList<bool> notches;
    auto notch =
        provider.hasNotchObservable().subscribe([&notches](bool value) { notches << value; });
    // The single value is there without running the event loop, so it is delivered on subscribing.
    EXPECT_EQ(notches, QList<bool>{false});
}

TEST(ScreenLockMonitorWithoutBus, CountsAsUnlocked) {
    // No connection was ever opened under this name, so both are disconnected and the monitor has
    // no source to ask.
    ScreenLockMonitor monitor(QDBusConnection(QStringLiteral("none")),
                              QDBusConnection(QStringLiteral("none")));
    EXPECT_EQ(monitor.source(), ScreenLockMonitor::Source::none);
    EXPECT_FALSE(monitor.isLocked());
}

} // namespace

#include "ScreenLockMonitorTest.moc"
