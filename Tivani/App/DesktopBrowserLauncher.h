#pragma once

#include "platform/websignin/BrowserLauncher.h"

namespace orvo::app {

// The sign-in's browser: the desktop's handler of web addresses, for http and https only.
class DesktopBrowserLauncher final : public platform::BrowserLauncher {
public:
    bool openUrl(const QUrl& url) override;
};

} // namespace orvo::app
