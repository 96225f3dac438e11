#include "Tivani/App/AppLink.h"

namespace orvo::app {

std::optional<QUrl> AppLink::accept(QStringView text) {
    if (text.isEmpty() || text.size() > maximumLength)
        return std::nullopt;
    const QUrl url(text.toString(), QUrl::StrictMode);
    if (!url.isValid() || !isOwnScheme(url))
        return std::nullopt;
    // The link is passed on encoded (to a running copy, to the popover): it must stay
    // within the cap in that form too.
    if (url.toString(QUrl::FullyEncoded).size() > maximumLength)
        return std::nullopt;
    return url;
}

bool AppLink::isOwnScheme(const QUrl& url) {
    // QUrl keeps schemes in lower case.
    const QString scheme = url.scheme();
    return scheme == QLatin1String(calendarScheme) || scheme == QLatin1String(agendaScheme);
}

bool AppLink::opensAgendaWindow(const QUrl& url) {
    return url.host() == QLatin1String("agenda");
}

} // namespace orvo::app
