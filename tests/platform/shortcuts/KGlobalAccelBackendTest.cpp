/*
 * Drives KGlobalAccelBackend against a fake accelerator service over a private D-Bus daemon, with
 * separate connections for the service, the application and a probe. Binding is a call whose
 * arguments the fake records and whose answer decides the result. Activations come back as signals
 * from another thread, so the tests run the event loop until a name lands in activated_.
 */
#include "platform/shortcuts/KGlobalAccelBackend.h"

#include "tests/fakes/PrivateBus.h"
#include "tests/platform/shortcuts/FakeGlobalAccelerator.h"
#include "tests/support/AsyncTestSupport.h"

#include <gtest/gtest.h>

using orvo::platform::KGlobalAccelBackend;
using orvo::test::FakeGlobalAccelerator;

namespace {

const QString component = QStringLiteral("orvo_calendar");

class KGlobalAccelOnPrivateBus : public ::testing::Test {
protected:
    void SetUp() override {
        if (!bus_.isRunning())
            GTEST_SKIP() << "no dbus-daemon";
    }

    std::unique_ptr<KGlobalAccelBackend> backend() {
        auto made = std::make_unique<KGlobalAccelBackend>(
            bus_.connect(QStringLiteral("application")), component,
            QStringLiteral("Orvo Calendar"));
        // The callback holds the fixture, which outlives the backend because tests keep the
        // backend in a local variable.
        made->onActivated = [this](const QString& name) { activated_.append(name); };
        return made;
    }

    orvo::test::PrivateBus bus_;
    QStringList activated_;
};

TEST_F(KGlobalAccelOnPrivateBus, BindsOurKeysAndActsOnRelease) {
    FakeGlobalAccelerator service(bus_.connect(QStringLiteral("service")), true);
    ASSERT_TRUE(KGlobalAccelBackend::isServiceRunning(bus_.connect(QStringLiteral("probe"))));
    auto shortcuts = backend();
    EXPECT_TRUE(shortcuts->bind(QStringLiteral("openAgendaWindow"),
                                QKeySequence(QStringLiteral("Ctrl+Alt+A"))));
    ASSERT_EQ(service.setCalls.size(), 1u);
    // The name given to bind appears twice, as the action's identifier and again as its last
    // field, beside the application's readable name.
    const QStringList actionId{component, QStringLiteral("openAgendaWindow"),
                               QStringLiteral("Orvo Calendar"), QStringLiteral("openAgendaWindow")};
    EXPECT_EQ(service.registered, std::vector<QStringList>{actionId});
    EXPECT_EQ(service.setCalls[0].actionId, actionId);
    // The modifiers and the key travel combined in one integer.
    EXPECT_EQ(service.setCalls[0].keys,
              QList<int>{(Qt::ControlModifier | Qt::AltModifier | Qt::Key_A).toCombined()});
    EXPECT_EQ(service.setCalls[0].flags, 6u) << "present, and not replaced by saved keys";
    EXPECT_TRUE(shortcuts->actsOnRelease());

    // Of these three signals only the last may activate: the first is a press and the second
    // belongs to another component.
    service.press(component, QStringLiteral("openAgendaWindow"));
    service.release(QStringLiteral("another_app"), QStringLiteral("openAgendaWindow"));
    service.release(component, QStringLiteral("openAgendaWindow"));
    ASSERT_TRUE(orvo::test::processEventsUntil([this] { return !activated_.isEmpty(); }));
    // One more pass lets a surplus activation arrive before the list is compared exactly.
    QCoreApplication::processEvents();
    EXPECT_EQ(activated_, QStringList{QStringLiteral("openAgendaWindow")})
        << "once, on release, for our component only";
}

TEST_F(KGlobalAccelOnPrivateBus, AnOlderServiceActsOnPress) {
    FakeGlobalAccelerator service(bus_.connect(QStringLiteral("service")), false);
    auto shortcuts = backend();
    ASSERT_TRUE(shortcuts->bind(QStringLiteral("quickEntry"),
                                QKeySequence(QStringLiteral("Ctrl+Alt+N"))));
    // This component has no release signal, so a backend waiting for one would never activate; the
    // press has to be enough.
    EXPECT_FALSE(shortcuts->actsOnRelease());
    service.press(component, QStringLiteral("quickEntry"));
    EXPECT_TRUE(orvo::test::processEventsUntil([this] { return !activated_.isEmpty(); }));
    EXPECT_EQ(activated_, QStringList{QStringLiteral("quickEntry")});
}

TEST_F(KGlobalAccelOnPrivateBus, KeysHeldElsewhereAreRefused) {
    FakeGlobalAccelerator service(bus_.connect(QStringLiteral("service")), true);
    // Written directly from the test's thread, which works because no call has reached the service
    // yet.
    service.heldElsewhere.insert((Qt::ControlModifier | Qt::AltModifier | Qt::Key_N).toCombined());
    auto shortcuts = backend();
    // The fake leaves the held key out of its answer, and the backend must read that as a refusal.
    // The next bind shows that the refusal concerns those keys only.
    EXPECT_FALSE(shortcuts->bind(QStringLiteral("quickEntry"),
                                 QKeySequence(QStringLiteral("Ctrl+Alt+N"))));
    EXPECT_TRUE(shortcuts->bind(QStringLiteral("openAgendaWindow"),
                                QKeySequence(QStringLiteral("Ctrl+Alt+A"))));
}

TEST_F(KGlobalAccelOnPrivateBus, WithoutTheServiceNothingIsFound) {
    // The bus itself is running here, but no one owns the service's name on it.
    EXPECT_FALSE(KGlobalAccelBackend::isServiceRunning(bus_.connect(QStringLiteral("probe"))));
}

} // namespace
