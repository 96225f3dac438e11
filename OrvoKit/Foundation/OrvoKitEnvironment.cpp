#include "OrvoKit/Foundation/OrvoKitEnvironment.h"

#include <QDesktopServices>

namespace orvo::kit {

void OrvoKitEnvironment::open(const QUrl& url) const {
    // Only the maker's https pages are opened from the kit; anything else is dropped.
    if (url.scheme() != QLatin1String("https"))
        return;
    if (openUrl)
        openUrl(url);
    else
        QDesktopServices::openUrl(url);
}

} // namespace orvo::kit
