/*
 * Writes a systemd user unit and the link that makes the session target want it, and tells from
 * the two together whether the service is enabled. The unit file's text comes from contents(), and
 * both paths derive from folder(), so install(), remove() and isEnabled() agree on them. All of
 * this happens on disk alone: a manager that is already running has to be told separately.
 */
#include "platform/launch/SystemdUserUnit.h"

#include "platform/launch/ExecQuoting.h"
#include "platform/launch/LaunchRegistrationError.h"
#include "platform/launch/StartupFiles.h"

#include <QFileInfo>

namespace orvo::platform {

SystemdUserUnit::SystemdUserUnit(QString configHome, Service service)
    : configHome_(std::move(configHome)), service_(std::move(service)) {}

QString SystemdUserUnit::folder() const {
    return configHome_ + QStringLiteral("/systemd/user");
}

QString SystemdUserUnit::filePath() const {
    return folder() + u'/' + service_.unitName;
}

QString SystemdUserUnit::wantsLinkPath() const {
    return folder() + u'/' + QLatin1String(sessionTarget) + QStringLiteral(".wants/") +
           service_.unitName;
}

bool SystemdUserUnit::isEnabled() const {
    const QFileInfo link(wantsLinkPath());
    // A dangling link resolves to an empty path. The unit file is known to exist by then, so its
    // own path is not empty and the two differ.
    return QFileInfo(filePath()).isFile() && link.isSymLink() &&
           link.canonicalFilePath() == QFileInfo(filePath()).canonicalFilePath();
}

QByteArray SystemdUserUnit::contents() const {
    const QString target = QLatin1String(sessionTarget);
    // The description is ours; a line break would end the key, so none may pass.
    QString description = service_.description;
    // Each character becomes one space, so a "\r\n" leaves two.
    description.replace(u'\n', u' ').replace(u'\r', u' ');
    QString text = QStringLiteral("[Unit]\nDescription=") + description + u'\n';
    text += QStringLiteral("PartOf=") + target + QStringLiteral("\nAfter=") + target + u'\n';
    // The launcher ends with success whenever the application ends, so these bound a crash
    // loop: after five starts in ten minutes the service stays down.
    text += QStringLiteral("StartLimitIntervalSec=") + QString::number(startLimitIntervalSeconds) +
            QStringLiteral("\nStartLimitBurst=") + QString::number(startLimitBurst) + u'\n';
    text += QStringLiteral("\n[Service]\nType=simple\n");
    text += QStringLiteral("ExecStart=") + systemdExecValue(service_.programPath) + u'\n';
    // With the 10 s pause, a program that ends with success at once is started at about 0, 10, 20,
    // 30 and 40 s, and the sixth start is refused. A non-zero exit status brings no restart at
    // all.
    text += QStringLiteral("Restart=on-success\nRestartSec=10\nKillMode=process\n");
    text += QStringLiteral("\n[Install]\nWantedBy=") + target + u'\n';
    return text.toUtf8();
}

void SystemdUserUnit::install() const {
    // Throws for a path that cannot be written while the disk is still untouched.
    const QByteArray text = contents();
    const QFileInfo program(service_.programPath);
    if (!program.isFile() || !program.isExecutable()) {
        throw LaunchRegistrationError(LaunchRegistrationError::Kind::missingProgram,
                                      QStringLiteral("no program at ") + service_.programPath);
    }
    // The ".wants" folder lies inside the unit folder, so creating it with its parents covers
    // both.
    startupfiles::makeFolder(QFileInfo(wantsLinkPath()).path());
    startupfiles::writeAtomically(filePath(), text);
    // Comes last so that a first install that fails earlier leaves no link to a missing unit.
    startupfiles::linkAtomically(filePath(), wantsLinkPath());
}

void SystemdUserUnit::remove() const {
    // The reverse of install(): if the second removal fails, the unit is left behind but no longer
    // wanted.
    startupfiles::removeIfPresent(wantsLinkPath());
    startupfiles::removeIfPresent(filePath());
}

} // namespace orvo::platform
