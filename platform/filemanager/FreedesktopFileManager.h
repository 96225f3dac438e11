#pragma once

#include "platform/filemanager/FileManagerRevealing.h"

#include <QDBusConnection>

namespace orvo::platform {

// The file manager's D-Bus interface ("org.freedesktop.FileManager1"), which GNOME's, KDE's and
// most other file managers offer. Main thread only.
class FreedesktopFileManager final : public FileManagerRevealing {
public:
    static constexpr int callTimeoutMilliseconds = 10'000;

    explicit FreedesktopFileManager(QDBusConnection connection);

    void showItem(const QString& path) override;

private:
    QDBusConnection connection_;
};

} // namespace orvo::platform
