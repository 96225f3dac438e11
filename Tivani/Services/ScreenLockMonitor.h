#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>

namespace orvo::app {

// Whether the user's screen is locked, from the session manager (logind's LockedHint of this
// session, on the system bus) or, where there is none, from the screen saver on the session
// bus (freedesktop's, else GNOME's). Only signals sent by the current owner of the service's
// name are heard: another program on the bus cannot fake a lock or an unlock.
//
// Main thread only.
class ScreenLockMonitor : public QObject {
    Q_OBJECT

public:
    enum class Source { logind, freedesktopScreenSaver, gnomeScreenSaver, none };

    static inline const QString logindService = QStringLiteral("org.freedesktop.login1");
    static inline const QString logindSessionInterface =
        QStringLiteral("org.freedesktop.login1.Session");
    static inline const QString freedesktopService = QStringLiteral("org.freedesktop.ScreenSaver");
    static inline const QString freedesktopPath = QStringLiteral("/org/freedesktop/ScreenSaver");
    static inline const QString gnomeService = QStringLiteral("org.gnome.ScreenSaver");
    static inline const QString gnomePath = QStringLiteral("/org/gnome/ScreenSaver");

    // `sessionPath`: logind's object of this session.
    ScreenLockMonitor(QDBusConnection systemBus, QDBusConnection sessionBus,
                      QString sessionPath = QStringLiteral("/org/freedesktop/login1/session/auto"),
                      QObject* parent = nullptr);

    Source source() const { return source_; }
    // The state when the monitor was made, then as the signals told; false without a source.
    bool isLocked() const { return locked_; }

Q_SIGNALS:
    void lockedChanged(bool locked);

private Q_SLOTS:
    void sessionPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                  const QStringList& invalidated);
    void screenSaverActiveChanged(bool active);

private:
    bool connectLogind();
    bool connectScreenSaver(const QString& service, const QString& path, Source source);
    void setLocked(bool locked);

    QDBusConnection systemBus_;
    QDBusConnection sessionBus_;
    QString sessionPath_;
    Source source_ = Source::none;
    bool locked_ = false;
};

} // namespace orvo::app
