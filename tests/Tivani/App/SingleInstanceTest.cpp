/*
 * Checks how several copies of the application agree on which one runs. On a private D-Bus daemon
 * the first SingleInstance claims the name on the test's main thread, while a later one claims
 * from a second thread. The test runs the main event loop until the first copy emits
 * openRequested, activateRequested or actionRequested, then joins the thread and reads the role
 * the later copy got. One test skips the second copy and calls the interface directly. The last
 * group passes a connection that was never opened, so that a lock file decides instead of the bus
 * name.
 */
#include "Tivani/App/SingleInstance.h"

#include "Tivani/App/LaunchArguments.h"

#include "tests/fakes/PrivateBus.h"
#include "tests/support/AsyncTestSupport.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

using orvo::app::LaunchArguments;
using orvo::app::SingleInstance;
using namespace std::chrono_literals;

namespace {

// GoogleTest builds a new fixture object for each test, so every test has its own bus member and a
// name claimed in one test is not still held in the next.
class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so a machine without the daemon
        // reports these tests as skipped instead of failed.
        if (!bus.isRunning())
            GTEST_SKIP() << "no dbus-daemon";
    }

    orvo::test::PrivateBus bus;
};

TEST_F(SingleInstanceTest, TheFirstCopyOwnsTheNameAndALaterOneHandsItsLinksOver) {
    SingleInstance first(bus.connect(QStringLiteral("first")));
    // An assertion rather than an expectation: unless this copy holds the name, the later one has
    // nobody to hand its links to and the rest of the test means nothing.
    ASSERT_EQ(first.claim({}), SingleInstance::Role::primary);
    // Keeps one entry per emission, so that one signal carrying several links can be told apart
    // from several signals.
    QList<QList<QUrl>> opened;
    QObject::connect(&first, &SingleInstance::openRequested,
                     [&opened](const QList<QUrl>& links) { opened << links; });

    // The second copy's call blocks until answered: the first answers from its own thread's
    // loop, so it runs on a thread of its own here.
    SingleInstance::Role second = SingleInstance::Role::alone;
    std::thread copy([&] {
        SingleInstance instance(bus.connect(QStringLiteral("second")));
        second = instance.claim({QStringLiteral("orvocalendar://dia/2025-11-20")});
    });
    // The wait has to come before the join. It runs the loop in which the first copy answers;
    // joining first would block this thread while the second copy still waits for that answer.
    ASSERT_TRUE(orvo::test::processEventsUntil([&] { return opened.count() == 1; }, 5s));
    copy.join();

    // The role is a plain variable written by the other thread, so it is read after the join,
    // which orders the write before this read.
    EXPECT_EQ(second, SingleInstance::Role::forwarded);
    EXPECT_EQ(opened.first(), QList<QUrl>{QUrl(QStringLiteral("orvocalendar://dia/2025-11-20"))});
}

TEST_F(SingleInstanceTest, ALaterCopyWithoutLinksAsksToBeShownAgain) {
    SingleInstance first(bus.connect(QStringLiteral("first")));
    ASSERT_EQ(first.claim({}), SingleInstance::Role::primary);
    // The signal carries no value. Each emission appends one entry, and the count is what the test
    // waits for.
    QList<bool> activated;
    QObject::connect(&first, &SingleInstance::activateRequested,
                     [&activated] { activated << true; });

    SingleInstance::Role second = SingleInstance::Role::alone;
    std::thread copy([&] {
        SingleInstance instance(bus.connect(QStringLiteral("second")));
        second = instance.claim({});
    });
    ASSERT_TRUE(orvo::test::processEventsUntil([&] { return activated.count() == 1; }, 5s));
    copy.join();
    EXPECT_EQ(second, SingleInstance::Role::forwarded);
}

// A later start given only what is not ours (a web address, a file) asked for something else:
// the running copy is neither shown again nor sent anything.
TEST_F(SingleInstanceTest, ALaterCopyGivenOnlyForeignLinksHandsNothingOver) {
    SingleInstance first(bus.connect(QStringLiteral("first")));
    ASSERT_EQ(first.claim({}), SingleInstance::Role::primary);
    int requests = 0;
    QObject::connect(&first, &SingleInstance::activateRequested, [&requests] { ++requests; });
    QObject::connect(&first, &SingleInstance::openRequested, [&requests] { ++requests; });

    for (const QStringList& arguments :
         {QStringList{QStringLiteral("https://example.com/")},
          QStringList{QStringLiteral("file:///etc/passwd"), QStringLiteral("not a link")}}) {
        // Atomic because this thread polls it while the other one may be writing. The role beside
        // it needs no such care, as it is read after the join.
        std::atomic<bool> done = false;
        SingleInstance::Role second = SingleInstance::Role::alone;
        std::thread copy([&] {
            SingleInstance instance(bus.connect(QStringLiteral("second")));
            // With claim({}) a later copy asks to be shown again. Here too no link of ours is
            // left, yet the result must differ, so the parsed arguments go in whole through
            // claimFor.
            second = instance.claimFor(LaunchArguments::parse(arguments));
            done = true;
        });
        // A request sent would be answered by this loop before the copy could end.
        ASSERT_TRUE(orvo::test::processEventsUntil([&] { return done.load(); }, 5s));
        copy.join();
        // One more pass delivers whatever is still queued once the thread has ended, so that a
        // count of zero is not just a count taken too early.
        QCoreApplication::processEvents();
        // The role is forwarded although nothing was sent: it tells that another copy holds the
        // name, not that a request reached it.
        EXPECT_EQ(second, SingleInstance::Role::forwarded) << arguments.join(u' ').toStdString();
        EXPECT_EQ(requests, 0) << arguments.join(u' ').toStdString();
    }
}

TEST_F(SingleInstanceTest, ALaterCopyHandsItsActionOver) {
    SingleInstance first(bus.connect(QStringLiteral("first")));
    ASSERT_EQ(first.claim({}), SingleInstance::Role::primary);
    QStringList actions;
    QObject::connect(&first, &SingleInstance::actionRequested,
                     [&actions](const QString& name) { actions << name; });

    SingleInstance::Role second = SingleInstance::Role::alone;
    std::thread copy([&] {
        SingleInstance instance(bus.connect(QStringLiteral("second")));
        // The action travels beside a link in the same claim and must arrive under the name it was
        // given, here quickEntry.
        second =
            instance.claim({QStringLiteral("orvocalendar://hoje")}, QStringLiteral("quickEntry"));
    });
    ASSERT_TRUE(orvo::test::processEventsUntil([&] { return actions.count() == 1; }, 5s));
    copy.join();
    EXPECT_EQ(second, SingleInstance::Role::forwarded);
    EXPECT_EQ(actions, QStringList{QStringLiteral("quickEntry")});
}

// Any program on the bus can call the interface: what it sends is filtered the same way.
TEST_F(SingleInstanceTest, LinksOfOtherSchemesFromTheBusAreDropped) {
    SingleInstance first(bus.connect(QStringLiteral("first")));
    ASSERT_EQ(first.claim({}), SingleInstance::Role::primary);
    QList<QList<QUrl>> opened;
    QObject::connect(&first, &SingleInstance::openRequested,
                     [&opened](const QList<QUrl>& links) { opened << links; });
    QStringList actions;
    QObject::connect(&first, &SingleInstance::actionRequested,
                     [&actions](const QString& name) { actions << name; });

    // A bare connection stands for the foreign program. It goes around SingleInstance on the
    // sending side, so any dropping seen below is done by the receiving copy.
    QDBusConnection other = bus.connect(QStringLiteral("other"));
    QDBusMessage open =
        QDBusMessage::createMethodCall(SingleInstance::serviceName, SingleInstance::objectPath,
                                       SingleInstance::interfaceName, QStringLiteral("Open"));
    // Of these four links one may pass. The third has the same scheme as the accepted one but is
    // 13 + 5000 = 5013 characters long, and it must be dropped as well.
    open << QStringList{QStringLiteral("https://example.com/"),
                        QStringLiteral("file:///etc/passwd"),
                        QStringLiteral("orvoagenda://") + QString(5000, u'a'),
                        QStringLiteral("orvoagenda://agenda")}
         << QVariantMap{};
    // send does not wait for a reply. A blocking call from this thread would stop the loop in
    // which the first copy has to answer.
    other.send(open);
    // The copy keeps the destination and method, and setArguments replaces the whole argument
    // list, so the links of the first message are not sent twice.
    QDBusMessage onlyForeign = open;
    onlyForeign.setArguments(
        {QStringList{QStringLiteral("mailto:someone@example.com")}, QVariantMap{}});
    other.send(onlyForeign);
    QDBusMessage action = QDBusMessage::createMethodCall(
        SingleInstance::serviceName, SingleInstance::objectPath, SingleInstance::interfaceName,
        QStringLiteral("ActivateAction"));
    action << QStringLiteral("new-event") << QVariantList{} << QVariantMap{};
    // The action goes last on purpose: D-Bus keeps the order of messages between two connections,
    // so once it has arrived both Open calls have been handled and their effects can be counted.
    other.send(action);

    ASSERT_TRUE(orvo::test::processEventsUntil([&] { return actions.count() == 1; }, 5s));
    // Two Open calls give one signal. The one with nothing but a mailto link must stay silent
    // instead of emitting an empty list.
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.first(), QList<QUrl>{QUrl(QStringLiteral("orvoagenda://agenda"))});
    EXPECT_EQ(actions.first(), QStringLiteral("new-event"));
}

// Without a bus the runtime folder's lock stands in for the name: one copy runs, a later one
// is told, and the lock goes with the copy that held it.
TEST(SingleInstanceWithoutBus, OneCopyHoldsTheLockAndALaterOneIsTold) {
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    const QString lock = runtime.filePath(QStringLiteral("orvo.lock"));
    // Qt gives a disconnected connection for a name that was never opened, which sends claim down
    // the path without a bus.
    const QDBusConnection none(QStringLiteral("never connected"));
    {
        // Both copies live in this inner block, so the lock holder is destroyed before the copy
        // called afterwards makes its claim on the same path.
        SingleInstance first(none, lock);
        EXPECT_EQ(first.claim({}), SingleInstance::Role::alone);
        SingleInstance second(none, lock);
        EXPECT_EQ(second.claim({}), SingleInstance::Role::heldWithoutBus);
    }
    SingleInstance afterwards(none, lock);
    EXPECT_EQ(afterwards.claim({}), SingleInstance::Role::alone);
}

// A folder where no lock can be made never keeps the application from starting.
TEST(SingleInstanceWithoutBus, AnUnusableRuntimeFolderStillStarts) {
    SingleInstance alone(QDBusConnection(QStringLiteral("never connected")),
                         QStringLiteral("/nonexistent-folder/orvo.lock"));
    // The answer is the same as for a copy that holds the lock, so a caller cannot read from alone
    // that a lock exists.
    EXPECT_EQ(alone.claim({}), SingleInstance::Role::alone);
}

} // namespace
