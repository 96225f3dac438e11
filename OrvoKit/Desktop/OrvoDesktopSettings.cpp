/*
 * Holds the desktop's reduced-motion and colour-scheme settings, read from the portal over D-Bus
 * when first needed and kept current by its change signal. Each setting has two layers: the
 * desktop's value, and an override that wins while it is set. The getters combine the layers; the
 * setters and settingChanged compare the getter's answer before and after, so they signal only
 * when the visible value changes.
 */
#include "OrvoKit/Desktop/OrvoDesktopSettings.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QPointer>

namespace orvo::kit {

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString interfaceGroup = QStringLiteral("org.gnome.desktop.interface");
const QString animationsKey = QStringLiteral("enable-animations");
const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");

// A portal that hangs must not freeze the interface for long; the defaults serve instead.
constexpr int portalTimeoutMilliseconds = 500;

// Gives nothing without a session bus, on an error or timeout, or on an empty reply; the caller
// then keeps the value it had.
std::optional<QVariant> readSetting(const QString& group, const QString& key) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return std::nullopt;
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface,
                                                       QStringLiteral("Read"));
    call << group << key;
    // This blocks the calling thread. readFromPortal makes two such calls, so a silent portal can
    // cost about a second.
    const QDBusMessage reply = bus.call(call, QDBus::Block, portalTimeoutMilliseconds);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    return reply.arguments().constFirst();
}

} // namespace

// The application object owns the instance. Once that deletes it, the next call makes a new one,
// which reads the portal again.
OrvoDesktopSettings& OrvoDesktopSettings::instance() {
    static QPointer<OrvoDesktopSettings> settings;
    if (!settings)
        settings = new OrvoDesktopSettings(QCoreApplication::instance());
    return *settings;
}

OrvoDesktopSettings::OrvoDesktopSettings(QObject* parent) : QObject(parent) {}

void OrvoDesktopSettings::readFromPortal() {
    // The flag is set before the calls and stays set when they fail, so only the first question
    // can wait for the portal.
    if (portalRead_)
        return;
    portalRead_ = true;
    // The portal's sense is the opposite: animations false means reduced motion true. A value that
    // is no Boolean counts as animations on.
    if (const auto animations = readSetting(interfaceGroup, animationsKey))
        desktopReduceMotion_ = !OrvoDesktopValues::enableAnimations(*animations).value_or(true);
    if (const auto scheme = readSetting(appearanceGroup, colorSchemeKey))
        desktopScheme_ = OrvoDesktopValues::colorScheme(*scheme);
    // Subscribing does not depend on the reads above, so later changes can arrive even when those
    // failed. The slot is looked up by its signature as text, which must match settingChanged.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected())
        bus.connect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"),
                    this, SLOT(settingChanged(QString, QString, QDBusVariant)));
}

bool OrvoDesktopSettings::reduceMotion() {
    // While an override is set, this question does not reach the portal.
    if (reduceMotionOverride_)
        return *reduceMotionOverride_;
    readFromPortal();
    return desktopReduceMotion_;
}

OrvoColorScheme OrvoDesktopSettings::colorScheme() {
    if (schemeOverride_)
        return *schemeOverride_;
    readFromPortal();
    return desktopScheme_;
}

void OrvoDesktopSettings::setReduceMotionOverride(std::optional<bool> reduceMotion) {
    // With no override yet, this first reads the portal, so setting one can wait for it too.
    const bool before = this->reduceMotion();
    reduceMotionOverride_ = reduceMotion;
    if (const bool after = this->reduceMotion(); after != before)
        Q_EMIT reduceMotionChanged(after);
}

void OrvoDesktopSettings::setColorSchemeOverride(std::optional<OrvoColorScheme> scheme) {
    // Desktop dark, override light: clearing the override signals dark, while overriding with dark
    // from the start signals nothing.
    const OrvoColorScheme before = colorScheme();
    schemeOverride_ = scheme;
    if (const OrvoColorScheme after = colorScheme(); after != before)
        Q_EMIT colorSchemeChanged(after);
}

void OrvoDesktopSettings::settingChanged(const QString& group, const QString& key,
                                         const QDBusVariant& value) {
    if (group == interfaceGroup && key == animationsKey) {
        // Taken before the field is written, or there would be nothing to compare with. Under an
        // override both answers are equal: the new desktop value is kept silently and shows once
        // the override is cleared.
        const bool before = reduceMotion();
        desktopReduceMotion_ = !OrvoDesktopValues::enableAnimations(value.variant()).value_or(true);
        if (const bool after = reduceMotion(); after != before)
            Q_EMIT reduceMotionChanged(after);
    } else if (group == appearanceGroup && key == colorSchemeKey) {
        const OrvoColorScheme before = colorScheme();
        desktopScheme_ = OrvoDesktopValues::colorScheme(value.variant());
        if (const OrvoColorScheme after = colorScheme(); after != before)
            Q_EMIT colorSchemeChanged(after);
    }
}

} // namespace orvo::kit
