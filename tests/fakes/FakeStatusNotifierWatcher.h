#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QString>
#include <QStringList>

namespace orvo::test {

// The tray's watcher on a test bus: keeps the items that registered for as long as their names
// stay on the bus, as a panel's watcher does.
class FakeStatusNotifierWatcher : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ registeredItems)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isHostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)

public:
    // Takes "org.kde.StatusNotifierWatcher" on the connection's bus.
    explicit FakeStatusNotifierWatcher(QDBusConnection connection);
    ~FakeStatusNotifierWatcher() override;

    bool isRegistered() const { return registered_; }
    QStringList registeredItems() const { return items_; }
    int registrationCount() const { return registrationCount_; }
    bool isHostRegistered() const { return true; }
    int protocolVersion() const { return 0; }

public Q_SLOTS:
    void RegisterStatusNotifierItem(const QString& service);
    void RegisterStatusNotifierHost(const QString& service);

Q_SIGNALS:
    void StatusNotifierItemRegistered(const QString& service);
    void StatusNotifierItemUnregistered(const QString& service);

private:
    QDBusConnection connection_;
    QDBusServiceWatcher itemNames_;
    QStringList items_;
    int registrationCount_ = 0;
    bool registered_ = false;
};

} // namespace orvo::test
