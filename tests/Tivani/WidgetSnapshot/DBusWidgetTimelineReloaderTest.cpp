/*
 * Sends the reload request over a private bus and checks that it arrives with the expected
 * interface and member, and that sending it to nobody does no harm. Both ends live in this process
 * on separate connections, so the event loop has to run before the request is seen.
 */
#include "Tivani/WidgetSnapshot/DBusWidgetTimelineReloader.h"

#include "tests/support/AsyncTestSupport.h"
#include "tests/fakes/PrivateBus.h"

#include "RoridoDizi/Snapshot/WidgetReloadBus.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>

using orvo::app::DBusWidgetTimelineReloader;
using orvo::core::WidgetReloadBus;

using orvo::test::processEventsUntil;

namespace {

// The widget program's end of the call: counts the reload requests it receives.
class FakeWidgetProgram final : public QDBusVirtualObject {
public:
    int reloads = 0;
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override {
        if (message.interface() == WidgetReloadBus::interface &&
            message.member() == WidgetReloadBus::reloadAllTimelines)
            ++reloads;
        // True tells QtDBus that the message was dealt with, so it sends no error reply of its
        // own, even for messages that are not counted.
        return true;
    }
};

TEST(DBusWidgetTimelineReloader, AsksTheWidgetProgramToReload) {
    orvo::test::PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    QDBusConnection widget = bus.connect(QStringLiteral("widget"));
    FakeWidgetProgram program;
    // The name and the object must be in place before the request is sent, or it would have no
    // receiver.
    ASSERT_TRUE(widget.registerService(WidgetReloadBus::service));
    ASSERT_TRUE(widget.registerVirtualObject(WidgetReloadBus::path, &program));

    DBusWidgetTimelineReloader reloader(bus.connect(QStringLiteral("application")));
    reloader.reloadAllTimelines();
    processEventsUntil([&] { return program.reloads == 1; });
    EXPECT_EQ(program.reloads, 1);
}

TEST(DBusWidgetTimelineReloader, AWidgetProgramThatIsNotRunningIsNoFailure) {
    orvo::test::PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    DBusWidgetTimelineReloader reloader(bus.connect(QStringLiteral("application")));
    // Nobody owns the service name on this bus; returning normally is all that is asked.
    reloader.reloadAllTimelines();
    SUCCEED();
}

} // namespace
