#include "Tivani/Services/DesktopBrowserLauncher.h"

#include <QDesktopServices>

namespace orvo::app {

bool DesktopBrowserLauncher::openUrl(const QUrl& url) {
    // The scheme as parsed (lower case), and a host: "https:foo" is no web address.
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return false;
    return QDesktopServices::openUrl(url);
}

} // namespace orvo::app
