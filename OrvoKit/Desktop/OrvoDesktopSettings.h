#pragma once

#include "OrvoKit/Desktop/OrvoColorScheme.h"

#include <QDBusVariant>
#include <QObject>

#include <optional>

namespace orvo::kit {

// The two desktop settings the kit follows, read from the freedesktop settings portal:
// whether animations are wanted and the preferred colour scheme. Each is read once, on
// first use, and then kept current from the portal's change signal; with no portal the
// safe defaults hold (animations on, no colour preference). Tests pin either value.
class OrvoDesktopSettings : public QObject {
    Q_OBJECT
public:
    // One per process, owned by the application object.
    static OrvoDesktopSettings& instance();

    bool reduceMotion();
    OrvoColorScheme colorScheme();

    // While set, the value stands in for the desktop's.
    void setReduceMotionOverride(std::optional<bool> reduceMotion);
    void setColorSchemeOverride(std::optional<OrvoColorScheme> scheme);

Q_SIGNALS:
    void reduceMotionChanged(bool reduceMotion);
    void colorSchemeChanged(OrvoColorScheme scheme);

private Q_SLOTS:
    void settingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    explicit OrvoDesktopSettings(QObject* parent);
    void readFromPortal();

    bool portalRead_ = false;
    bool desktopReduceMotion_ = false;
    OrvoColorScheme desktopScheme_ = OrvoColorScheme::noPreference;
    std::optional<bool> reduceMotionOverride_;
    std::optional<OrvoColorScheme> schemeOverride_;
};

} // namespace orvo::kit
