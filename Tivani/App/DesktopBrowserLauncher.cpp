/*
 * Opens web addresses through the desktop's own handler and answers false for other schemes
 * without handing them on.
 */
#include "Tivani/App/DesktopBrowserLauncher.h"

#include <QDesktopServices>

namespace orvo::app {

bool DesktopBrowserLauncher::openUrl(const QUrl& url) {
    const QString scheme = url.scheme();
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
        return false;
    return QDesktopServices::openUrl(url);
}

} // namespace orvo::app
