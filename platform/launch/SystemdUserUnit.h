#pragma once

#include <QByteArray>
#include <QString>

namespace orvo::platform {

// A service of the user's systemd instance that keeps a program running for the graphical
// session: "<config home>/systemd/user/<name>", enabled through a link in the session
// target's ".wants" folder, as `systemctl --user enable` makes it. The service starts the
// program with the session and starts it again a little after it ends with success, at most
// `startLimitBurst` times in `startLimitIntervalSeconds`; when stopped, only the program itself
// is ended, not what it started.
class SystemdUserUnit {
public:
    struct Service {
        // The unit's file name, "<something>.service".
        QString unitName;
        QString description;
        // Absolute path of the program, started with no arguments.
        QString programPath;
    };

    static constexpr const char* sessionTarget = "graphical-session.target";
    static constexpr int startLimitIntervalSeconds = 600;
    static constexpr int startLimitBurst = 5;

    SystemdUserUnit(QString configHome, Service service);

    const QString& unitName() const { return service_.unitName; }
    QString filePath() const;
    QString wantsLinkPath() const;

    // The unit file is there and the session target wants it.
    bool isEnabled() const;
    // Writes the unit file whole, then the link. Throws LaunchRegistrationError.
    void install() const;
    // Removes the link, then the unit file; what is already gone is skipped. Throws
    // LaunchRegistrationError.
    void remove() const;

    // The unit file as install() writes it.
    QByteArray contents() const;

private:
    QString folder() const;

    QString configHome_;
    Service service_;
};

} // namespace orvo::platform
