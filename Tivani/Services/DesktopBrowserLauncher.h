#pragma once

#include "platform/websignin/BrowserLauncher.h"

namespace orvo::app {

// The user's default browser, reached through the desktop's URL handler (the portal or the
// desktop's own opener, as Qt finds them), never through a shell. Only https addresses are
// handed over: the sign-in pages are the only ones it opens.
class DesktopBrowserLauncher final : public platform::BrowserLauncher {
public:
    bool openUrl(const QUrl& url) override;
};

} // namespace orvo::app
