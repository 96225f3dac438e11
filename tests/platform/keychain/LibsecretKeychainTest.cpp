// Runs the keyring store against a Secret Service on a private session bus that this test
// starts itself, so the user's own keyring is never reached. Without a Secret Service program
// on the machine, only the "nothing answers" case runs.
#include "platform/keychain/LibsecretKeychain.h"
#include "tests/fakes/PrivateBus.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <chrono>
#include <memory>

using orvo::platform::KeychainError;
using orvo::platform::LibsecretKeychain;
using namespace std::chrono_literals;

namespace {

const QString secretsName = QStringLiteral("org.freedesktop.secrets");

// A session bus of our own, made the session bus of this process, with the desktop keyring
// started on it when a test asks.
class PrivateSessionBus {
public:
    bool start() {
        if (!bus_.isRunning() || !home_.isValid())
            return false;
        // libsecret reads this on its first call; every test of this program runs after it.
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus_.address());
        return true;
    }

    ~PrivateSessionBus() {
        QDBusConnection::disconnectFromBus(QStringLiteral("keychain-test"));
        keyring_.kill();
        keyring_.waitForFinished(5000);
    }

    // Locks the default keyring, as it is at login before the user's password unlocks it.
    bool lockDefaultKeyring() {
        QDBusConnection bus = QDBusConnection::connectToBus(QString::fromUtf8(bus_.address()),
                                                            QStringLiteral("keychain-test"));
        // Plain messages: an introspecting interface object would cache Qt's meta-objects.
        const auto call = [&bus](const QString& method, const QVariant& argument) {
            QDBusMessage message = QDBusMessage::createMethodCall(
                secretsName, QStringLiteral("/org/freedesktop/secrets"),
                QStringLiteral("org.freedesktop.Secret.Service"), method);
            message << argument;
            return bus.call(message);
        };
        const QDBusReply<QDBusObjectPath> alias =
            call(QStringLiteral("ReadAlias"), QStringLiteral("default"));
        if (!alias.isValid())
            return false;
        const QDBusMessage locked = call(
            QStringLiteral("Lock"), QVariant::fromValue(QList<QDBusObjectPath>{alias.value()}));
        return locked.type() == QDBusMessage::ReplyMessage;
    }

    // Starts the desktop keyring on this bus with an unlocked login keyring, if the machine
    // has one; true once it owns the Secret Service name.
    bool startSecretService() {
        const QString program =
            QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
        if (program.isEmpty())
            return false;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                           QString::fromUtf8(bus_.address()));
        environment.insert(QStringLiteral("HOME"), home_.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home_.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home_.path());
        keyring_.setProcessEnvironment(environment);
        keyring_.start(program,
                       {QStringLiteral("--foreground"), QStringLiteral("--components=secrets"),
                        QStringLiteral("--unlock")});
        if (!keyring_.waitForStarted(5000))
            return false;
        keyring_.write("test-password");
        keyring_.closeWriteChannel();
        return QCoro::waitFor(waitForName());
    }

private:
    QCoro::Task<bool> waitForName() {
        QDBusConnection bus = QDBusConnection::connectToBus(QString::fromUtf8(bus_.address()),
                                                            QStringLiteral("keychain-test"));
        QDBusServiceWatcher watcher(secretsName, bus, QDBusServiceWatcher::WatchForRegistration);
        if (bus.interface()->isServiceRegistered(secretsName))
            co_return true;
        const auto registered =
            co_await qCoro(&watcher, &QDBusServiceWatcher::serviceRegistered, 10s);
        co_return registered.has_value() || bus.interface()->isServiceRegistered(secretsName);
    }

    orvo::test::PrivateBus bus_;
    QTemporaryDir home_; // the keyring's home and runtime folder
    QProcess keyring_;
};

std::unique_ptr<PrivateSessionBus> bus;
bool busStarted = false;

// The bus goes away only after every test of the program: the keyring library's connection
// ends the process when its session bus closes under it while the event loop still runs.
class PrivateSessionBusEnvironment : public ::testing::Environment {
public:
    void TearDown() override { bus.reset(); }
};
[[maybe_unused]] const auto* const busEnvironment =
    ::testing::AddGlobalTestEnvironment(new PrivateSessionBusEnvironment);

class LibsecretKeychainTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (bus)
            return;
        bus = std::make_unique<PrivateSessionBus>();
        busStarted = bus->start();
    }
};

// Kept first: libsecret remembers the service it found, so the test without one runs before
// the one that starts it.
TEST_F(LibsecretKeychainTest, NoSecretServiceIsUnavailableNotMissing) {
    if (!busStarted)
        GTEST_SKIP() << "no dbus-daemon to start a private session bus";
    LibsecretKeychain keychain(QStringLiteral("com.mavelin.orvo.agenda.test"));
    try {
        (void)keychain.data(QStringLiteral("microsoft.tokens"));
        ADD_FAILURE() << "a read without a keyring must fail";
    } catch (const KeychainError& error) {
        EXPECT_EQ(error.reason(), KeychainError::Reason::unavailable);
        EXPECT_EQ(error.operation(), KeychainError::Operation::read);
    }
    EXPECT_THROW(keychain.set(QByteArray("x"), QStringLiteral("microsoft.tokens")), KeychainError);
}

TEST_F(LibsecretKeychainTest, StoresReplacesAndDeletesItemsInARealSecretService) {
    if (!busStarted)
        GTEST_SKIP() << "no dbus-daemon to start a private session bus";
    if (!bus->startSecretService())
        GTEST_SKIP() << "no Secret Service program (gnome-keyring-daemon) answers";

    LibsecretKeychain keychain(QStringLiteral("com.mavelin.orvo.agenda.test"));
    const QString key = QStringLiteral("microsoft.tokens");
    EXPECT_EQ(keychain.data(key), std::nullopt);

    keychain.set(QByteArray("{\"a\":1}"), key);
    EXPECT_EQ(keychain.data(key), QByteArray("{\"a\":1}"));
    keychain.set(QByteArray("{\"a\":2}"), key);
    EXPECT_EQ(keychain.data(key), QByteArray("{\"a\":2}"));
    EXPECT_EQ(keychain.data(QStringLiteral("microsoft.account")), std::nullopt);

    LibsecretKeychain otherApplication(QStringLiteral("com.example.other"));
    EXPECT_EQ(otherApplication.data(key), std::nullopt) << "items belong to their service";

    keychain.set(std::nullopt, key);
    EXPECT_EQ(keychain.data(key), std::nullopt);
    EXPECT_NO_THROW(keychain.set(std::nullopt, key)) << "deleting a missing item succeeds";

    // A locked keyring is told apart from an empty one, and nothing is changed in it.
    keychain.set(QByteArray("kept"), key);
    ASSERT_TRUE(bus->lockDefaultKeyring());
    const auto reasonOf = [](const auto& call) {
        try {
            call();
        } catch (const KeychainError& error) {
            return std::optional(error.reason());
        }
        return std::optional<KeychainError::Reason>();
    };
    EXPECT_EQ(reasonOf([&] { (void)keychain.data(key); }), KeychainError::Reason::locked);
    EXPECT_EQ(reasonOf([&] { keychain.set(QByteArray("new"), key); }),
              KeychainError::Reason::locked);
    EXPECT_EQ(reasonOf([&] { keychain.set(std::nullopt, key); }), KeychainError::Reason::locked);
}

} // namespace
