#pragma once

#include <QDir>
#include <QString>

namespace orvo::test {

// Where the kit's tests write their screenshots.
QDir kitTestOutputDirectory();

// Pins the desktop settings for one test and puts them back after it.
class DesktopSettingsScope {
public:
    explicit DesktopSettingsScope(bool reduceMotion, bool dark = false);
    ~DesktopSettingsScope();
    DesktopSettingsScope(const DesktopSettingsScope&) = delete;
    DesktopSettingsScope& operator=(const DesktopSettingsScope&) = delete;
};

} // namespace orvo::test
