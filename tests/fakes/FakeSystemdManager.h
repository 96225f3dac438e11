#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QObject>
#include <QString>
#include <QStringList>

namespace orvo::test {

// The user's systemd manager on a test bus: records the calls it gets, in order
// ("Reload", "StartUnit <name> <mode>", …), and refuses them all when told to.
class FakeSystemdManager : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.systemd1.Manager")

public:
    // Registers as "org.freedesktop.systemd1" on the connection's bus.
    explicit FakeSystemdManager(QDBusConnection connection);
    ~FakeSystemdManager() override;

    bool isRegistered() const { return registered_; }
    const QStringList& calls() const { return calls_; }
    void refuseCalls() { refusing_ = true; }

public Q_SLOTS:
    void Reload();
    QDBusObjectPath StartUnit(const QString& name, const QString& mode);
    QDBusObjectPath StopUnit(const QString& name, const QString& mode);

private:
    bool refused();

    QDBusConnection connection_;
    QStringList calls_;
    bool registered_ = false;
    bool refusing_ = false;
};

} // namespace orvo::test
