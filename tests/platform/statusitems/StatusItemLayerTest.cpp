/*
 * Checks how status items pick a backend, reach the panel and report clicks. The first tests call
 * the click point and pixmap functions directly. The others run on a private bus, where a fake
 * watcher plays the panel, a separate "host" connection sends it calls, and StatusItemLayer makes
 * the items under test. Everything shares one event loop, so whatever crosses the bus is waited
 * for with processEventsUntil before it is checked. Tests stop and restart the watcher to move the
 * layer between notifier items, a tray icon and no backend.
 */
#include "platform/statusitems/StatusItemLayer.h"

#include "platform/statusitems/ClickPoint.h"
#include "platform/statusitems/StatusNotifierItemObject.h"
#include "platform/statusitems/StatusNotifierStatusItem.h"
#include "platform/statusitems/StatusNotifierTypes.h"
#include "platform/statusitems/TrayIconStatusItem.h"
#include "tests/fakes/FakeStatusNotifierWatcher.h"
#include "tests/fakes/PrivateBus.h"
#include "tests/support/AsyncTestSupport.h"

#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusReply>
#include <QDBusVariant>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

using orvo::platform::PointerScene;
using orvo::platform::registerStatusNotifierTypes;
using orvo::platform::resolveClickPoint;
using orvo::platform::StatusItem;
using orvo::platform::StatusItemBackend;
using orvo::platform::StatusItemLayer;
using orvo::platform::StatusNotifierPixmaps;
using orvo::platform::StatusNotifierStatusItem;
using orvo::platform::TrayIconStatusItem;
using orvo::test::FakeStatusNotifierWatcher;
using orvo::test::PrivateBus;
using orvo::test::processEventsUntil;

namespace {

// Two screens side by side; the pointer rests on the second.
PointerScene twoScreens(QPoint cursor = {2000, 10}) {
    // The first screen covers x 0 to 1919 and y 0 to 1079, the second x 1920 to 3199 and y 0 to
    // 799. The different heights leave a gap under the second screen, which makes (2000, 900) a
    // point off every screen.
    return {{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 800)}, cursor};
}

struct ClickPointCase {
    // Printed when the case fails, since the loop's expectations all share one line.
    const char* what;
    QPoint host;
    QPoint cursor;
    QPoint expected;
};

TEST(ResolveClickPoint, TrustsTheHostOnlyForPointsOnAScreen) {
    // The last case shows the final fallback: host point 0,0 is unknown and the pointer at (-50,
    // 2000) is on no screen, so x is raised to 0 and y lowered to 1079, the last row of a screen
    // 1080 high.
    const ClickPointCase cases[] = {
        {"a point on the first screen is kept", {1800, 5}, {2000, 10}, {1800, 5}},
        {"a point on the second screen is kept", {3000, 12}, {2000, 10}, {3000, 12}},
        {"0,0 stands for an unknown point: the pointer", {0, 0}, {2000, 10}, {2000, 10}},
        {"a point off every screen gives the pointer", {9000, -40}, {2100, 20}, {2100, 20}},
        {"below the second screen is off screen", {2000, 900}, {2500, 30}, {2500, 30}},
        {"a pointer off every screen is clamped to the first", {0, 0}, {-50, 2000}, {0, 1079}},
    };
    for (const ClickPointCase& c : cases)
        EXPECT_EQ(resolveClickPoint(c.host, twoScreens(c.cursor)), c.expected) << c.what;
}

TEST(StatusNotifierPixmap, IsArgbInNetworkOrderAndScaledDownWhenWide) {
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(0x11, 0x22, 0x33, 0xff));
    // A half-transparent pixel shows that the colours are sent as they are, not multiplied by
    // alpha: the bytes are 80 44 55 66, with alpha first whatever the machine's byte order.
    image.setPixel(1, 0, qRgba(0x44, 0x55, 0x66, 0x80));
    const auto pixmap = orvo::platform::statusNotifierPixmap(image);
    EXPECT_EQ(pixmap.width, 2);
    EXPECT_EQ(pixmap.pixels.toHex(), QByteArray("ff11223380445566"));

    // Both sides shrink by the same factor of 4, from 2048 by 44 to 512 by 11. At four bytes a
    // pixel that gives 22528 bytes. The image's pixels are left unset because only sizes are
    // checked.
    const auto wide = orvo::platform::statusNotifierPixmap(QImage(2048, 44, QImage::Format_ARGB32));
    EXPECT_EQ(wide.width, 512);
    EXPECT_EQ(wide.height, 11);
    EXPECT_EQ(wide.pixels.size(), 512 * 11 * 4);
}

// The points an item's click signal delivered.
struct ClickRecorder {
    // The signal is passed as a member pointer, so one recorder type serves both leftClick and
    // rightClick. The item is also the connection's context, which ends the connection if the item
    // goes first.
    ClickRecorder(StatusItem* item, void (StatusItem::*signal)(QPoint))
        : connection(QObject::connect(item, signal, item,
                                      [this](QPoint point) { points.push_back(point); })) {}
    // The lambda holds this, so the connection must end with the recorder. Without it, a later
    // click on the same item would write into a destroyed vector.
    ~ClickRecorder() { QObject::disconnect(connection); }
    // A copy would share the connection while the lambda still filled the first recorder's points.
    ClickRecorder(const ClickRecorder&) = delete;
    ClickRecorder& operator=(const ClickRecorder&) = delete;

    QMetaObject::Connection connection;
    std::vector<QPoint> points;
};

QImage textImage(const QString& text, int width) {
    QImage image(width, 22, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels. Clearing them makes two images of the same text and width
    // equal, which the test counting NewIcon signals relies on.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.drawText(image.rect(), Qt::AlignCenter, text);
    return image;
}

class StatusItemsOnPrivateBus : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so a machine without the daemon
        // reports skipped tests, not failed ones.
        if (!bus_.isRunning())
            GTEST_SKIP() << "no dbus-daemon";
        registerStatusNotifierTypes();
        startWatcher();
    }

    void startWatcher() {
        // The counter goes up before use, giving watcher-1, watcher-2 and so on, so a restarted
        // watcher comes back on a connection name that was not used before.
        watcher_ = std::make_unique<FakeStatusNotifierWatcher>(
            bus_.connect(QStringLiteral("watcher-%1").arg(++watcherStarts_)));
        ASSERT_TRUE(watcher_->isRegistered());
    }

    // The functions read the fixture when they are called: a test that changes cursor_ after
    // making the layer moves the pointer for later clicks. They hold this, so a layer must not
    // outlive the fixture. trayIconAvailable is copied and stays fixed for the layer's life.
    StatusItemLayer::Environment environment(bool trayIconAvailable = false) {
        return {
            .connectToBus = [this](const QString& name) { return bus_.connect(name); },
            .trayIconAvailable = [trayIconAvailable] { return trayIconAvailable; },
            .pointerScene = [this] { return twoScreens(cursor_); },
        };
    }

    // Returns null when the layer makes another kind of item, such as a tray icon, so callers
    // assert the result before using it.
    std::unique_ptr<StatusNotifierStatusItem> shownItem(StatusItemLayer& layer) {
        std::unique_ptr<StatusItem> item = layer.makeItem(QStringLiteral("main_status_item"));
        auto* notifierItem = dynamic_cast<StatusNotifierStatusItem*>(item.get());
        if (notifierItem == nullptr)
            return nullptr;
        // Ownership is let go only after the cast has succeeded. On the early return above, item
        // still owns the object and deletes it.
        item.release();
        std::unique_ptr<StatusNotifierStatusItem> owned(notifierItem);
        owned->setVisible(true);
        return owned;
    }

    // Registration travels over the bus, so the list is polled while events run; reading it
    // straight after setVisible could miss the item.
    bool watcherListsItem(const QString& service) {
        return processEventsUntil([&] { return watcher_->registeredItems().contains(service); });
    }

    // Calls the item as a panel would, by its bus name, through the host connection and not
    // through the C++ object.
    QDBusMessage callOnItem(const QString& service, const QString& method,
                            const QVariantList& arguments) {
        QDBusMessage call =
            QDBusMessage::createMethodCall(service, QStringLiteral("/StatusNotifierItem"),
                                           QStringLiteral("org.kde.StatusNotifierItem"), method);
        call.setArguments(arguments);
        return callFromHost(call);
    }

    QVariant itemProperty(const QString& service, const QString& name) {
        QDBusMessage get = QDBusMessage::createMethodCall(
            service, QStringLiteral("/StatusNotifierItem"),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        get << QStringLiteral("org.kde.StatusNotifierItem") << name;
        const QDBusMessage reply = callFromHost(get);
        // An error reply gives an invalid QVariant, which reads as an empty string in the callers
        // that compare text.
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return {};
        // Properties.Get wraps its value in a D-Bus variant, so there are two layers to take off:
        // the QDBusVariant and the value within it.
        return reply.arguments().constFirst().value<QDBusVariant>().variant();
    }

    // The item answers on the main thread, so the host's calls must not block it.
    QDBusMessage callFromHost(const QDBusMessage& call) {
        // Caller and item live on the same thread. A blocking call would wait for an answer that
        // this very thread has to produce, so the call is sent and events run until it has
        // finished.
        QDBusPendingCall pending = host().asyncCall(call);
        processEventsUntil([&] { return pending.isFinished(); });
        return pending.reply();
    }

    QDBusConnection host() { return bus_.connect(QStringLiteral("host")); }

    PrivateBus bus_;
    // Declared after bus_, so it is destroyed first, while the bus it is registered on still
    // exists.
    std::unique_ptr<FakeStatusNotifierWatcher> watcher_;
    int watcherStarts_ = 0;
    // Lies on the second screen, so a click resolved to the pointer can be told from one that kept
    // the host's point.
    QPoint cursor_{2000, 10};
};

TEST_F(StatusItemsOnPrivateBus, AWatcherOnTheBusChoosesTheNotifierItems) {
    // The tray icon is available too, which shows that the watcher takes precedence.
    StatusItemLayer layer(QStringLiteral("orvo-calendar"), environment(true));
    EXPECT_EQ(layer.backend(), StatusItemBackend::statusNotifier);
    EXPECT_TRUE(layer.isAvailable());
    EXPECT_TRUE(layer.describeBackend().contains(QStringLiteral("StatusNotifierItem")));
}

TEST_F(StatusItemsOnPrivateBus, EachShownItemRegistersUnderItsOwnName) {
    StatusItemLayer layer(QStringLiteral("orvo-calendar"), environment());
    // Both items are made with the name main_status_item, so their service names must differ by
    // something other than that name.
    auto first = shownItem(layer);
    auto second = shownItem(layer);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->serviceName(), second->serviceName());
    EXPECT_TRUE(watcherListsItem(first->serviceName()));
    EXPECT_TRUE(watcherListsItem(second->serviceName()));
    // The icon name comes from the name given to the layer, while Id below comes from the one
    // given to makeItem.
    EXPECT_EQ(itemProperty(first->serviceName(), QStringLiteral("IconName")).toString(),
              QStringLiteral("orvo-calendar"));
    EXPECT_EQ(itemProperty(first->serviceName(), QStringLiteral("ItemIsMenu")).toBool(), false);
    EXPECT_EQ(itemProperty(first->serviceName(), QStringLiteral("Id")).toString(),
              QStringLiteral("main_status_item"));
}

struct ClickCase {
    const char* what;
    const char* method;
    QPoint hostPoint;
    // Chooses the signal that must fire; the other one must stay silent.
    bool left;
    QPoint expected;
};

TEST_F(StatusItemsOnPrivateBus, HostClicksArriveWithTheirPoints) {
    StatusItemLayer layer(QStringLiteral("orvo-calendar"), environment());
    auto item = shownItem(layer);
    ASSERT_TRUE(item);
    ASSERT_TRUE(watcherListsItem(item->serviceName()));
    const ClickCase cases[] = {
        {"Activate is a left click at its point", "Activate", {2400, 12}, true, {2400, 12}},
        {"ContextMenu is a right click at its point", "ContextMenu", {100, 5}, false, {100, 5}},
        {"a host that sends 0,0 gets the pointer", "Activate", {0, 0}, true, {2000, 10}},
        {"a point off every screen gets the pointer", "ContextMenu", {-5000, 3}, false, {2000, 10}},
    };
    for (const ClickCase& c : cases) {
        // Fresh recorders for each case start with no points, so a size of 1 means this case's
        // click and no earlier one.
        ClickRecorder left(item.get(), &StatusItem::leftClick);
        ClickRecorder right(item.get(), &StatusItem::rightClick);
        callOnItem(item->serviceName(), QString::fromLatin1(c.method),
                   {c.hostPoint.x(), c.hostPoint.y()});
        ClickRecorder& expected = c.left ? left : right;
        // The assertion ends the test if no click came, which keeps front() from being called on
        // an empty vector.
        ASSERT_TRUE(processEventsUntil([&] { return expected.points.size() == 1; })) << c.what;
        EXPECT_EQ(expected.points.front(), c.expected) << c.what;
        EXPECT_TRUE((c.left ? right : left).points.empty()) << c.what;
    }
}

TEST_F(StatusItemsOnPrivateBus, HidingTakesTheItemOffTheBusAndShowingBringsItBack) {
    StatusItemLayer layer(QStringLiteral("orvo-calendar"), environment());
    auto item = shownItem(layer);
    ASSERT_TRUE(item && watcherListsItem(item->serviceName()));

    item->setVisible(false);
    EXPECT_TRUE(processEventsUntil([&] { return watcher_->registeredItems().isEmpty(); }));
    // Asks the bus itself: the service name must be gone, not merely struck from the watcher's
    // list.
    EXPECT_FALSE(host().interface()->isServiceRegistered(item->serviceName()).value());

    item->setVisible(true);
    EXPECT_TRUE(watcherListsItem(item->serviceName()));
}

TEST_F(StatusItemsOnPrivateBus, ARestartedWatcherLearnsTheShownItemsAgain) {
    StatusItemLayer layer(QStringLiteral("orvo-calendar"), environment());
    auto shown = shownItem(layer);
    auto hidden = shownItem(layer);
    ASSERT_TRUE(shown && hidden && watcherListsItem(shown->serviceName()));
    // Hidden before the restart, so the new watcher has one item to learn about and one that must
    // stay away.
    hidden->setVisible(false);

    watcher_.reset();
    startWatcher();

    EXPECT_TRUE(watcherListsItem(shown->serviceName()));
    // Compares the whole list, so a hidden item that registered again would fail here. The wait
    // above must come first, because the new watcher starts with an empty list.
    EXPECT_EQ(watcher_->registeredItems(), QStringList{shown->serviceName()});
}

TEST_F(StatusItemsOnPrivateBus, TheImageIsSentOnlyWhenItsPixelsChange) {
    StatusItemLayer layer(QStringLiteral("orvo-calendar"), environment());
    auto item = shownItem(layer);
    ASSERT_TRUE(item && watcherListsItem(item->serviceName()));
    int newIcons = 0;
    // Connects to the bus object found among the item's children, so signals are counted at their
    // source and no trip over the bus is needed before the count is read.
    QObject::connect(item->findChild<orvo::platform::StatusNotifierItemObject*>(),
                     &orvo::platform::StatusNotifierItemObject::NewIcon, [&] { ++newIcons; });

    // The first image is new, the second has equal pixels in a separate QImage and the third has
    // other text: three calls, two signals. Comparing image identity instead of pixels would give
    // three.
    item->setImage(textImage(QStringLiteral("Standup in 5 min"), 130));
    item->setImage(textImage(QStringLiteral("Standup in 5 min"), 130));
    item->setImage(textImage(QStringLiteral("Standup in 4 min"), 130));
    EXPECT_EQ(newIcons, 2);

    // The property arrives as a still packed D-Bus argument, which qdbus_cast turns into the list
    // of pixmaps. At 130 by 22 the image comes through without scaling.
    const auto pixmaps = qdbus_cast<StatusNotifierPixmaps>(
        itemProperty(item->serviceName(), QStringLiteral("IconPixmap")).value<QDBusArgument>());
    ASSERT_EQ(pixmaps.size(), 1);
    EXPECT_EQ(pixmaps.constFirst().width, 130);
    EXPECT_EQ(pixmaps.constFirst().height, 22);
}

TEST_F(StatusItemsOnPrivateBus, WithoutAWatcherTheTrayIconStandsIn) {
    // The watcher goes before the layer is made, so the layer starts on the tray icon and has no
    // change to notice.
    watcher_.reset();
    StatusItemLayer layer(QStringLiteral("orvo-calendar"), environment(true));
    EXPECT_EQ(layer.backend(), StatusItemBackend::trayIcon);
    auto item = layer.makeItem(QStringLiteral("main_status_item"));
    auto* trayItem = dynamic_cast<TrayIconStatusItem*>(item.get());
    ASSERT_NE(trayItem, nullptr);

    ClickRecorder left(item.get(), &StatusItem::leftClick);
    ClickRecorder right(item.get(), &StatusItem::rightClick);
    // Moved after the layer and item exist, to show that the pointer is read at the time of the
    // click. An activation carries a reason but no point, so both clicks must report (2222, 33).
    cursor_ = {2222, 33};
    // Called directly, so no real system tray has to deliver the activation.
    trayItem->handleActivation(QSystemTrayIcon::Trigger);
    trayItem->handleActivation(QSystemTrayIcon::Context);
    EXPECT_EQ(left.points, std::vector<QPoint>{QPoint(2222, 33)});
    EXPECT_EQ(right.points, std::vector<QPoint>{QPoint(2222, 33)});
}

// At login the panel often puts its watcher on the bus after the application has started, and
// a panel that restarts takes it away for a while.
TEST_F(StatusItemsOnPrivateBus, ItemsMadeWithoutAnyTrayFollowTheWatcher) {
    watcher_.reset();
    StatusItemLayer layer(QStringLiteral("orvo-calendar"), environment(false));
    EXPECT_FALSE(layer.isAvailable());
    EXPECT_TRUE(layer.describeBackend().contains(QStringLiteral("none")));
    std::vector<StatusItemBackend> changes;
    // Connected after the layer is made, so its starting state, none, is not among the recorded
    // changes.
    QObject::connect(&layer, &StatusItemLayer::backendChanged,
                     [&](StatusItemBackend backend) { changes.push_back(backend); });
    // Even with no backend the layer makes a notifier item, and showing it now is remembered until
    // a watcher appears.
    auto item = shownItem(layer);
    ASSERT_TRUE(item);

    startWatcher();
    EXPECT_TRUE(watcherListsItem(item->serviceName()));
    // The item's registration and the layer's own state are waited for separately, since the first
    // does not prove the second.
    EXPECT_TRUE(processEventsUntil([&] { return layer.isAvailable(); }));
    EXPECT_EQ(layer.backend(), StatusItemBackend::statusNotifier);

    watcher_.reset();
    EXPECT_TRUE(processEventsUntil([&] { return !layer.isAvailable(); }));
    EXPECT_EQ(layer.backend(), StatusItemBackend::none);

    startWatcher();
    EXPECT_TRUE(watcherListsItem(item->serviceName()));
    // The count belongs to the new watcher object, so 1 means the item registered once after the
    // restart and not twice.
    EXPECT_EQ(watcher_->registrationCount(), 1);
    EXPECT_TRUE(processEventsUntil([&] { return layer.isAvailable(); }));
    // The exact sequence also shows that no state was announced twice in a row.
    EXPECT_EQ(changes, (std::vector<StatusItemBackend>{StatusItemBackend::statusNotifier,
                                                       StatusItemBackend::none,
                                                       StatusItemBackend::statusNotifier}));
}

TEST_F(StatusItemsOnPrivateBus, TheLayerFollowsTheWatcherFromATrayIconToNotifierItems) {
    watcher_.reset();
    StatusItemLayer layer(QStringLiteral("orvo-calendar"), environment(true));
    EXPECT_EQ(layer.backend(), StatusItemBackend::trayIcon);

    startWatcher();
    // The wait has to come before shownItem: the kind of item follows the backend at that moment,
    // and a tray icon item would come back as null.
    EXPECT_TRUE(
        processEventsUntil([&] { return layer.backend() == StatusItemBackend::statusNotifier; }));
    auto item = shownItem(layer);
    ASSERT_TRUE(item);
    EXPECT_TRUE(watcherListsItem(item->serviceName()));

    watcher_.reset();
    // With a tray icon available the layer falls back to it, where the test above falls back to
    // none.
    EXPECT_TRUE(processEventsUntil([&] { return layer.backend() == StatusItemBackend::trayIcon; }));
}

} // namespace
