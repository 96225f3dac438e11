#pragma once

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QList>
#include <QObject>
#include <QSet>
#include <QThread>
#include <QStringList>

#include <vector>

namespace orvo::test {

// A component's signals as the accelerator service sends them; this one also reports releases.
class FakeAcceleratorComponent : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.kglobalaccel.Component")

Q_SIGNALS:
    void globalShortcutPressed(const QString& component, const QString& action,
                               qlonglong timestamp);
    void globalShortcutReleased(const QString& component, const QString& action,
                                qlonglong timestamp);
};

// An older service's component, which reports presses only.
class FakePressOnlyComponent : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.kglobalaccel.Component")

Q_SIGNALS:
    void globalShortcutPressed(const QString& component, const QString& action,
                               qlonglong timestamp);
};

// The desktop's accelerator service on a test bus: records what is bound and leaves out the
// keys another program holds. It answers from a thread of its own, since the application side
// waits for its answers.
class FakeGlobalAccelerator : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.KGlobalAccel")

public:
    struct SetCall {
        QStringList actionId;
        QList<int> keys;
        uint flags;
    };

    // Takes the service's name on the connection's bus, with a component that reports
    // releases or not.
    FakeGlobalAccelerator(QDBusConnection connection, bool reportsReleases);
    ~FakeGlobalAccelerator() override;

    std::vector<QStringList> registered;
    std::vector<SetCall> setCalls;
    QSet<int> heldElsewhere;

    void press(const QString& component, const QString& action);
    void release(const QString& component, const QString& action);

public Q_SLOTS:
    void doRegister(const QStringList& actionId);
    QList<int> setShortcut(const QStringList& actionId, const QList<int>& keys, uint flags);
    QDBusObjectPath getComponent(const QString& componentUnique);

private:
    QThread thread_;
    QDBusConnection connection_;
    FakeAcceleratorComponent releasing_;
    FakePressOnlyComponent pressOnly_;
    bool reportsReleases_;
};

} // namespace orvo::test
