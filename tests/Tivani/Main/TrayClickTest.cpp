// The whole way from a click in the desktop's tray to the open popover: the tray's watcher and
// host on a private bus, the application's items on it, and the controller behind them.
#include "Tivani/Main/MainViewController.h"

#include "Tivani/Popover/Popover.h"

#include "platform/rx/TestScheduler.h"
#include "platform/statusitems/StatusItemLayer.h"
#include "platform/statusitems/StatusNotifierStatusItem.h"
#include "platform/statusitems/StatusNotifierTypes.h"
#include "tests/Tivani/Main/MainViewFakes.h"
#include "tests/fakes/FakeStatusNotifierWatcher.h"
#include "tests/fakes/PrivateBus.h"
#include "tests/platform/foundation/CalendarTestSupport.h"
#include "tests/support/AsyncTestSupport.h"

#include <QApplication>
#include <QDBusMessage>
#include <QDBusPendingCall>

#include <gtest/gtest.h>

using namespace orvo::app;
namespace rx = orvo::platform::rx;

namespace {

// Plays watcher, application and host in one process and one thread, so each exchange over the bus
// needs the event loop to turn before its result can be checked. The bus is declared first and is
// therefore destroyed last, after the layer and controller that use it.
TEST(TrayClick, ActivatingTheDateItemOpensThePopover) {
    orvo::test::PrivateBus bus;
    if (!bus.isRunning())
        GTEST_SKIP() << "no dbus-daemon";
    // Qt can only send custom types over D-Bus once they are registered, so this precedes all
    // traffic.
    orvo::platform::registerStatusNotifierTypes();
    // The watcher has to own its place on the bus before the layer is built, which is then
    // expected to report itself available.
    orvo::test::FakeStatusNotifierWatcher watcher(bus.connect(QStringLiteral("watcher")));
    ASSERT_TRUE(watcher.isRegistered());
    orvo::platform::StatusItemLayer layer(
        QStringLiteral("orvo-calendar"),
        {.connectToBus = [&bus](const QString& name) { return bus.connect(name); },
         .trayIconAvailable = [] { return false; },
         .pointerScene = orvo::platform::StatusItemLayer::systemEnvironment().pointerScene});
    ASSERT_TRUE(layer.isAvailable());

    orvo::test::FakeObservableDateProvider dates(orvo::test::gregorian("UTC"),
                                                 orvo::test::utc(2026, 1, 31, 10));
    orvo::test::FakeMainViewSettings settings;
    orvo::test::CountingLaunchServices launchServices;
    // A BehaviorSubject hands its current value to a new subscriber, so the controller learns at
    // once that the application is active.
    rx::BehaviorSubject<bool> active(true);
    rx::PublishSubject<rx::Unit> wake;
    // Serves as both main and time scheduler. The test never advances it, so the popover has to
    // open without virtual time passing.
    auto scheduler = std::make_shared<rx::TestScheduler>();
    orvo::platform::StatusNotifierStatusItem* item = nullptr;
    MainViewController::Services services;
    services.dateProvider = &dates;
    services.settings = &settings;
    services.launchServices = &launchServices;
    services.isAppActive = active.asObservable();
    services.didWake = wake.asObservable();
    services.makeStatusItem = [&](const QString& id) {
        auto made = layer.makeItem(id);
        // The factory may be asked for other items too; this keeps a borrowed pointer to the main
        // one, while the returned object keeps the ownership.
        if (id == QLatin1String("main_status_item"))
            item = dynamic_cast<orvo::platform::StatusNotifierStatusItem*>(made.get());
        return made;
    };
    services.mainScheduler = scheduler;
    services.timeScheduler = scheduler;
    MainViewController controller(std::move(services), {});
    // Also fails if the item is of another type, because the cast then gives null.
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(orvo::test::processEventsUntil(
        [&] { return watcher.registeredItems().contains(item->serviceName()); }));

    QDBusMessage activate = QDBusMessage::createMethodCall(
        item->serviceName(), QStringLiteral("/StatusNotifierItem"),
        QStringLiteral("org.kde.StatusNotifierItem"), QStringLiteral("Activate"));
    // Activate takes the x and y of the click as two integers.
    activate << 960 << 12;
    // Asynchronous because the item answers from this same thread: a blocking call would hold up
    // the loop that has to deliver the reply.
    QDBusPendingCall pending = bus.connect(QStringLiteral("host")).asyncCall(activate);
    // The popover may not exist yet while waiting, hence the null check.
    EXPECT_TRUE(orvo::test::processEventsUntil(
        [&] { return controller.popover() && controller.popover()->isOpen(); }));
    EXPECT_TRUE(controller.view()->isVisible());

    // Closes the popover and handles what that leaves queued while the controller, layer and bus
    // are still alive.
    controller.popover()->setBehavior(Popover::Behavior::transient);
    Popover::closeAll();
    QApplication::processEvents();
}

} // namespace
