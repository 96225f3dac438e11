/*
 * Builds the user agent anew on each call from BuildConfig's version and identifier, as UTF-8.
 */
#include "Tivani/Services/ServiceUserAgent.h"

#include "Tivani/BuildConfig.h"

namespace orvo::app {

QByteArray serviceUserAgent() {
    return QByteArrayLiteral("OrvoCalendar/") + BuildConfig::shortVersion().toUtf8() + " (" +
           BuildConfig::bundleIdentifier().toUtf8() + ')';
}

} // namespace orvo::app
