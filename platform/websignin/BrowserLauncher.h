#pragma once

#include <QUrl>

namespace orvo::platform {

// Opens a web address in the user's browser. The application implements it over the desktop
// (which needs Qt Gui); the sign-in only sees this interface.
class BrowserLauncher {
public:
    virtual ~BrowserLauncher() = default;

    // Hands `url` to the browser; false when no browser could be started. Implementations
    // open http and https addresses only.
    virtual bool openUrl(const QUrl& url) = 0;
};

} // namespace orvo::platform
